/*
 * Translates Qt's key, button and modifier values into the control model's codes, without keeping
 * any state. A key becomes one code with separate modifier flags, while held buttons and modifiers
 * become or-ed bits. Input without a counterpart gives no shortcut, 0 or no bit.
 */
#include "gui/key_map.h"

#include "platform/controls/event.h"

namespace vd {

std::optional<Shortcut> shortcut_of(int qt_key, Qt::KeyboardModifiers modifiers) {
    int key = 0;
    // Letters, digits and function keys are mapped by their distance from the start of the range,
    // so the codes on both sides must run consecutively: Key_C gives 'A' + 2 = 'C', and Key_F5
    // gives keys::f1 + 4. Shift does not change the letter code; it shows only in the flag.
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) key = 'A' + (qt_key - Qt::Key_A);
    else if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) key = '0' + (qt_key - Qt::Key_0);
    else if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) key = keys::f1 + (qt_key - Qt::Key_F1);
    else {
        switch (qt_key) {
            case Qt::Key_Backspace: key = keys::back; break;
            case Qt::Key_Tab: key = keys::tab; break;
            case Qt::Key_Return:
            case Qt::Key_Enter: key = keys::enter; break;
            case Qt::Key_Escape: key = keys::escape; break;
            case Qt::Key_Space: key = keys::space; break;
            case Qt::Key_PageUp: key = keys::page_up; break;
            case Qt::Key_PageDown: key = keys::page_down; break;
            case Qt::Key_End: key = keys::end; break;
            case Qt::Key_Home: key = keys::home; break;
            case Qt::Key_Left: key = keys::left; break;
            case Qt::Key_Up: key = keys::up; break;
            case Qt::Key_Right: key = keys::right; break;
            case Qt::Key_Down: key = keys::down; break;
            case Qt::Key_Insert: key = keys::insert; break;
            case Qt::Key_Delete: key = keys::del; break;
            // Returning here means no Shortcut is built with key 0.
            default: return std::nullopt;
        }
    }
    Shortcut s;
    s.key = key;
    // Other modifiers are left out, so a 5 from the keypad equals a 5 from the main row.
    s.ctrl = modifiers.testFlag(Qt::ControlModifier);
    s.shift = modifiers.testFlag(Qt::ShiftModifier);
    s.alt = modifiers.testFlag(Qt::AltModifier);
    return s;
}

int mouse_button_of(Qt::MouseButton button) {
    // Takes the single button of an event, whereas mouse_buttons_of takes a set.
    switch (button) {
        case Qt::LeftButton: return mouse_buttons::left;
        case Qt::RightButton: return mouse_buttons::right;
        case Qt::MiddleButton: return mouse_buttons::middle;
        default: return 0;
    }
}

int mouse_buttons_of(Qt::MouseButtons buttons) {
    int held = 0;
    // Each bit is tested by itself: left and right together give left | right, and further buttons
    // add nothing.
    if (buttons.testFlag(Qt::LeftButton)) held |= mouse_buttons::left;
    if (buttons.testFlag(Qt::RightButton)) held |= mouse_buttons::right;
    if (buttons.testFlag(Qt::MiddleButton)) held |= mouse_buttons::middle;
    return held;
}

int shift_state_of(Qt::KeyboardModifiers modifiers) {
    int held = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) held |= shift_keys::shift;
    if (modifiers.testFlag(Qt::ControlModifier)) held |= shift_keys::ctrl;
    if (modifiers.testFlag(Qt::AltModifier)) held |= shift_keys::alt;
    return held;
}

}  // namespace vd
