#pragma once
// The one fixture of the tests that drive the windows: a fresh scratch folder per test, drive
// letters mapped to folders in it, scripted dialogs (with a hook that may act on the window before
// an input box answers, as a user correcting a text before confirming) and the application over them.

#include "platform/headless_services.h"
#include "support/bytes.h"
#include "support/fixture_copy.h"
#include "support/scratch.h"
#include "shell/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <cstdint>
#include <string>
#include <vector>

namespace vd::testing {

namespace fs = std::filesystem;

// Scripted dialogs that run `before_input` before an input box takes its queued answer.
class HookedDialogs final : public Dialogs {
public:
    explicit HookedDialogs(ScriptedDialogs& scripted) : scripted_(scripted) {}
    std::function<void(std::string_view prompt)> before_input;

    void message(std::string_view text, std::string_view title = {}) override { scripted_.message(text, title); }
    std::optional<std::string> input(std::string_view prompt, std::string_view title = {},
                                     std::string_view default_answer = {}) override {
        if (before_input) before_input(prompt);
        return scripted_.input(prompt, title, default_answer);
    }
    std::optional<std::string> open_file(std::string_view title, std::string_view filter,
                                         std::string_view start_folder = {}) override {
        return scripted_.open_file(title, filter, start_folder);
    }

private:
    ScriptedDialogs& scripted_;
};

class HeadlessApp : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test_scratch_folder();
        // A test's settings are the file config/virdalon/settings.txt of its scratch folder (none until
        // it writes one), never the user's.
        headless_.settings = Settings(root_ / "config" / "virdalon" / "settings.txt");
    }

    // Maps `letter` to a folder of its own; with `resources`, that folder holds KELMORAN/kelmo_res.
    fs::path drive(char letter, bool resources) {
        const fs::path folder = root_ / (std::string("drive_") + letter);
        fs::create_directories(resources ? folder / "KELMORAN" / "kelmo_res" : folder);
        drives_.map(letter, folder);
        return folder;
    }

    // Copies a fixture file or folder of tests/fixtures to `relative` under the scratch folder.
    void copy_fixture(const fs::path& fixture_name, const fs::path& relative) const {
        fs::create_directories((root_ / relative).parent_path());
        copy_fixture_tree(fs::path(VIRDALON_FIXTURES) / fixture_name, root_ / relative);
    }

    // Builds the services and the application over the drives mapped so far (a restart when one
    // was running); logs window switches.
    Application& make_application() {
        app_.reset();
        app_ = std::make_unique<Application>(headless_.make(&hooked_dialogs_));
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

    static std::string disk_content(const fs::path& path) { return read_bytes(path); }
    // The bytes of a file under the scratch folder, of a fixture.
    std::string disk(const fs::path& relative) const { return disk_content(root_ / relative); }
    static std::string fixture(const fs::path& relative) {
        return disk_content(fs::path(VIRDALON_FIXTURES) / relative);
    }
    void write(const fs::path& relative, std::string_view bytes) const { ASSERT_TRUE(write_bytes(root_ / relative, bytes)); }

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
    // What choosing the menu entry `name` writes, moves or makes on the disk, one "what path" a line.
    std::vector<std::string> writes_of(Window& w, std::string_view name) {
        std::vector<std::string> writes;
        headless_.services_files()->set_write_observer([&](std::uint64_t, std::string_view what, std::string_view path) {
            writes.push_back(std::string(what) + " " + std::string(path));
        });
        choose(w, name);
        headless_.services_files()->set_write_observer({});
        return writes;
    }
    // Clicks a control through the dispatcher; false when the click was refused.
    bool click(Window& w, std::string_view control, int index = -1) {
        bool accepted = true;
        app_->run([&] { accepted = w.user_click(*w.find(control, index)); });
        return accepted;
    }

    // Runs a command through the dispatcher once its answers and files are queued, and checks that it
    // took them all and showed one message, which it returns.
    std::string run_to_one_message(const std::function<void(Application&)>& command) {
        const std::size_t shown = dialogs_.messages().size();
        app_->run([&] { command(*app_); });
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
        EXPECT_EQ(dialogs_.pending_files(), 0u);
        EXPECT_EQ(dialogs_.messages().size(), shown + 1);
        return dialogs_.messages().size() == shown + 1 ? dialogs_.messages().back() : std::string();
    }

    Window::KeyOutcome press(Window& w, std::string_view key) {
        Window::KeyOutcome outcome = Window::KeyOutcome::ignored;
        app_->run([&] { outcome = w.user_key(*parse_shortcut(key)); });
        return outcome;
    }

    fs::path root_;
    HeadlessServices headless_;
    DriveTable& drives_ = headless_.drives;
    ScriptedDialogs& dialogs_ = headless_.dialogs;
    FixedClock& clock_ = headless_.clock;
    MemoryClipboard& clipboard_ = headless_.clipboard;
    RecordingProcessStarter& processes_ = headless_.processes;
    HookedDialogs hooked_dialogs_{headless_.dialogs};
    std::unique_ptr<Application> app_;
    std::vector<std::string> switches_;
};

}  // namespace vd::testing
