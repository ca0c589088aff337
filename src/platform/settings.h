#pragma once
// The user's settings: values the installation chooses (files, folders), read from
// $XDG_CONFIG_HOME/virdalon/settings.txt (~/.config when XDG_CONFIG_HOME is unset or relative), one
// "key=value" a line; blanks around the key and the value are ignored, as are empty lines and lines
// beginning with "#". The file is UTF-8; values are handed back in Windows-1252.

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// The value of `key` (the last line that sets it), or nothing when the file or the key is missing.
std::optional<std::string> read_setting(std::string_view key);

// What a command shows when a setting it needs is missing: "Indiquez " + what + " par la clé " + key +
// " du fichier ~/.config/virdalon/settings.txt." (Windows-1252).
std::string missing_setting_message(std::string_view what, std::string_view key);

// The same from settings text.
std::optional<std::string> setting_in(std::string_view text, std::string_view key);

}  // namespace vd
