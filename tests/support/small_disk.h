#pragma once
// Full-disk tests: a command runs in a child process over a folder mounted as a small memory file
// system (in a mount namespace of the child's own, so nothing is seen outside it), and the child
// reports what the command said and left there.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "support/bytes.h"

namespace vd::testing {

// In a child: mounts a memory file system on `disk` (an existing, empty folder), runs `fill` to put
// the test's files there, leaves `free_bytes` of room beyond what they take (rounded by the system
// to whole pages of 4096 bytes), then runs `body` and hands back the text it returns. Nothing when no
// memory file system can be mounted here (the caller skips); a child that ends otherwise fails the
// calling test.
inline std::optional<std::string> run_on_small_disk(const std::filesystem::path& disk, std::size_t free_bytes,
                                                    const std::function<void()>& fill,
                                                    const std::function<std::string()>& body) {
    const std::filesystem::path outcome = disk.parent_path() / (disk.filename().string() + ".outcome");
    std::filesystem::remove(outcome);
    const pid_t child = ::fork();
    if (child == 0) {
        const auto report = [&](const std::string& text, int status) {
            write_bytes(outcome, text);
            ::_exit(status);
        };
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16m") != 0)
            report("", 2);
        fill();
        struct statvfs st {};
        ::statvfs(disk.c_str(), &st);
        const std::string size = "size=" + std::to_string((st.f_blocks - st.f_bfree) * st.f_frsize + free_bytes);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT, size.c_str()) != 0) report("", 2);
        report(body(), 0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2)) << status;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return read_bytes(outcome);
}

// The paths under `folder`, from it, one a line and sorted: what a run left, for a report.
inline std::string paths_under(const std::filesystem::path& folder) {
    std::set<std::string> paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        paths.insert(std::filesystem::relative(e.path(), folder).generic_string());
    std::string out;
    for (const std::string& p : paths) out += p + "\n";
    return out;
}

}  // namespace vd::testing
