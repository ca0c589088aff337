// "Sauvegarde" and "POURSUIVRE" on the headless tagging window: the check boxes of the panel, the files
// copied by date and time of change against the record of the previous run, and the record.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "corpus_tools/backup.h"
#include "platform/text.h"
#include "platform/failure.h"
#include "support/bytes.h"
#include "support/failure.h"
#include "support/headless_app.h"
#include "support/scratch.h"
#include "toolkit/shown_path.h"

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

class BackupCommandsTest : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        copy_fixture("corpus_index/drive", "c");
        for (const char* d : {"d", "e"}) fs::create_directories(root_ / d);
        drives_.map('c', root_ / "c");
        drives_.map('d', root_ / "d");
        drives_.map('e', root_ / "e");
        start();
        ASSERT_EQ(press(app_->form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    }

    // Writes a file under the scratch folder changed at `t` (local time).
    void write_dated(const fs::path& relative, LocalTime t) {
        write(relative, relative.filename().string());
        std::tm tm{};
        tm.tm_year = t.year - 1900;
        tm.tm_mon = t.month - 1;
        tm.tm_mday = t.day;
        tm.tm_hour = t.hour;
        tm.tm_min = t.minute;
        tm.tm_sec = t.second;
        tm.tm_isdst = -1;
        const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
        fs::last_write_time(root_ / relative, std::chrono::file_clock::from_sys(when));
    }

    Window& window() { return app_->form2().window; }
    std::string box(int i) { return window().control("ONGLISTE_Check", i).caption(); }
    // Runs "POURSUIVRE" answering `drive`; the outcome.
    Outcome backup(std::string drive) {
        dialogs_.answer(std::move(drive));
        Outcome outcome = Outcome::completed;
        EXPECT_TRUE(click(window(), "ONGLISTE_LB"));
        if (!dialogs_.records().empty() && dialogs_.messages().back().starts_with("Erreur")) outcome = Outcome::failed;
        return outcome;
    }
    std::string last_message() const { return dialogs_.messages().empty() ? "" : to_utf8(dialogs_.messages().back()); }
    std::string record() const { return disk("c/SAUVEGARDES/INFO_SAUVEGARDES.txt"); }
    // The last line of every box: the record that holds the run's date.
    std::string names_record(std::string_view path = "c:/SAUVEGARDES/INFO_SAUVEGARDES.txt") {
        return "\r\nFichier écrit : " + to_utf8(shown_path(app_->form2().services.files, path));
    }

};

