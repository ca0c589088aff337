#pragma once
// The user's settings: values the installation chooses (files, folders, the number of threads), one
// "key=value" a line of a UTF-8 file; blanks around the key and the value are ignored, as are empty
// lines and lines beginning with "#". Values are handed back in Windows-1252. The windows reach them
// through their services, like the files and the clock: the program on screen reads the user's file,
// a script or a test sets its own.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

class Settings {
public:
    // No file: every key is missing until set.
    Settings() = default;
    // The settings of `file`, read again at every look-up, so that the user may edit it while the
    // program runs; a missing file holds no key.
    explicit Settings(std::filesystem::path file) : file_(std::move(file)) {}

    // $XDG_CONFIG_HOME/virdalon/settings.txt, ~/.config/... when XDG_CONFIG_HOME is unset or relative.
    // For the programs' mains: the only reader of the environment.
    static Settings of_user();

    // The value of `key`: the last one set, else the last line of the file that sets it, else nothing.
    std::optional<std::string> value(std::string_view key) const;

    // The value of `key`, or `fallback` when it is missing or empty.
    std::string value_or(std::string_view key, std::string_view fallback) const;

    // Gives `key` a value (Windows-1252) that wins over the file.
    void set(std::string_view key, std::string value);

private:
    std::filesystem::path file_;
    std::vector<std::pair<std::string, std::string>> set_;
};

// What a command shows when a setting it needs is missing: "Indiquez " + what + " par la clé " + key +
// " du fichier ~/.config/virdalon/settings.txt." (Windows-1252).
std::string missing_setting_message(std::string_view what, std::string_view key);

// The value of `key` in settings text.
std::optional<std::string> setting_in(std::string_view text, std::string_view key);

}  // namespace vd
