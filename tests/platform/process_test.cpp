#include "platform/process_posix.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace vd;
namespace fs = std::filesystem;

namespace {

fs::path scratch(const char* name) {
    const fs::path p = fs::path(VIRDALON_SCRATCH) / "process" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Polls `done` for up to five seconds.
template <typename F>
bool eventually(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(PosixProcessStarter, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    const fs::path folder = scratch("arguments");
    // Were a shell involved, the ";" would start a second command and "$(...)" would be replaced.
    const std::string tricky = (folder / "un nom; touch pirate $(echo x) \xC3\xA9t\xC3\xA9").string();
    PosixProcessStarter starter;
    ASSERT_TRUE(starter.start("/usr/bin/touch", {tricky, (folder / "second").string()}));
    ASSERT_TRUE(eventually([&] { return fs::exists(folder / "second"); }));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"second", "un nom; touch pirate $(echo x) \xC3\xA9t\xC3\xA9"}));
}

TEST(PosixProcessStarter, EndedChildrenAreCollectedWithoutAnotherStart) {
    const fs::path folder = scratch("reap");
    PosixProcessStarter starter;
    // Long enough to outlast the starts below on a loaded machine or under ThreadSanitizer.
    ASSERT_TRUE(starter.start("/bin/sleep", {"2"}));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(starter.start("/usr/bin/touch", {(folder / "f").string()}));
    EXPECT_GE(starter.running(), 1u);  // the sleeper at least
    // Nothing else is asked of the starter: the children are collected as they end.
    EXPECT_TRUE(eventually([&] { return starter.running() == 0; }));
    // No child of this process is left, not even a zombie.
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(PosixProcessStarter, ProgramThatCannotStartGivesFalse) {
    const fs::path folder = scratch("failures");
    std::ofstream(folder / "not-executable") << "#!/bin/sh\n";
    struct Row { std::string_view name; std::string program; };
    const Row rows[] = {
        {"missing", (folder / "absent").string()},
        {"not executable", (folder / "not-executable").string()},
        {"a folder", folder.string()},
        {"empty", ""},
    };
    PosixProcessStarter starter;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(starter.start(r.program, {}));
    }
    EXPECT_EQ(starter.running(), 0u);
}

}  // namespace
