#pragma once
// The font of a control, of a drawn text or of a rich-text run.

#include <string>

namespace vd {

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const Font&) const = default;
};

}  // namespace vd
