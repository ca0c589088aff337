#pragma once
// Kill tests of the saves that write several files: the save runs in a child process that is killed
// (SIGKILL, no clean-up of any kind) just before one of the renames of its file system, so that the
// test can look at what such a stop leaves on disk.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"

namespace vd::testing {

// Runs `save` in a child whose `files` kill it just before their rename number `kill_at` (from 1; 0
// never). Returns -1 when the child was killed, else the number of renames the save made. A save that
// throws, or a child that ends otherwise, fails the calling test.
inline int save_killed_at_rename(FileSystem& files, int kill_at, const std::function<void()>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        int renames = 0;
        files.set_before_rename([&](const std::filesystem::path&) {
            if (++renames == kill_at) ::raise(SIGKILL);
        });
        try {
            save();
        } catch (...) {
            ::_exit(100);
        }
        ::_exit(renames);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 100) << status;
    return WEXITSTATUS(status);
}

}  // namespace vd::testing
