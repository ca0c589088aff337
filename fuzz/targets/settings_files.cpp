// The files of the configuration folder, settings.txt and drives.txt: the input is the text of one file,
// read as settings and as a drive table, then written into a scratch configuration folder and read back
// through the settings service, which must answer as the text did.

#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace vd;

namespace {

bool trimmed(std::string_view s) {
    return s.empty() || (s.front() != ' ' && s.front() != '\t' && s.back() != ' ' && s.back() != '\t');
}

bool one_line(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

}  // namespace

VD_FUZZ_ENTRY(settings_files) {
    static const fuzz::ScratchFolder scratch("settings_files");
    const std::string_view text = fuzz::bytes_of(data, size);

    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for_each_setting(text, [&](std::string_view key, std::string_view value) {
        fuzz::check(fuzz::views_into(key, text) && fuzz::views_into(value, text), "key and value view into the text");
        fuzz::check(key.find('=') == std::string_view::npos, "a key ends at the first '='");
        fuzz::check(trimmed(key) && trimmed(value), "blanks around key and value are dropped");
        fuzz::check(one_line(key) && one_line(value), "a key and its value stand on one line");
        fuzz::check(key.empty() || key.front() != '#', "a comment line sets nothing");
        pairs.emplace_back(key, value);
    });

    // A key looked up gives its last line's value, in Windows-1252; a key no line sets gives nothing.
    auto last_value = [&](std::string_view key) -> std::optional<std::string> {
        std::optional<std::string> found;
        for (const auto& [k, v] : pairs)
            if (k == key) found = from_utf8(v);
        return found;
    };
    std::vector<std::string> keys = {"fils_de_calcul", "c", "absente"};
    if (!pairs.empty()) keys.emplace_back(pairs.front().first);
    for (const std::string& key : keys)
        fuzz::check(setting_in(text, key) == last_value(key), "a look-up gives the last line that sets the key");

    // Drive c is the home folder unless a line maps it; every folder mapped is an absolute path the system
    // can open, written on a line of the text for that letter; nothing but a letter is mapped.
    const std::filesystem::path home = "/home/fuzz";
    const DriveTable table = drive_table_in(text, home);
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::optional<std::filesystem::path> folder = table.folder(letter);
        fuzz::check(table.folder(static_cast<char>(letter - 'a' + 'A')) == folder, "letters in any case");
        if (!folder) {
            fuzz::check(letter != 'c', "drive c is always mapped");
            continue;
        }
        const std::string& native = folder->native();
        fuzz::check(!native.empty() && native.front() == '/', "a drive's folder is absolute");
        fuzz::check(native.find('\0') == std::string::npos, "a drive's folder holds no NUL");
        bool written = letter == 'c' && *folder == home;
        for (const auto& [k, v] : pairs)
            written = written || (k.size() == 1 && (k[0] | 0x20) == letter && v == native);
        fuzz::check(written, "a drive's folder is written for its letter");
    }
    for (const char other : {'0', '@', '[', '`', '{', '\xE9'})
        fuzz::check(!table.folder(other), "only letters are mapped");

    // The same text as the user's files: the service reads what the text says.
    const std::filesystem::path config = scratch.path() / "config";
    std::filesystem::create_directories(config);
    for (const char* name : {"settings.txt", "drives.txt"}) std::ofstream(config / name, std::ios::binary) << text;
    const Settings settings(UserFolders{home, config});
    for (const std::string& key : keys)
        fuzz::check(settings.value(key) == last_value(key), "the settings file reads as its text");
    const DriveTable read = settings.drive_table();
    for (char letter = 'a'; letter <= 'z'; ++letter)
        fuzz::check(read.folder(letter) == table.folder(letter), "the drives file reads as its text");
    return 0;
}
