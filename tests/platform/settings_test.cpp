/*
 * Checks how settings and drive letters are read from text, how the user's folders are derived
 * from environment variables, and how a missing setting is reported. The same rules are tried
 * twice, through files written to a scratch folder and through plain strings given to the parsing
 * functions. Expected values are in Windows-1252 for settings, while folders keep their UTF-8
 * bytes. The environment test changes variables of the whole process, so a scope guard puts them
 * back after each row.
 */
#include "platform/settings.h"
#include "platform/text.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace vd;
namespace fs = std::filesystem;

namespace {

TEST(SettingsFiles, TheConfigurationFolderHoldsTheSettingsAndTheDrives) {
    const fs::path base = fs::path(VIRDALON_SCRATCH) / "settings_files";
    fs::remove_all(base);
    const UserFolders folders{base / "home", base / "config" / "virdalon"};

    // Neither file exists yet, since the scratch folder was just removed: a setting is then absent
    // rather than an error, and drive c still falls back to the home folder.
    const Settings bare(folders);
    EXPECT_EQ(bare.value("source_export"), std::nullopt);
    const DriveTable home_only = bare.drive_table();
    EXPECT_EQ(home_only.folder('c'), base / "home");
    EXPECT_EQ(home_only.folder('C'), base / "home");
    EXPECT_EQ(home_only.folder('d'), std::nullopt);

    vd::testing::write_bytes(folders.config / "settings.txt",
                             "# réglages\r\n source_export = Été \r\nsource_export=Dernier\nvide=\n");
    // Covers spaces around the key and value, an upper-case letter, a relative folder, a
    // two-letter key, an empty key, a line without an equals sign and a blank line.
    vd::testing::write_bytes(folders.config / "drives.txt",
        "# lecteurs\r\n d = /mnt/données \r\nE=/srv/e\nf=relatif\ngh=/x\n=/y\nsans egal\n\nc=/autre\n");
    Settings settings(folders);
    EXPECT_EQ(settings.value("source_export"), "Dernier");
    EXPECT_EQ(settings.value("vide"), "");
    // An empty value counts as present for value() but as missing for value_or(), which returns
    // the default.
    EXPECT_EQ(settings.value_or("vide", "défaut"_w), std::string("défaut"_w));
    settings.set("source_export", std::string("Posé"_w));
    EXPECT_EQ(settings.value("source_export"), std::string("Posé"_w));

    const DriveTable table = settings.drive_table();
    EXPECT_EQ(table.folder('d'), fs::path("/mnt/données"));  // the folder stays UTF-8, as the system names it
    EXPECT_EQ(table.folder('e'), fs::path("/srv/e"));
    EXPECT_EQ(table.folder('f'), std::nullopt);
    EXPECT_EQ(table.folder('g'), std::nullopt);
    // The file's line for c replaces the home folder that the table gives by default.
    EXPECT_EQ(table.folder('c'), fs::path("/autre"));
    // Messages show the home folder as "~", whatever letter the drives file gives c.
    EXPECT_EQ(table.home(), base / "home");
}

TEST(SettingsText, BothFilesReadTheirLinesAlike) {
    struct Row {
        std::string_view name;
        std::string text;
        std::optional<std::string> cle;   // setting_in(text, "cle"), Windows-1252
        std::optional<fs::path> drive_d;  // drive_table_in(text, "/h").folder('d')
    };
    // In "last line wins" a lone carriage return also ends a line: cle goes from a to b, then d
    // from /a to /b, with no newline after the last. The NUL row gives its length, 22, because a C
    // string would stop at the first NUL; the setting keeps its NUL, but the folder is refused.
    const Row rows[] = {
        {"plain lines", "cle = v \nd = /data \n", "v", fs::path("/data")},
        {"last line wins", "cle=a\r\ncle=b\rd=/a\nd=/b", "b", fs::path("/b")},
        {"value in UTF-8", "cle=été\nd=/données\n", std::string("été"_w), fs::path("/données")},
        {"byte-order mark before the first key", "\xEF\xBB\xBF" "cle=v\r\n", "v", std::nullopt},
        {"byte-order mark before a drive", "\xEF\xBB\xBF" "d=/data\r\n", std::nullopt, fs::path("/data")},
        {"comment, no equals sign, empty key", "#cle=x\ncle\n=v\n# d=/x\nd /x\n", std::nullopt, std::nullopt},
        {"NUL inside a folder", std::string("d=/data\0/autre\ncle=a\0b\n", 22), std::string("a\0b", 3),
         std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(setting_in(r.text, "cle"), r.cle);
        const DriveTable table = drive_table_in(r.text, "/h");
        EXPECT_EQ(table.folder('d'), r.drive_d);
        EXPECT_EQ(table.folder('c'), fs::path("/h"));
    }
}

// Sets or unsets a variable for one scope.
class ScopedVariable {
public:
    // Keeps the name's pointer without copying it, so the name must outlive the object. A null
    // value unsets the variable, whereas "" sets it to empty.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left empty.
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFolders, FoundFromTheEnvironmentOnce) {
    passwd entry;
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    ASSERT_EQ(::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found), 0);
    // getpwuid_r also returns 0 when the user has no entry, and then leaves the result null.
    ASSERT_NE(found, nullptr);
    // pw_dir points into buffer, so the path is copied while buffer is alive.
    const fs::path account = found->pw_dir;

    struct Row {
        std::string_view name;
        const char* home;
        const char* xdg;
        fs::path expected_home;
        fs::path expected_config;
    };
    const Row rows[] = {
        {"HOME alone", "/h", nullptr, "/h", "/h/.config/virdalon"},
        {"absolute XDG_CONFIG_HOME", "/h", "/x", "/h", "/x/virdalon"},
        {"relative XDG_CONFIG_HOME is ignored", "/h", "x", "/h", "/h/.config/virdalon"},
        {"empty XDG_CONFIG_HOME is ignored", "/h", "", "/h", "/h/.config/virdalon"},
        {"no HOME: the account's home folder", nullptr, nullptr, account, account / ".config" / "virdalon"},
        {"empty HOME: the account's home folder", "", "/x", account, "/x/virdalon"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ScopedVariable home("HOME", r.home);
        const ScopedVariable xdg("XDG_CONFIG_HOME", r.xdg);
        // Must run after both guards are built, as it reads the variables they set.
        const UserFolders folders = UserFolders::of_environment();
        EXPECT_EQ(folders.home, r.expected_home);
        EXPECT_EQ(folders.config, r.expected_config);
    }
}

}  // namespace

// Made at namespace scope: clang 14 crashes on this literal inside the test's body.
constexpr std::string_view by_the_key = " par la clé "_w;

// A missing setting names the settings file where the workbench reads it, XDG_CONFIG_HOME included.
TEST(MissingSetting, NamesTheSettingsFileWhereItIs) {
    const std::string tail = std::string(by_the_key) + "source_export du fichier ";
    struct Row {
        const char* name;
        Settings settings;
        std::string file;
    };
    // "/home/anatole" begins with the characters of "/home/ana" but is not below it, so shortening
    // to "~" has to compare whole folder names.
    const Row rows[] = {
        {"below the home folder", Settings(UserFolders{"/home/ana", "/home/ana/.config/virdalon"}),
         "~/.config/virdalon/settings.txt"},
        {"XDG_CONFIG_HOME elsewhere", Settings(UserFolders{"/home/ana", "/srv/conf/virdalon"}),
         "/srv/conf/virdalon/settings.txt"},
        {"a home folder that only starts alike", Settings(UserFolders{"/home/ana", "/home/anatole/virdalon"}),
         "/home/anatole/virdalon/settings.txt"},
        {"no file read", Settings(), "~/.config/virdalon/settings.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(missing_setting_message(row.settings, "la source", "source_export"),
                  "Indiquez la source" + tail + row.file + ".");
    }
}
