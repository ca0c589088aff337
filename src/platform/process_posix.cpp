#include "platform/process_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

    // Standard input from /dev/null (and, `quiet`, standard output and error to it, and no other
    // descriptor of this process); no blocked signal and default handling of every signal, whatever
    // this process (or a thread of the GUI library) has set for itself.
    bool start_afresh(bool quiet) {
        if (posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0) return false;
        if (quiet) {
            for (const int fd : {STDOUT_FILENO, STDERR_FILENO})
                if (posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0) != 0) return false;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
            if (posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) != 0) return false;
#endif
        }
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        return posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
               posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
};

// The program's path, then its arguments, then the null that ends them; views into the strings.
std::vector<char*> argument_vector(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

struct PosixProcessStarter::Children {
    mutable std::mutex mutex;
    std::vector<pid_t> running;
};

PosixProcessStarter::PosixProcessStarter() : children_(std::make_shared<Children>()) {}

PosixProcessStarter::~PosixProcessStarter() = default;

bool PosixProcessStarter::start(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty()) return false;
    std::vector<char*> argv = argument_vector(program, arguments);
    SpawnSetup setup;
    if (!setup.ok || !setup.start_afresh(false)) return false;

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

bool start_detached(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty()) return false;
    // Everything the process between needs is made here: after the fork it calls only what is safe in
    // the child of a process of several threads.
    std::vector<char*> argv = argument_vector(program, arguments);
    SpawnSetup setup;
    if (!setup.ok || !setup.start_afresh(true)) return false;
    // The process between opens a session of its own, starts the program in it and ends at once: the
    // program, whose parent has ended, is left to the system, which collects it when it ends.
    // What the streams of this process hold is written now: the process between starts with a copy of
    // their buffers, which it must not write a second time (under ThreadSanitizer it did).
    std::fflush(nullptr);
    const pid_t between = ::fork();
    if (between < 0) return false;
    if (between == 0) {
        ::setsid();
        pid_t pid = 0;
        ::_exit(posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ) == 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(between, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::size_t PosixProcessStarter::running() const {
    std::lock_guard lock(children_->mutex);
    return children_->running.size();
}

}  // namespace vd
