/*
 * Reads `key=value` lines from two files in the user's configuration folder, one for settings and
 * one for drives. UserFolders::of_environment() finds the folders, and a Settings built on them
 * goes back to its file for each value not set in memory and for each drive table.
 * for_each_setting() does the parsing for both setting_in() and drive_table_in(). Values given to
 * set() come before those of the file, and in either place the last one for a key wins.
 */
#include "platform/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/files_internal.h"
#include "platform/path_chars.h"
#include "platform/text.h"

namespace vd {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view settings_file_name = "settings.txt";
constexpr std::string_view drives_file_name = "drives.txt";
// Editors that save UTF-8 with a signature put it before the first key.
constexpr std::string_view utf8_signature = "\xEF\xBB\xBF";

// The text of a settings file; a file that cannot be read holds no line.
std::string settings_text(const fs::path& file) {
    std::string text;
    if (file.empty() || !file_layer::read_native(file, text)) return {};
    return text;
}

}  // namespace

UserFolders UserFolders::of_environment() {
    UserFolders folders;
    // Kept only when HOME is unset or empty and the account lookup gives no folder either.
    folders.home = "/";
    if (const char* home_env = std::getenv("HOME"); home_env && *home_env) {
        folders.home = home_env;
    } else {
        // No HOME (a service, a bare environment): the home folder of the account.
        passwd entry;
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        // getpwuid_r also returns 0 when the account has no entry, leaving `found` null, hence
        // both tests. pw_dir points into `buffer`, so it is copied into the path here.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            folders.home = found->pw_dir;
    }
    const char* config_env = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like a missing one: "/data/conf" gives
    // "/data/conf/virdalon", but "conf" gives ".config/virdalon" under the home folder.
    folders.config = (config_env && config_env[0] == '/') ? fs::path(config_env) / "virdalon"
                                                          : folders.home / ".config" / "virdalon";
    return folders;
}

void for_each_setting(std::string_view text,
                      const std::function<void(std::string_view, std::string_view)>& each) {
    if (text.starts_with(utf8_signature)) text.remove_prefix(utf8_signature.size());
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::string_view raw : lines) {
        const std::string_view line = trim_blanks(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        // Split at the first '=' only: "a = b=c" gives key "a" and value "b=c", and "a=" gives an
        // empty value. Both views point into the caller's text and last no longer than it.
        each(trim_blanks(line.substr(0, eq)), trim_blanks(line.substr(eq + 1)));
    }
}

std::optional<std::string> setting_in(std::string_view text, std::string_view key) {
    std::optional<std::string_view> found;
    for_each_setting(text, [&](std::string_view k, std::string_view v) {
        // No early stop: a later line with the same key replaces the earlier one.
        if (k == key) found = v;
    });
    if (!found) return std::nullopt;
    return from_utf8(*found);
}

DriveTable drive_table_in(std::string_view text, const fs::path& home) {
    DriveTable table;
    if (!home.empty()) {
        // Mapped before the lines are read, so a line for drive c reaches map() after this
        // default.
        table.map('c', home);
        table.set_home(home);
    }
    for_each_setting(text, [&](std::string_view letter, std::string_view folder) {
        if (letter.size() != 1 || !path_chars::is_ascii_letter(letter[0])) return;
        // A NUL would end the name where the system reads it: the drive would name another folder.
        if (folder.empty() || folder.front() != '/' || folder.find('\0') != std::string_view::npos) return;
        table.map(letter[0], fs::path(std::string(folder)));
    });
    return table;
}

Settings::Settings(const UserFolders& folders)
    : file_(folders.config / settings_file_name), home_(folders.home) {}

Settings Settings::of_user() { return Settings(UserFolders::of_environment()); }

std::optional<std::string> Settings::value(std::string_view key) const {
    // set() appends without removing older entries, so the search runs from the newest back.
    for (auto it = set_.rbegin(); it != set_.rend(); ++it)
        if (it->first == key) return it->second;
    return setting_in(settings_text(file_), key);
}

std::string Settings::value_or(std::string_view key, std::string_view fallback) const {
    std::optional<std::string> found = value(key);
    // An empty value counts as none: after set(key, ""), value() returns "" without reading the
    // file, and the fallback is used here.
    return found && !found->empty() ? std::move(*found) : std::string(fallback);
}

void Settings::set(std::string_view key, std::string value) { set_.emplace_back(std::string(key), std::move(value)); }

DriveTable Settings::drive_table() const {
    const fs::path drives = file_.empty() ? fs::path() : file_.parent_path() / drives_file_name;
    return drive_table_in(settings_text(drives), home_);
}

std::string Settings::shown_file() const {
    if (file_.empty()) return "~/.config/virdalon/settings.txt";
    const fs::path below_home = home_.empty() ? fs::path() : file_.lexically_relative(home_);
    // With home "/home/a", "/home/a/.config/virdalon/settings.txt" is shown from "~/", while
    // "/data/virdalon/settings.txt" becomes relative through ".." and is shown in full.
    if (!below_home.empty() && *below_home.begin() != "..") return from_utf8("~/" + below_home.generic_string());
    return from_utf8(file_.generic_string());
}

std::string missing_setting_message(const Settings& settings, std::string_view what, std::string_view key) {
    std::string message("Indiquez ");
    message += what;
    message += " par la clé "_w;
    message += key;
    message += " du fichier ";
    message += settings.shown_file();
    message += '.';
    return message;
}

}  // namespace vd