TEST_F(BackupCommandsTest, CopiesWhatChangedSinceTheRecordedMomentKeepingThePathBelowTheDrive) {
    const LocalTime before{2008, 3, 14, 10, 0, 0};
    write_dated("d/corpus/revue/num/a.txt", before);  // a sub-sub-folder
    write_dated("d/corpus/b.txt", before);
    write_dated("d/autre/c.txt", before);
    write_dated("c/Documents/doc.txt", before);
    fs::create_directories(root_ / "d/vide");

    ASSERT_TRUE(choose(window(), "smn_svg"));
    ControlRef panel = window().control("ONGLISTE");
    EXPECT_TRUE(panel.visible());
    EXPECT_EQ(panel.left(), 200);
    EXPECT_EQ(panel.top(), 200);
    EXPECT_EQ(panel.height(), 7000);
    ASSERT_EQ(window().upper_bound("ONGLISTE_Check"), 4);
    EXPECT_EQ(box(1), "d:\\autre");
    EXPECT_EQ(box(2), "d:\\corpus");
    EXPECT_EQ(box(3), "d:\\vide");
    EXPECT_EQ(box(4), "c:\\Documents");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(window().control("ONGLISTE_Check", i).top(), 250 * i);
        EXPECT_TRUE(window().control("ONGLISTE_Check", i).visible());
        EXPECT_EQ(window().control("ONGLISTE_Check", i).value(), i == 4 ? 1 : 0) << i;
    }

    // First run, no record: everything under the two ticked trees is copied.
    ASSERT_TRUE(click(window(), "ONGLISTE_Check", 2));
    clock_.set({2008, 3, 15, 14, 2, 11});
    ASSERT_EQ(backup("E"), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé. 3 fichiers. 1 secondes\r\nFichiers écrits dans " +
                                  to_utf8(shown_path(app_->form2().services.files, "e:/SAUVEGARDES/20080315")) +
                                  names_record());
    EXPECT_EQ(dialogs_.prompts().back(), "Entrez la lettre correspondant au disque de sauvegarde");
    EXPECT_EQ(disk("e/SAUVEGARDES/20080315/corpus/revue/num/a.txt"), "a.txt");
    EXPECT_TRUE(fs::exists(root_ / "e/SAUVEGARDES/20080315/corpus/b.txt"));
    EXPECT_TRUE(fs::exists(root_ / "e/SAUVEGARDES/20080315/Documents/doc.txt"));
    EXPECT_FALSE(fs::exists(root_ / "e/SAUVEGARDES/20080315/autre"));
    EXPECT_EQ(record(), "2008/03/15 14:02:11");

    // The same day: nothing changed gives nothing, not even a folder; a change after the last run is
    // copied next time, beside the day's first backup, which stays as it was, and the box says where.
    const auto first = vd::testing::files_under(root_ / "e/SAUVEGARDES/20080315");
    clock_.set({2008, 3, 15, 14, 3, 0});
    ASSERT_EQ(backup("e"), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé. 0 fichier. 1 secondes" + names_record());
    EXPECT_FALSE(fs::exists(root_ / "e/SAUVEGARDES/20080315_2"));
    write_dated("d/corpus/b.txt", {2008, 3, 15, 14, 5, 0});
    clock_.set({2008, 3, 15, 14, 30, 0});
    ASSERT_EQ(backup("e:"), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé. 1 fichier. 1 secondes\r\nFichiers écrits dans " +
                                  to_utf8(shown_path(app_->form2().services.files, "e:/SAUVEGARDES/20080315_2")) +
                                  names_record());
    EXPECT_EQ(vd::testing::files_under(root_ / "e/SAUVEGARDES/20080315"), first);
    EXPECT_EQ(vd::testing::files_under(root_ / "e/SAUVEGARDES/20080315_2"),
              (std::map<std::string, std::string>{{"corpus/b.txt", "b.txt"}}));
    EXPECT_EQ(record(), "2008/03/15 14:30:00");

    // A record of a day alone counts as that day's end; an unticked folder is left out.
    write("c/SAUVEGARDES/INFO_SAUVEGARDES.txt", "2008/03/15");
    write_dated("d/corpus/b.txt", {2008, 3, 15, 23, 0, 0});
    write_dated("d/corpus/revue/num/a.txt", {2008, 3, 16, 8, 0, 0});
    write_dated("c/Documents/doc.txt", {2008, 3, 16, 8, 0, 0});
    ASSERT_TRUE(click(window(), "ONGLISTE_Check", 4));
    clock_.set({2008, 3, 16, 9, 0, 0});
    ASSERT_EQ(backup("e"), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé. 1 fichier. 1 secondes\r\nFichiers écrits dans " +
                                  to_utf8(shown_path(app_->form2().services.files, "e:/SAUVEGARDES/20080316")) +
                                  names_record());
    EXPECT_TRUE(fs::exists(root_ / "e/SAUVEGARDES/20080316/corpus/revue/num/a.txt"));
    EXPECT_FALSE(fs::exists(root_ / "e/SAUVEGARDES/20080316/corpus/b.txt"));
    EXPECT_FALSE(fs::exists(root_ / "e/SAUVEGARDES/20080316/Documents"));
    EXPECT_EQ(record(), "2008/03/16 09:00:00");
}

