#pragma once
// Inputs mutated from a target's seeds, for the short mutation run of the replay runner: the same fixed
// seed gives the same inputs in the same order on every machine (the run's time only says how far it
// goes), so an input that fails is found again by running again, and is printed and saved besides.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd::fuzz_replay {

// A small generator of our own: std::mt19937's distributions differ between standard libraries.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // A number from 0 to n - 1 (0 when n is 0).
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t state_;
};

class Mutator {
public:
    // `seeds` are the target's seed inputs (at least one); their pieces (cut at NUL bytes, line ends,
    // TABs and blanks) are spliced into the inputs made from them.
    Mutator(std::vector<std::string> seeds, std::uint64_t seed);

    // The next input: a seed with one to four mutations.
    const std::string& next();

private:
    void mutate_once(std::string& s);

    std::vector<std::string> seeds_;
    std::vector<std::string> pieces_;
    Rng rng_;
    std::string input_;
};

// Bytes written as a C string literal would hold them (printable ASCII kept, the rest escaped as \xHH),
// into `out`, which must hold 4 * size + 1 bytes; returns the length written. Async-signal-safe, so that
// the handler of a crash can print the input that made it.
std::size_t escape_bytes(const char* bytes, std::size_t size, char* out);

}  // namespace vd::fuzz_replay
