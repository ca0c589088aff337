#pragma once
// What every fuzz target shares. A target is one function over the bytes of one input, declared with
// VD_FUZZ_ENTRY(name): built with -DVIRDALON_FUZZ=ON it is libFuzzer's entry point; in the ordinary
// build it is one entry of the replay runner (tests/fuzz), which passes the seed corpora through it.
//
// A target feeds the input to one reader of outside input and checks what the reader promises of its
// result. Failures the reader foresees (vd::Failure for a malformed file) are expected; any other
// exception, a broken promise or a memory error ends the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/text.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/bucket_table.h"
#include "toolkit/case_rules.h"

#if defined(VD_FUZZ_REPLAY)
#define VD_FUZZ_ENTRY(name) int vd_fuzz_##name(const std::uint8_t* data, std::size_t size)
#else
#define VD_FUZZ_ENTRY(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif

namespace vd::fuzz {

inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(data), size);
}

// Ends the run (a crash for libFuzzer, a failed test for the replay) when a promise is broken.
inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// The entries of every bucket of a table (a BucketTable, or a table of an index).
template <class Table>
std::size_t entries(const Table& table) {
    std::size_t n = 0;
    for (const BucketKey key : all_buckets()) n += table.count(key);
    return n;
}

// The lines of `text` that are not empty.
inline std::size_t non_empty_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::size_t n = 0;
    for (std::string_view line : lines) n += line.empty() ? 0 : 1;
    return n;
}

// `word` lower-cased as the system lower-cases it.
inline std::string lowered(std::string_view word) {
    std::string out(word);
    MINUSCULISER(out);
    return out;
}

// Whether `part` views into `whole`.
inline bool views_into(std::string_view part, std::string_view whole) {
    const auto* p = part.data();
    return p >= whole.data() && p + part.size() <= whole.data() + whole.size();
}

// Takes the first byte off `input` as a small selector (0 when the input is empty).
inline unsigned take_byte(std::string_view& input) {
    if (input.empty()) return 0;
    const auto b = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    return b;
}

// Takes the bytes up to the first NUL byte (all of them when there is none) off `input`, and the NUL.
inline std::string_view take_piece(std::string_view& input) {
    const std::size_t nul = input.find('\0');
    const std::string_view piece = input.substr(0, nul);
    input = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
    return piece;
}

// The month names 1 to 12, as the resource list noms_de_mois.txt gives them to the importers.
inline std::vector<std::string> month_names() {
    // Named first: clang 14 crashes on a temporary made from the literal inside a braced list.
    const std::string_view fevrier = "février"_w, aout = "août"_w, decembre = "décembre"_w;
    std::vector<std::string> months = {"janvier", "", "mars", "avril", "mai", "juin", "juillet", "",
                                       "septembre", "octobre", "novembre", ""};
    months[1] = fevrier;
    months[7] = aout;
    months[11] = decembre;
    return months;
}

// A folder of this process under the system's temporary folder, removed when the process ends normally;
// the loaders that read through the file system get their input written there.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name) {
        path_ = std::filesystem::temp_directory_path() /
                ("virdalon-fuzz-" + std::string(name) + "-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vd::fuzz