TEST_F(BackupCommandsTest, SettingsOverlappingTreesAFailedCopyAndASecondClick) {
    write("config/virdalon/settings.txt",
          "racine_sauvegarde=d:/sources\ndossier_documents=d:/sources/corpus/\n"
          "fichier_info_sauvegardes=d:/info.txt\n");
    const LocalTime before{2008, 3, 14, 10, 0, 0};
    write_dated("d/sources/corpus/revue/a.txt", before);
    write_dated("d/sources/corpus/b.txt", before);
    ASSERT_TRUE(choose(window(), "smn_svg"));
    ASSERT_EQ(window().upper_bound("ONGLISTE_Check"), 2);
    EXPECT_EQ(box(1), "d:\\sources\\corpus");
    EXPECT_EQ(box(2), "d:\\sources\\corpus");

    // Both boxes ticked name one tree: each file is copied and counted once.
    ASSERT_TRUE(click(window(), "ONGLISTE_Check", 1));
    clock_.set({2008, 3, 15, 14, 2, 11});
    ASSERT_EQ(backup("e"), Outcome::completed);
    EXPECT_EQ(last_message(), "Terminé. 2 fichiers. 1 secondes\r\nFichiers écrits dans " +
                                  to_utf8(shown_path(app_->form2().services.files, "e:/SAUVEGARDES/20080315")) +
                                  names_record("d:/info.txt"));
    EXPECT_TRUE(fs::exists(root_ / "e/SAUVEGARDES/20080315/sources/corpus/revue/a.txt"));
    EXPECT_EQ(disk("d/info.txt"), "2008/03/15 14:02:11");

    // A copy that fails leaves the record as it was, so the next run copies the file again, and leaves
    // no part of the day's folder.
    write_dated("d/sources/corpus/b.txt", {2008, 3, 16, 8, 0, 0});
    fs::remove_all(root_ / "e/SAUVEGARDES");
    write("e/SAUVEGARDES", "a file in the way");
    clock_.set({2008, 3, 16, 9, 0, 0});
    ASSERT_EQ(backup("e"), Outcome::failed);
    EXPECT_EQ(disk("d/info.txt"), "2008/03/15 14:02:11");
    EXPECT_EQ(vd::testing::contents_under(root_ / "e"), (std::map<std::string, std::string>{{"SAUVEGARDES", "a file in the way"}}));

    // A wrong drive answer copies nothing and keeps the record.
    ASSERT_EQ(backup("e:/x"), Outcome::failed);
    EXPECT_NE(last_message().find("e:/x"), std::string::npos) << last_message();
    EXPECT_EQ(disk("d/info.txt"), "2008/03/15 14:02:11");

    // A second "Sauvegarde" puts new boxes in place of the old ones.
    fs::create_directories(root_ / "d/sources/autre");
    ASSERT_TRUE(choose(window(), "smn_svg"));
    ASSERT_EQ(window().upper_bound("ONGLISTE_Check"), 3);
    EXPECT_EQ(box(1), "d:\\sources\\autre");
    EXPECT_EQ(window().control("ONGLISTE_Check", 1).value(), 0);
    EXPECT_EQ(window().control("ONGLISTE_Check", 3).value(), 1);
}

// A link where the backup writes, at e:/SAUVEGARDES or at the record's c:/SAUVEGARDES, is refused before
// anything is written: nothing lands where it points, and the record stays as it was.
TEST_F(BackupCommandsTest, ALinkWhereTheBackupWritesIsRefused) {
    write_dated("d/corpus/b.txt", {2008, 3, 14, 10, 0, 0});
    write("c/SAUVEGARDES/INFO_SAUVEGARDES.txt", "2008/03/01 10:00:00");
    fs::create_directories(root_ / "c/Documents");
    fs::create_directories(root_ / "elsewhere");
    ASSERT_TRUE(choose(window(), "smn_svg"));
    ASSERT_TRUE(click(window(), "ONGLISTE_Check", 1));
    clock_.set({2008, 3, 15, 14, 2, 11});

    fs::create_directory_symlink(root_ / "elsewhere", root_ / "e/SAUVEGARDES");
    ASSERT_EQ(backup("e"), Outcome::failed);
    EXPECT_NE(last_message().find("lien symbolique refusé"), std::string::npos) << last_message();
    EXPECT_NE(last_message().find("SAUVEGARDES"), std::string::npos) << last_message();
    EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
    EXPECT_EQ(record(), "2008/03/01 10:00:00");
    fs::remove(root_ / "e/SAUVEGARDES");

    fs::rename(root_ / "c/SAUVEGARDES", root_ / "elsewhere/record");
    fs::create_directory_symlink(root_ / "elsewhere/record", root_ / "c/SAUVEGARDES");
    ASSERT_EQ(backup("e"), Outcome::failed);
    EXPECT_NE(last_message().find("lien symbolique refusé"), std::string::npos) << last_message();
    EXPECT_EQ(vd::testing::contents_under(root_ / "elsewhere"),
              (std::map<std::string, std::string>{{"record", "/"}, {"record/INFO_SAUVEGARDES.txt", "2008/03/01 10:00:00"}}));
    EXPECT_FALSE(fs::exists(root_ / "e/SAUVEGARDES"));
}

