#include "platform/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/text.h"

namespace vd {

std::optional<std::string> setting_in(std::string_view text, std::string_view key) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::optional<std::string> value;
    for (std::string_view line : lines) {
        const std::string_view t = trim_blanks(line);
        if (t.empty() || t.front() == '#') continue;
        const std::size_t eq = t.find('=');
        if (eq == std::string_view::npos || trim_blanks(t.substr(0, eq)) != key) continue;
        value = from_utf8(trim_blanks(t.substr(eq + 1)));
    }
    return value;
}

Settings Settings::of_user() {
    namespace fs = std::filesystem;
    const char* config_env = std::getenv("XDG_CONFIG_HOME");
    const char* home_env = std::getenv("HOME");
    if (config_env && config_env[0] == '/') return Settings(fs::path(config_env) / "virdalon" / "settings.txt");
    if (home_env && *home_env) return Settings(fs::path(home_env) / ".config" / "virdalon" / "settings.txt");
    return Settings();
}

std::optional<std::string> Settings::value(std::string_view key) const {
    for (auto it = set_.rbegin(); it != set_.rend(); ++it)
        if (it->first == key) return it->second;
    if (file_.empty()) return std::nullopt;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return setting_in(text.str(), key);
}

std::string Settings::value_or(std::string_view key, std::string_view fallback) const {
    std::optional<std::string> found = value(key);
    return found && !found->empty() ? std::move(*found) : std::string(fallback);
}

void Settings::set(std::string_view key, std::string value) { set_.emplace_back(std::string(key), std::move(value)); }

std::string missing_setting_message(std::string_view what, std::string_view key) {
    std::string message("Indiquez ");
    message += what;
    message += " par la clé "_w;
    message += key;
    message += " du fichier ~/.config/virdalon/settings.txt.";
    return message;
}

}  // namespace vd
