#pragma once
// Starts external programs with posix_spawn: the program path and each argument are handed to the
// operating system as they are, never through a shell, and the caller does not wait.

#include "platform/process.h"

#include <sys/types.h>

#include <vector>

namespace vd {

class PosixProcessStarter final : public ProcessStarter {
public:
    PosixProcessStarter() = default;
    PosixProcessStarter(const PosixProcessStarter&) = delete;
    PosixProcessStarter& operator=(const PosixProcessStarter&) = delete;
    ~PosixProcessStarter() override;

    // `program` is a path (no search through PATH). The child gets the environment, stdout and
    // stderr of this process and reads its standard input from /dev/null. Children that have ended
    // are collected on every call, so none stays a zombie for long.
    bool start(const std::string& program, const std::vector<std::string>& arguments) override;

    // Collects the children of this starter that have ended; returns how many still run. Only its
    // own children are waited for, never those of other parts of the process.
    std::size_t reap();

private:
    std::vector<pid_t> children_;
};

}  // namespace vd
