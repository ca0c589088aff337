#pragma once
// Keys and key combinations: the shortcut of a menu entry ("Ctrl+N", "F1") and the keys that a front
// end or a script presses. Key codes are the window system's virtual-key codes: letters 'A'-'Z',
// digits '0'-'9', F1 = 112 ... F12 = 123, Enter 13, Escape 27 (see key_names in shortcut.cpp).

#include <optional>
#include <string>
#include <string_view>

namespace vd {

namespace keys {
inline constexpr int back = 8, tab = 9, enter = 13, escape = 27, space = 32;
inline constexpr int page_up = 33, page_down = 34, end = 35, home = 36;
inline constexpr int left = 37, up = 38, right = 39, down = 40, insert = 45, del = 46;
inline constexpr int f1 = 112;  // F1 .. F12 are f1 .. f1 + 11
}  // namespace keys

struct Shortcut {
    int key = 0;  // 0: no key
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    bool empty() const { return key == 0; }
    bool operator==(const Shortcut&) const = default;
};

// "F1", "Ctrl+N", "Shift+F2", "Ctrl+Alt+Delete", "Enter", "a" (modifiers in any order, any letter
// case). Nothing when the text names no key.
std::optional<Shortcut> parse_shortcut(std::string_view text);

// The usual text of a shortcut: "Ctrl+N", "F1"; empty for no key.
std::string shortcut_text(Shortcut s);

// The character a key types when it reaches a control (0 when it types none): letters in lower case
// (upper case with Shift), digits, Enter 13, Escape 27, Tab 9, Back 8, Space 32.
int typed_character(Shortcut s);

}  // namespace vd
