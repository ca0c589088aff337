#include "platform/process_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace vd {

namespace {

// posix_spawn's own resources, released on every path out of start().
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    bool ok = false;

    SpawnSetup() {
        if (posix_spawn_file_actions_init(&actions) != 0) return;
        if (posix_spawnattr_init(&attributes) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
        ok = true;
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        if (!ok) return;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
};

}  // namespace

struct PosixProcessStarter::Children {
    mutable std::mutex mutex;
    std::vector<pid_t> running;
};

PosixProcessStarter::PosixProcessStarter() : children_(std::make_shared<Children>()) {}

PosixProcessStarter::~PosixProcessStarter() = default;

bool PosixProcessStarter::start(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty()) return false;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!setup.ok) return false;
    if (posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0) return false;

    // The child starts with no blocked signal and default handling of every signal, whatever this
    // process (or a thread of the GUI library) has set for itself.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    if (posix_spawnattr_setsigmask(&setup.attributes, &none) != 0 ||
        posix_spawnattr_setsigdefault(&setup.attributes, &all) != 0 ||
        posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) != 0)
        return false;

    pid_t pid = 0;
    // glibc's posix_spawn reports a failed exec (missing program, no right to run it) as its result.
    if (posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ) != 0)
        return false;
    {
        std::lock_guard lock(children_->mutex);
        children_->running.push_back(pid);
    }
    // The program runs beside the workbench for as long as it likes (facmap on a large table): a
    // thread blocked on this one child collects it as it ends, whatever the windows are doing.
    const auto wait_for_end = [children = children_, pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard ended(children->mutex);
        std::erase(children->running, pid);
    };
    try {
        std::thread(wait_for_end).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the program runs all the same, and the system collects it when the
        // workbench ends.
    }
    return true;
}

std::size_t PosixProcessStarter::running() const {
    std::lock_guard lock(children_->mutex);
    return children_->running.size();
}

}  // namespace vd
