/*
 * Converts key combinations between text and key codes and decides which character a combination
 * types. Parsing strips modifiers from the front, one per '+', and looks up what remains as a
 * letter, a digit, a function key or a name. Writing puts the modifiers in a fixed order and takes
 * key names from the same table, so "alt+ctrl+del" comes back as "Ctrl+Alt+Delete".
 */
#include "platform/controls/shortcut.h"
#include "platform/letter_case.h"

#include <array>

namespace vd {
namespace {

struct KeyName {
    std::string_view name;
    int key;
};

// Read in both directions, so each key has one spelling here; the extra spellings "Esc", "Return"
// and "Del" are accepted in parse_key alone.
constexpr std::array<KeyName, 15> key_names = {{
    {"Back", keys::back},       {"Tab", keys::tab},         {"Enter", keys::enter},
    {"Escape", keys::escape},   {"Space", keys::space},     {"PageUp", keys::page_up},
    {"PageDown", keys::page_down}, {"End", keys::end},      {"Home", keys::home},
    {"Left", keys::left},       {"Up", keys::up},           {"Right", keys::right},
    {"Down", keys::down},       {"Insert", keys::insert},   {"Delete", keys::del},
}};

constexpr char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? capital_of(c) : c; }

bool same_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

std::optional<int> parse_key(std::string_view name) {
    if (name.size() == 1) {
        const char c = ascii_upper(name[0]);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
        return std::nullopt;
    }
    // Reads name[0], so the name must not be empty. A lone "F" was already taken as a letter
    // above. The length limit keeps n below 100: "F12" gives 112 + 12 - 1 = 123, while "F0" and
    // "F13" name no key.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return keys::f1 + n - 1;
        return std::nullopt;
    }
    if (same_ascii(name, "Esc")) return keys::escape;
    if (same_ascii(name, "Return")) return keys::enter;
    if (same_ascii(name, "Del")) return keys::del;
    for (const KeyName& k : key_names)
        if (same_ascii(name, k.name)) return k.key;
    return std::nullopt;
}

}  // namespace

std::optional<Shortcut> parse_shortcut(std::string_view text) {
    Shortcut s;
    while (true) {
        const std::size_t plus = text.find('+');
        // A lone "+" or a trailing "+" is the key itself, not a separator.
        if (plus == std::string_view::npos || plus == 0 || plus + 1 == text.size()) break;
        // "Ctrl+Shift+F2" loses "Ctrl+", then "Shift+", and leaves "F2" for parse_key. A modifier
        // that is not recognised rejects the whole text.
        const std::string_view modifier = text.substr(0, plus);
        if (same_ascii(modifier, "Ctrl") || same_ascii(modifier, "Control")) s.ctrl = true;
        else if (same_ascii(modifier, "Shift")) s.shift = true;
        else if (same_ascii(modifier, "Alt")) s.alt = true;
        else return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    // Only an empty input gets here empty, because the loop stops before stripping a trailing '+'.
    if (text.empty()) return std::nullopt;
    const auto key = parse_key(text);
    if (!key) return std::nullopt;
    s.key = *key;
    return s;
}

std::string shortcut_text(Shortcut s) {
    if (s.empty()) return {};
    std::string out;
    if (s.ctrl) out += "Ctrl+";
    if (s.shift) out += "Shift+";
    if (s.alt) out += "Alt+";
    if ((s.key >= 'A' && s.key <= 'Z') || (s.key >= '0' && s.key <= '9')) {
        out.push_back(static_cast<char>(s.key));
    } else if (s.key >= keys::f1 && s.key < keys::f1 + 12) {
        out += 'F';
        out += std::to_string(s.key - keys::f1 + 1);
    } else {
        bool named = false;
        for (const KeyName& k : key_names)
            if (k.key == s.key) {
                out += k.name;
                named = true;
                break;
            }
        // A code without a name is written as a number, such as "Key200", so the text is never
        // left with modifiers alone.
        if (!named) out += "Key" + std::to_string(s.key);
    }
    return out;
}

int typed_character(Shortcut s) {
    // Shift alone still types; with Ctrl or Alt the combination is a command and yields no
    // character.
    if (s.ctrl || s.alt) return 0;
    if (s.key >= 'A' && s.key <= 'Z') return s.shift ? s.key : fold_capital(static_cast<char>(s.key));
    if (s.key >= '0' && s.key <= '9') return s.key;
    switch (s.key) {
        case keys::enter:
        case keys::escape:
        case keys::tab:
        case keys::back:
        case keys::space:
            return s.key;
        default:
            return 0;
    }
}

}  // namespace vd
