#pragma once
// A fresh scratch folder per test, drive letters mapped to folders in it, scripted dialogs and the
// application over them.

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "shell/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vd::testing {

namespace fs = std::filesystem;

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }

    // Maps `letter` to a folder of its own; with `resources`, that folder holds KELMORAN/kelmo_res.
    fs::path drive(char letter, bool resources) {
        const fs::path folder = root_ / (std::string("drive_") + letter);
        fs::create_directories(resources ? folder / "KELMORAN" / "kelmo_res" : folder);
        drives_.map(letter, folder);
        return folder;
    }

    // Builds the services and the application over the drives mapped so far; logs window switches.
    Application& make_application() {
        files_ = std::make_unique<FileSystem>(drives_);
        services_ = std::make_unique<Services>(Services{*files_, dialogs_, clock_, clipboard_, processes_});
        app_ = std::make_unique<Application>(*services_);
        for (Window* w : app_->windows())
            w->add_observer([this, w](const Change& c) {
                if (c.target == Change::Target::window && c.property == Property::visible)
                    switches_.push_back((w->visible() ? "SHOW " : "HIDE ") + w->name());
            });
        return *app_;
    }

    Application& start() {
        Application& app = make_application();
        app.start();
        return app;
    }

    // Every path under the scratch folder, to show that nothing was written.
    std::set<std::string> tree() const {
        std::set<std::string> paths;
        for (const auto& e : fs::recursive_directory_iterator(root_)) paths.insert(e.path().string());
        return paths;
    }

    std::string disk_content(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<std::string> visible_windows() {
        std::vector<std::string> names;
        for (Window* w : app_->windows())
            if (w->visible()) names.push_back(w->name());
        return names;
    }

    // Chooses a menu entry by name through the dispatcher, as the user would; false when refused.
    // (A command that throws was chosen all the same.)
    bool choose(Window& w, std::string_view name) {
        bool accepted = true;
        app_->run([&] { accepted = w.user_choose(*w.find_menu(name)); });
        return accepted;
    }

    Window::KeyOutcome press(Window& w, std::string_view key) {
        Window::KeyOutcome outcome = Window::KeyOutcome::ignored;
        app_->run([&] { outcome = w.user_key(*parse_shortcut(key)); });
        return outcome;
    }

    fs::path root_;
    DriveTable drives_;
    ScriptedDialogs dialogs_;
    FixedClock clock_;
    MemoryClipboard clipboard_;
    RecordingProcessStarter processes_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Application> app_;
    std::vector<std::string> switches_;
};

}  // namespace vd::testing
