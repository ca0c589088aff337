// fuzz_replay TARGET PATH...: passes every file of the given folders (and the given files) through the
// entry point of one fuzz target, in name order. Fails when the target is unknown or no input was
// found; a reader that crashes or breaks a promise ends the run (see fuzz/fuzz_support.h).
//
// fuzz_replay --mutate SECONDS [--seed N] TARGET PATH...: replays the inputs, then feeds the target, for
// SECONDS, inputs mutated from them (tests/fuzz/mutation.h), the same ones in the same order for the same
// seed. An input that crashes, breaks a check or runs past a minute is printed and saved as
// <TARGET>.failed-input in the working folder, so that `fuzz_replay TARGET <that file>` replays it alone.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mutation.h"
#include "replay_targets.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace fs = std::filesystem;

namespace {

// What the crash handler reports: set before each input, read only by the handler.
struct Current {
    const char* target = "";
    const char* input = nullptr;
    std::size_t size = 0;
    long long number = -1;  // the input's place in the mutation run; -1 for a seed
    const char* seed_file = "";
    char saved_as[512] = "";
};
Current current;

constexpr unsigned input_time_limit = 60;  // seconds; a reader that takes longer hangs

void say(const char* text) {
    const ssize_t ignored = ::write(2, text, std::strlen(text));
    (void)ignored;
}

void say_number(long long n) {
    char digits[24];
    int k = 0;
    unsigned long long u = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    do digits[k++] = static_cast<char>('0' + u % 10); while ((u /= 10) != 0);
    if (n < 0) say("-");
    char out[24];
    for (int i = 0; i < k; ++i) out[i] = digits[k - 1 - i];
    out[k] = '\0';
    say(out);
}

// Prints the input in hand and saves it; async-signal-safe (write, open, no allocation).
void report_input() {
    if (!current.input && current.size) return;
    if (current.number < 0) {
        say("fuzz_replay: the seed ");
        say(current.seed_file);
        say(" failed\n");
        return;
    }
    say("fuzz_replay: input ");
    say_number(current.number);
    say(" of the mutation run of ");
    say(current.target);
    say(" failed (");
    say_number(static_cast<long long>(current.size));
    say(" bytes):\n\"");
    static char escaped[4 * 4096 + 1];
    for (std::size_t at = 0; at < current.size; at += 4096) {
        const std::size_t n = std::min<std::size_t>(4096, current.size - at);
        vd::fuzz_replay::escape_bytes(current.input + at, n, escaped);
        say(escaped);
    }
    say("\"\n");
    const int fd = ::open(current.saved_as, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        for (std::size_t done = 0; done < current.size;) {
            const ssize_t n = ::write(fd, current.input + done, current.size - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        say("saved as ");
        say(current.saved_as);
        say(": replay it with fuzz_replay ");
        say(current.target);
        say(" ");
        say(current.saved_as);
        say("\n");
    }
}

extern "C" void on_signal(int sig) {
    if (sig == SIGALRM) say("fuzz_replay: an input ran past its time limit\n");
    report_input();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void watch_crashes() {
    // Under AddressSanitizer its own handlers report memory errors; it calls back before it ends the run.
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(report_input);
    for (int sig : {SIGABRT, SIGALRM}) ::signal(sig, on_signal);
#else
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM}) ::signal(sig, on_signal);
#endif
}

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int usage() {
    std::fprintf(stderr, "usage: fuzz_replay [--mutate SECONDS [--seed N]] TARGET PATH...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = -1;
    unsigned long long seed = 1;
    int arg = 1;
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        char* end = nullptr;
        if (std::strcmp(argv[arg], "--mutate") == 0) {
            seconds = std::strtod(argv[arg + 1], &end);
            if (*end != '\0' || seconds < 0) return usage();
        } else if (std::strcmp(argv[arg], "--seed") == 0) {
            seed = std::strtoull(argv[arg + 1], &end, 10);
            if (*end != '\0') return usage();
        } else {
            return usage();
        }
    }
    if (argc - arg < 2) return usage();
    const std::string_view name = argv[arg];
    const ReplayTarget* target = std::find_if(replay_targets, replay_targets + nb_replay_targets,
                                              [&](const ReplayTarget& t) { return t.name == name; });
    if (target == replay_targets + nb_replay_targets) {
        std::fprintf(stderr, "unknown fuzz target: %s\n", argv[arg]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = arg + 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const fs::directory_entry& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else if (fs::is_regular_file(argv[i])) {
            inputs.emplace_back(argv[i]);
        }
    }
    std::sort(inputs.begin(), inputs.end());

    current.target = argv[arg];
    std::snprintf(current.saved_as, sizeof current.saved_as, "%s.failed-input", argv[arg]);
    watch_crashes();
    std::vector<std::string> seeds;
    std::string seed_file;
    for (const fs::path& path : inputs) {
        seeds.push_back(bytes_of(path));
        seed_file = path.filename().string();
        current.seed_file = seed_file.c_str();
        current.input = seeds.back().data();
        current.size = seeds.back().size();
        if (seconds < 0) std::printf("%s\n", seed_file.c_str());
        std::fflush(stdout);
        ::alarm(input_time_limit);
        target->entry(reinterpret_cast<const std::uint8_t*>(seeds.back().data()), seeds.back().size());
    }
    ::alarm(0);
    std::printf("%zu input(s) replayed through %s\n", inputs.size(), argv[arg]);
    if (inputs.empty()) return 1;
    if (seconds < 0) return 0;

    // The mutation run: the inputs are fixed by the seed; the clock only decides how many are tried.
    vd::fuzz_replay::Mutator mutator(seeds, seed);
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::duration<double>(seconds);
    long long n = 0;
    for (; std::chrono::steady_clock::now() < until; ++n) {
        const std::string& input = mutator.next();
        current.number = n;
        current.input = input.data();
        current.size = input.size();
        ::alarm(input_time_limit);
        target->entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    ::alarm(0);
    std::printf("%lld input(s) mutated from the seeds (seed %llu) passed through %s in %.1f s\n", n, seed, argv[arg],
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
