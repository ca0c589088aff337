#pragma once
// The user's settings: values the installation chooses (files, folders, the number of threads, the
// folders of the drive letters), one "key=value" a line of a UTF-8 file; blanks around the key and the
// value are ignored, as are empty lines, lines beginning with "#" and a byte-order mark at the start.
// The workbench's configuration folder holds two such files: settings.txt and the drive table's
// drives.txt. The windows reach the settings through their services, like the files and the clock: the
// program on screen reads the user's files, a script or a test sets its own.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace vd {

// Where a user's session keeps its files: the home folder (drive c) and the workbench's configuration
// folder, which holds settings.txt and drives.txt.
struct UserFolders {
    std::filesystem::path home;
    std::filesystem::path config;

    // From the environment: HOME, else the account's home folder; $XDG_CONFIG_HOME/virdalon, else
    // <home>/.config/virdalon (an empty or relative XDG_CONFIG_HOME is ignored, as the base-directory
    // convention asks). For the programs' mains: the one reader of these variables.
    static UserFolders of_environment();
};

class Settings {
public:
    // No file: every key is missing until set, and the drive table maps no letter.
    Settings() = default;
    // The settings of `file`, read again at every look-up, so that the user may edit it while the
    // program runs; a missing file holds no key. Its drive table is drives.txt beside it, with no drive c.
    explicit Settings(std::filesystem::path file) : file_(std::move(file)) {}
    // The files of `folders.config`, drive c being `folders.home`.
    explicit Settings(const UserFolders& folders);

    // The user's: Settings(UserFolders::of_environment()).
    static Settings of_user();

    // The value of `key`: the last one set, else the last line of the file that sets it, else nothing.
    std::optional<std::string> value(std::string_view key) const;

    // The value of `key`, or `fallback` when it is missing or empty.
    std::string value_or(std::string_view key, std::string_view fallback) const;

    // Gives `key` a value (Windows-1252) that wins over the file.
    void set(std::string_view key, std::string value);

    // The drive table of the session, read once: c = the home folder, then drives.txt over it (see
    // drive_table_in).
    DriveTable drive_table() const;

    // The settings file as messages name it (Windows-1252): below the home folder from "~/"
    // ("~/.config/virdalon/settings.txt"), elsewhere (XDG_CONFIG_HOME) its whole path; settings that read
    // no file (the headless driver, tests) name the usual place.
    std::string shown_file() const;

private:
    std::filesystem::path file_;
    std::filesystem::path home_;
    std::vector<std::pair<std::string, std::string>> set_;
};

// What a command shows when a setting it needs is missing: "Indiquez " + what + " par la clé " + key +
// " du fichier " + settings.shown_file() + "." (Windows-1252).
std::string missing_setting_message(const Settings& settings, std::string_view what, std::string_view key);

// Calls `each(key, value)` for every "key=value" line of settings text, in order, with the blanks around
// both parts trimmed and the value as the file holds it (UTF-8); the views point into `text`.
void for_each_setting(std::string_view text, const std::function<void(std::string_view, std::string_view)>& each);

// The value of `key` in settings text (the last line that sets it), in Windows-1252.
std::optional<std::string> setting_in(std::string_view text, std::string_view key);

// The drive table of drives text: c = `home` (unless empty), then each line "d=/some/folder" maps its
// letter (any case; a later line wins). A line whose key is not one letter, or whose folder is not an
// absolute path or holds a NUL byte, is skipped.
DriveTable drive_table_in(std::string_view text, const std::filesystem::path& home);

}  // namespace vd
