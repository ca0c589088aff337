#pragma once
// Starts external programs with posix_spawn: the program path and each argument are handed to the
// operating system as they are, never through a shell, and the caller does not wait.

#include "platform/process.h"

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vd {

class PosixProcessStarter final : public ProcessStarter {
public:
    PosixProcessStarter();
    PosixProcessStarter(const PosixProcessStarter&) = delete;
    PosixProcessStarter& operator=(const PosixProcessStarter&) = delete;
    ~PosixProcessStarter() override;

    // `program` is a path (no search through PATH). The child gets the environment, stdout and
    // stderr of this process and reads its standard input from /dev/null. Each child is waited for
    // by a thread of its own the moment it ends, so none is left a zombie while the workbench runs;
    // only the starter's own children are waited for, never those of other parts of the process.
    bool start(const std::string& program, const std::vector<std::string>& arguments) override;

    // How many children of this starter have not ended yet.
    std::size_t running() const;

private:
    struct Children;
    // Shared with the waiting threads, which may outlive the starter (a child still running when
    // the workbench ends is left to the system).
    std::shared_ptr<Children> children_;
};

// Starts `program` (a path, no search through PATH) with `arguments`, apart from this process: in a
// session of its own, its standard input and output on /dev/null, no other descriptor of this process
// open in it, every signal unblocked and at its default. It is no child of this process, which neither
// waits for it nor is told of its end, and it goes on after this process ends, killed or not, with its
// process group and its terminal. Returns false when it could not be started (the program missing, not
// executable, or the system refusing a process).
bool start_detached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace vd
