#pragma once
// What a picture box shows: a display list in twips, as the commands drew it since the last clear.

#include "platform/controls/color.h"
#include "platform/controls/font.h"

#include <string>
#include <vector>

namespace vd {

struct DrawItem {
    enum class Kind : unsigned char { line, box, filled_box, point, text };
    Kind kind = Kind::line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text: its top-left corner in x1, y1
    Color color = colors::black;
    std::string text;  // text items only
    Font font;         // text items only
};

struct PictureState {
    std::vector<DrawItem> items;
    // The drawing position: where the next text goes and where the last line ended.
    double current_x = 0;
    double current_y = 0;
};

const char* draw_kind_name(DrawItem::Kind kind);

}  // namespace vd
