#pragma once
// One control of a window: its kind, its place in the window (name, index in a control array,
// container) and its properties. Geometry is in twips, relative to the container. The caption of a
// label, frame or button and the text of a text box, combo box or rich-text pane are one property.
// Kind-specific state (list items, a picture's display list, rich-text runs) sits in `detail`.

#include "platform/controls/color.h"
#include "platform/controls/font.h"
#include "platform/controls/picture.h"
#include "platform/controls/rich_text.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace vd {

enum class ControlKind : unsigned char {
    frame,
    label,
    text_box,
    command_button,
    option_button,
    check_box,
    combo_box,
    list_box,
    picture_box,
    rich_text,
    h_scroll_bar,
    v_scroll_bar,
    timer,
    line,
};

// "label", "text_box" ...
const char* kind_name(ControlKind kind);

using ControlId = int;
inline constexpr ControlId no_control = -1;

struct ListState {
    std::vector<std::string> items;
    int list_index = -1;  // the chosen item, -1 for none
};

struct Control {
    ControlKind kind = ControlKind::label;
    int name_slot = -1;          // the window's name table
    int index = -1;              // index in its control array, -1 for a control that is no array
    ControlId parent = no_control;  // container (a frame or picture box), no_control for the window
    bool loaded = true;
    bool created_by_load = false;  // an array element made at run time, which may be unloaded

    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    std::string text;  // caption or text
    Color fore_color = colors::black;
    Color back_color = colors::button_face;
    Font font;
    int border_style = 1;  // 0 none, 1 fixed single
    int alignment = 0;     // 0 left, 1 right, 2 centre
    bool transparent = false;  // labels: no background
    bool auto_size = false;
    bool word_wrap = false;
    bool multi_line = false;
    bool locked = false;   // text boxes and rich-text panes: read-only for the user
    std::string tool_tip;  // the hint shown when the pointer rests on the control

    // Check box 0/1/2, option button 0/1, scroll bar position.
    int value = 0;
    int min = 0, max = 32767, small_change = 1, large_change = 1;  // scroll bars
    int interval = 0;  // timer, milliseconds; it ticks while enabled with an interval above 0
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line

    // Text boxes and rich-text panes; byte offsets.
    std::size_t sel_start = 0;
    std::size_t sel_length = 0;

    std::variant<std::monostate, ListState, PictureState, RichTextState> detail;
};

}  // namespace vd
