#pragma once
// Events of controls and windows. Handlers are registered by control name, so one handler serves
// every element of a control array; `index` says which element raised the event.

#include "platform/controls/control.h"

#include <functional>

namespace vd {

enum class EventKind : unsigned char {
    click,
    double_click,
    mouse_down,
    mouse_up,
    mouse_move,
    key_press,
    change,
    timer,
    close,  // the window is being closed; raised on the window, not on a control
};
inline constexpr int event_kind_count = 9;

namespace mouse_buttons {
inline constexpr int left = 1, right = 2, middle = 4;
}
namespace shift_keys {
inline constexpr int shift = 1, ctrl = 2, alt = 4;
}

struct Event {
    EventKind kind = EventKind::click;
    ControlId control = no_control;  // no_control for a window event
    int index = -1;                  // the element of a control array, -1 otherwise
    int button = 0;                  // mouse_buttons
    int shift = 0;                   // shift_keys held
    double x = 0, y = 0;             // mouse position in twips, relative to the control
    int key_ascii = 0;               // key press: the character; a handler sets it to 0 to swallow it
};

using EventHandler = std::function<void(Event&)>;

}  // namespace vd
