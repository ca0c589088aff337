#include "platform/process_posix.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/bytes.h"
#include "support/eventually.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::eventually;

namespace {

fs::path scratch(const char* name) {
    const fs::path p = fs::path(VIRDALON_SCRATCH) / "process" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Both starts: the program the windows start (facmap) and the one started apart.
TEST(PosixProcessStarter, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    PosixProcessStarter starter;
    const std::pair<const char*, std::function<bool(const std::string&, const std::vector<std::string>&)>> starts[] = {
        {"arguments", [&](const auto& program, const auto& arguments) { return starter.start(program, arguments); }},
        {"arguments_apart", [](const auto& program, const auto& arguments) { return start_detached(program, arguments); }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        const fs::path folder = scratch(name);
        // Were a shell involved, the ";" would start a second command and "$(...)" would be replaced.
        const std::string tricky = (folder / "un nom; touch pirate $(echo x) \xC3\xA9t\xC3\xA9").string();
        ASSERT_TRUE(start("/usr/bin/touch", {tricky, (folder / "second").string()}));
        ASSERT_TRUE(eventually([&] { return fs::exists(folder / "second"); }, std::chrono::seconds(5)));
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"second", "un nom; touch pirate $(echo x) \xC3\xA9t\xC3\xA9"}));
    }
}

// A program started apart goes on when its starter is killed with its whole process group (a workbench
// ending, or killed from its terminal), in a session of its own, writing nowhere its starter writes;
// the starter is left with no child, not even one that has ended.
TEST(StartDetached, TheProgramOutlivesTheKillOfItsStarterAndItsGroup) {
    const fs::path folder = scratch("apart");
    // The program observed: a shell script that waits for its starter to be gone, then writes its
    // session and where its standard output goes, and says it has ended.
    const std::string script =
        "cd \"$1\" && sleep 0.3 && read -r pid comm state ppid pgrp sid rest < /proc/$$/stat && echo $sid > session "
        "&& out=$(readlink /proc/$$/fd/1) && echo \"$out\" > sortie && touch fini";
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        ::setpgid(0, 0);  // a group of its own, killed whole below
        const bool started = start_detached("/bin/sh", {"-c", script, "sh", folder.string()});
        const bool childless = ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
        std::ofstream(folder / "depart") << started << childless;
        ::kill(0, SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(starter, &status, 0), starter);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(vd::testing::read_bytes(folder / "depart"), "11");  // started, and no child left to the starter
    ASSERT_TRUE(eventually([&] { return fs::exists(folder / "fini"); }, std::chrono::seconds(5)));
    EXPECT_EQ(vd::testing::read_bytes(folder / "sortie"), "/dev/null\n");
    const std::string session = vd::testing::read_bytes(folder / "session");
    EXPECT_NE(session, std::to_string(::getsid(0)) + "\n");
    EXPECT_NE(session, std::to_string(starter) + "\n");
}

TEST(PosixProcessStarter, EndedChildrenAreCollectedWithoutAnotherStart) {
    const fs::path folder = scratch("reap");
    PosixProcessStarter starter;
    // Long enough to outlast the starts below on a loaded machine or under ThreadSanitizer.
    ASSERT_TRUE(starter.start("/bin/sleep", {"2"}));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(starter.start("/usr/bin/touch", {(folder / "f").string()}));
    EXPECT_GE(starter.running(), 1u);  // the sleeper at least
    // Nothing else is asked of the starter: the children are collected as they end.
    EXPECT_TRUE(eventually([&] { return starter.running() == 0; }, std::chrono::seconds(5)));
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
        EXPECT_FALSE(start_detached(r.program, {}));
    }
    EXPECT_EQ(starter.running(), 0u);
}

}  // namespace
