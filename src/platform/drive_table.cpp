// The drive table: which folder each drive letter of the system's paths names.

#include "platform/files.h"
#include "platform/path_chars.h"
#include "platform/text.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vd {

namespace fs = std::filesystem;
using path_chars::ascii_lower;
using path_chars::is_ascii_letter;


void DriveTable::map(char letter, fs::path folder) {
    folders_[ascii_lower(letter)] = std::move(folder);
}

std::optional<fs::path> DriveTable::folder(char letter) const {
    const auto it = folders_.find(ascii_lower(letter));
    if (it == folders_.end()) return std::nullopt;
    return it->second;
}

void DriveTable::apply_settings(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::string_view raw : lines) {
        const std::string_view line = trim_blanks(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view letter = trim_blanks(line.substr(0, eq));
        const std::string_view folder = trim_blanks(line.substr(eq + 1));
        if (letter.size() != 1 || !is_ascii_letter(letter[0])) continue;
        if (folder.empty() || folder.front() != '/') continue;
        map(letter[0], fs::path(std::string(folder)));
    }
}

DriveTable DriveTable::from_settings(const fs::path& home, const fs::path& config_folder) {
    DriveTable table;
    table.map('c', home);
    table.set_home(home);
    const fs::path settings = config_folder / "virdalon" / "drives.txt";
    const int fd = ::open(settings.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        std::string text;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
            else if (n < 0 && errno == EINTR) continue;
            else break;
        }
        ::close(fd);
        table.apply_settings(text);
    }
    return table;
}

DriveTable DriveTable::from_environment() {
    const char* home_env = std::getenv("HOME");
    fs::path home = "/";
    if (home_env && *home_env) {
        home = home_env;
    } else {
        // No HOME (a service, a bare environment): the home folder of the account.
        passwd entry;
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    const char* config_env = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is to be ignored, as the base-directory convention says.
    const fs::path config = (config_env && config_env[0] == '/') ? fs::path(config_env) : home / ".config";
    return from_settings(home, config);
}

}  // namespace vd
