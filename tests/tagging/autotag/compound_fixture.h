#pragma once
// The application over a scratch folder: drive d holds a copy of a fixture resource folder and of a
// fixture corpus; dialogs are scripted, and a hook may act on the window before an input box answers
// (as a user correcting a text before confirming).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "shell/application.h"

namespace vd::testing {

namespace fs = std::filesystem;

class HookedDialogs final : public Dialogs {
public:
    ScriptedDialogs scripted;
    std::function<void(std::string_view prompt)> before_input;

    void message(std::string_view text, std::string_view title = {}) override { scripted.message(text, title); }
    std::optional<std::string> input(std::string_view prompt, std::string_view title = {},
                                     std::string_view default_answer = {}) override {
        if (before_input) before_input(prompt);
        return scripted.input(prompt, title, default_answer);
    }
    std::optional<std::string> open_file(std::string_view title, std::string_view filter,
                                         std::string_view start_folder = {}) override {
        return scripted.open_file(title, filter, start_folder);
    }
};

class CompoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "d" / "KELMORAN");
        fs::copy(fs::path(VIRDALON_FIXTURES) / "kelmo_res_compounds", root_ / "d" / "KELMORAN" / "kelmo_res",
                 fs::copy_options::recursive);
        fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_compounds", root_ / "d" / "corpus",
                 fs::copy_options::recursive);
        drives_.map('d', root_ / "d");
    }

    // A new application over the same disk (a restart), started and showing the tagging window.
    Application& start() {
        app_.reset();
        files_ = std::make_unique<FileSystem>(drives_);
        services_ = std::make_unique<Services>(Services{*files_, dialogs_, clock_, clipboard_, processes_});
        app_ = std::make_unique<Application>(*services_);
        app_->start();
        app_->form2().window.show();
        return *app_;
    }

    Form2& form2() { return app_->form2(); }
    Window& window() { return app_->form2().window; }

    Outcome choose(std::string_view menu) {
        return app_->run([&] { ASSERT_TRUE(window().user_choose(*window().find_menu(menu))); });
    }
    Outcome click(std::string_view control, int index = -1) {
        return app_->run([&] { ASSERT_TRUE(window().user_click(*window().find(control, index))); });
    }
    ControlRef control(std::string_view name, int index = -1) {
        return index < 0 ? window().control(name) : window().control(name, index);
    }

    std::string disk(const fs::path& relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string fixture(const fs::path& relative) const {
        std::ifstream in(fs::path(VIRDALON_FIXTURES) / relative, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const fs::path& relative, std::string_view bytes) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

    fs::path root_;
    DriveTable drives_;
    HookedDialogs dialogs_;
    FixedClock clock_;
    MemoryClipboard clipboard_;
    RecordingProcessStarter processes_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Application> app_;
};

}  // namespace vd::testing
