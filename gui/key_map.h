#pragma once
// Qt's keys, mouse buttons and modifiers in the codes of the control model.

#include "platform/controls/shortcut.h"

#include <Qt>

#include <optional>

namespace vd {

// The model key of a Qt key with its modifiers; nothing for a key the model does not know
// (a modifier alone, a media key ...).
std::optional<Shortcut> shortcut_of(int qt_key, Qt::KeyboardModifiers modifiers);

// mouse_buttons::left, right, middle; 0 for another button.
int mouse_button_of(Qt::MouseButton button);
// The buttons held, or-ed.
int mouse_buttons_of(Qt::MouseButtons buttons);
// shift_keys held, or-ed.
int shift_state_of(Qt::KeyboardModifiers modifiers);

}  // namespace vd