// A full disk at any write leaves neither the day's folder nor a new record, nor a folder made for them,
// and says nothing was written; past the last write the backup and its record stand together, on a
// first run in a home with no SAUVEGARDES folder yet, onto another drive as onto the record's own (on
// which the day's folder once took the name of the record's folder: issue 115). A record that cannot
// take its name once the backup has its own names the backup.
TEST(BackupRun, AFullDiskLeavesNeitherTheBackupNorItsRecordAndAFailedRecordNamesTheBackup) {
    const fs::path root = vd::testing::test_scratch_folder();
    DriveTable drives;
    drives.map('c', root / "c");
    drives.map('d', root / "d");
    drives.map('e', root / "e");
    const std::vector<std::string> ticked{"d:\\corpus"};
    const LocalTime start{2008, 3, 15, 14, 2, 11};
    for (const char lettre : {'c', 'e'}) {
        SCOPED_TRACE(lettre);
        fs::remove_all(root);
        for (const char* d : {"c", "d/corpus/revue", "e"}) fs::create_directories(root / d);
        vd::testing::write_bytes(root / "d/corpus/b.txt", "b");
        vd::testing::write_bytes(root / "d/corpus/revue/a.txt", "a");
        const auto before = vd::testing::contents_under(root);
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE(n);
            ASSERT_LT(n, 40u);
            FileSystem files(drives);
            files.fill_disk_at(n);
            try {
                run_backup(files, ticked, "c:/SAUVEGARDES/INFO_SAUVEGARDES.txt", lettre, start, "20080315_140211");
            } catch (const Failure& failure) {
                const std::string what = to_utf8(failure.what_failed());
                EXPECT_NE(what.find("disque plein"), std::string::npos) << what;
                EXPECT_NE(what.find("rien n'a été écrit"), std::string::npos) << what;
                EXPECT_EQ(vd::testing::contents_under(root), before);
                continue;
            }
            break;
        }
        const fs::path day = root / std::string(1, lettre) / "SAUVEGARDES/20080315";
        EXPECT_EQ(vd::testing::read_bytes(day / "corpus/revue/a.txt"), "a");
        EXPECT_EQ(vd::testing::read_bytes(day / "corpus/b.txt"), "b");
        EXPECT_EQ(vd::testing::read_bytes(root / "c/SAUVEGARDES/INFO_SAUVEGARDES.txt"), "2008/03/15 14:02:11");
        // Nothing but the day's folder and the record: no temporary left beside them.
        EXPECT_EQ(vd::testing::contents_under(root / "c/SAUVEGARDES").size(), lettre == 'c' ? 6u : 1u);
    }

    FileSystem files(drives);
    vd::testing::write_bytes(root / "d/corpus/b.txt", "b, revu");
    files.set_before_rename([](const fs::path& renamed) {
        if (renamed.filename() == "INFO_SAUVEGARDES.txt") throw Failure("renommage impossible");
    });
    const std::string message = to_utf8(vd::testing::failure_message([&] {
        run_backup(files, ticked, "c:/SAUVEGARDES/INFO_SAUVEGARDES.txt", 'e', {2008, 3, 15, 15, 0, 0}, "20080315_150000");
    }));
    EXPECT_NE(message.find("la sauvegarde est écrite dans " + to_utf8(shown_path(files, "e:/SAUVEGARDES/20080315_2"))),
              std::string::npos) << message;
    EXPECT_EQ(vd::testing::read_bytes(root / "e/SAUVEGARDES/20080315_2/corpus/b.txt"), "b, revu");
    EXPECT_EQ(vd::testing::read_bytes(root / "c/SAUVEGARDES/INFO_SAUVEGARDES.txt"), "2008/03/15 14:02:11");
    EXPECT_EQ(vd::testing::contents_under(root / "c/SAUVEGARDES").size(), 1u);
}

TEST(BackupRecord, ReadsDateAndTimeOrADayAloneAsItsEnd) {
    EXPECT_EQ(backup_record_text({2008, 3, 5, 4, 2, 1}), "2008/03/05 04:02:01");
    const auto moment = parse_backup_record("2008/03/15 14:02:11");
    ASSERT_TRUE(moment);
    EXPECT_EQ(*moment, backup_moment({2008, 3, 15, 14, 2, 11}));
    const auto day = parse_backup_record("2008/03/15");
    ASSERT_TRUE(day);
    EXPECT_GT(*day, backup_moment({2008, 3, 15, 23, 59, 59}));
    EXPECT_LT(*day, backup_moment({2008, 3, 16, 0, 0, 0}) + 1);
    for (std::string_view bad : {"", "15/03/2008", "2008/13/01", "2008/03/15 14:02", "2008/03/15x"})
        EXPECT_FALSE(parse_backup_record(bad)) << bad;
}

}  // namespace
