/*
 * Gives each test its own disk and scripted services, which outlive the application, so a test can
 * lay down files, run menu commands and read back the bytes left behind. SetUp only prepares the
 * disk; start() must come before form2(), window() or choose(), which all go through app_. A
 * second start() replaces the application and its file system, while the disk, settings, clipboard
 * and dialogs carry over. Helper paths are relative to the scratch root, so a file on drive d
 * begins with "d/".
 */
#pragma once
// The application over a scratch folder whose drive d holds a copy of the fixture resource folder and
// of the fixture corpus of unknown forms, with scripted dialogs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/bytes.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "shell/application.h"

namespace vd::testing {

namespace fs = std::filesystem;

class UnknownsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        // Leftovers of an earlier run must go first: the copies below pass no overwrite option and
        // would fail on files already there.
        fs::remove_all(root_);
        fs::create_directories(root_ / "d" / "KELMORAN");
        fs::copy(fs::path(VIRDALON_FIXTURES) / "kelmo_res", root_ / "d" / "KELMORAN" / "kelmo_res",
                 fs::copy_options::recursive);
        fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_unknowns", root_ / "d" / "corpus", fs::copy_options::recursive);
        // The expected results stay out of the disk under test; fixture() still reads them from
        // the original folder.
        fs::remove_all(root_ / "d" / "corpus" / "expected");
        drives_.map('d', root_ / "d");
    }

    // A new application over the same disk (a restart), started and showing the tagging window.
    Application& start() {
        // The old application goes before the file system and services it was built on are
        // replaced.
        app_.reset();
        files_ = std::make_unique<FileSystem>(drives_);
        services_ = std::make_unique<Services>(Services{*files_, dialogs_, clock_, clipboard_, processes_, settings_});
        app_ = std::make_unique<Application>(*services_);
        app_->start();
        app_->form2().window.show();
        return *app_;
    }

    Form2& form2() { return app_->form2(); }
    Window& window() { return app_->form2().window; }

    Outcome choose(std::string_view menu) {
        // The menu must exist, since the result of find_menu is dereferenced unchecked. A failed
        // assertion leaves only the lambda.
        return app_->run([&] { ASSERT_TRUE(window().user_choose(*window().find_menu(menu))); });
    }

    std::string disk(const fs::path& relative) const { return read(root_ / relative); }
    std::string fixture(const fs::path& relative) const { return read(fs::path(VIRDALON_FIXTURES) / relative); }
    void write(const fs::path& relative, std::string_view bytes) const {
        ASSERT_TRUE(vd::testing::write_bytes(root_ / relative, bytes));
    }
    bool exists(const fs::path& relative) const { return fs::exists(root_ / relative); }

    // Every file under `relative`, as paths relative to it.
    std::set<std::string> files_under(const fs::path& relative) const {
        std::set<std::string> out;
        // A missing folder counts as empty; the iterator would throw on it.
        if (!fs::exists(root_ / relative)) return out;
        for (const auto& e : fs::recursive_directory_iterator(root_ / relative))
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), root_ / relative).generic_string());
        return out;
    }

    fs::path root_;
    DriveTable drives_;
    ScriptedDialogs dialogs_;
    FixedClock clock_;
    MemoryClipboard clipboard_;
    RecordingProcessStarter processes_;
    Settings settings_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Application> app_;

private:
    static std::string read(const fs::path& path) { return read_bytes(path); }
};

}  // namespace vd::testing
