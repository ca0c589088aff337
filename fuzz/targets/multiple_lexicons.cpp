// "Lexiques_multiples" over a scratch corpus of two entries: the first byte gives the level (its low two
// bits); the input, cut at NUL bytes, gives for e1 then e2 the files SORVEN_TT/LEXINDEX/<entry>/
// NOMBRE_PARTITIONS.txt, 1.txt and 2.txt (a file past the last piece is missing).
//
// Promised: a partition count that is no whole number from 0, a missing partition file, a line short of
// its second TAB or a count that is no 32-bit whole number fails naming its file, and leaves no result
// folder; at the lemma level, entries whose words carry no lemma are named and nothing is written, not
// even an empty folder; otherwise each entry's lexicon holds every
// item of its partitions once with its total, the frequencies above 100,000 first, then by decreasing
// frequency.

#include <map>

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "statistics/collections/multiple_lexicons.h"
#include "statistics/collections/sorted_lexicon.h"
#include "toolkit/token_tags.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

constexpr int partitions_given = 2;

struct Entry {
    std::optional<std::string_view> count_file;
    std::vector<std::string_view> partitions;  // those written, from 1
};

// What an entry counts, each item's total; nothing when the run must fail on it.
std::optional<std::map<std::string, long long>> entry_totals(const Entry& entry, NiveauReleve level) {
    if (!entry.count_file) return std::nullopt;
    const std::vector<std::string_view> lines = fuzz::lines_of(*entry.count_file);
    const auto k = lines.empty() ? std::nullopt : parse_whole(lines[0]);
    if (!k || *k < 0 || *k > static_cast<long long>(entry.partitions.size())) return std::nullopt;
    std::map<std::string, long long> totals, magnitudes;
    std::string key;
    for (long long p = 0; p < *k; ++p) {
        const auto counted = fuzz::counted_tags(entry.partitions[static_cast<std::size_t>(p)], false);
        if (!counted) return std::nullopt;
        for (const fuzz::CountedTag& line : *counted) {
            lexicon_key(ANALYSER_BALISE_FORME_LEMME(line.tag), level, nullptr, AmbiguousLemmas::ordinary, key);
            if (key.empty()) continue;
            totals[key] += line.count;
            magnitudes[key] += line.count < 0 ? -line.count : line.count;
        }
    }
    for (const auto& [item, magnitude] : magnitudes)
        if (magnitude > INT32_MAX) return std::nullopt;  // a running total may pass 32 bits
    return totals;
}

}  // namespace

VD_FUZZ_ENTRY(multiple_lexicons) {
    static fuzz::ScratchFolder scratch("multiple_lexicons");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const auto level = static_cast<NiveauReleve>(fuzz::take_byte(input) & 3);

    const fs::path corpus = fuzz::fresh_folder(scratch, "CORPUS");
    const std::vector<std::string> names = {"e1", "e2"};
    std::vector<Entry> entries(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const fs::path folder = corpus / "SORVEN_TT" / "LEXINDEX" / names[i];
        fs::create_directories(folder);
        if (input.empty()) continue;
        entries[i].count_file = fuzz::take_piece(input);
        fuzz::put_file(folder / "NOMBRE_PARTITIONS.txt", *entries[i].count_file);
        for (int p = 1; p <= partitions_given && !input.empty(); ++p) {
            entries[i].partitions.push_back(fuzz::take_piece(input));
            fuzz::put_file(folder / (std::to_string(p) + ".txt"), entries[i].partitions.back());
        }
    }
    std::vector<std::optional<std::map<std::string, long long>>> totals;
    bool fails = false;
    for (const Entry& entry : entries) {
        totals.push_back(entry_totals(entry, level));
        fails = fails || !totals.back();
    }

    NoReleveProgress progress;
    ReleveResult result;
    try {
        result = RELEVE_LEXIQUES_MULTIPLES(files, corpus.string(), names, level, progress);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(fails, "only a bad count, a missing file or a bad line fails");
        fuzz::check(!fs::exists(corpus / "LEXIQUES_MULTIPLES"), "a failed run leaves no result folder");
        return 0;
    }
    if (result.outcome == ReleveOutcome::no_lemmas) {
        fuzz::check(level == NiveauReleve::lemmas && !result.sans_lemmes.empty(), "entries without lemmas are named");
        fuzz::check(!fs::exists(corpus / "LEXIQUES_MULTIPLES"), "nothing is written, not even an empty folder");
        return 0;
    }
    fuzz::check(!fails && result.outcome == ReleveOutcome::written, "every entry is read: its lexicon is written");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const fs::path path = corpus / "LEXIQUES_MULTIPLES" / (names[i] + std::string(multiple_lexicon_suffix(level)));
        std::map<std::string, long long> written;
        long long previous = INT32_MAX;
        const std::string lexicon = fuzz::file_bytes(path);
        for (const std::string_view line : fuzz::lines_of(lexicon)) {
            const std::size_t tab = line.rfind('\t');
            const auto frequency = parse_whole(line.substr(tab + 1));
            fuzz::check(tab != std::string_view::npos && frequency.has_value(), "a line: item TAB frequency");
            fuzz::check(written.emplace(std::string(line.substr(0, tab)), *frequency).second, "an item once");
            const long long sorted_as = std::min<long long>(*frequency, entry_lexicon_top);
            fuzz::check(sorted_as <= previous, "the highest frequencies first, then decreasing");
            previous = sorted_as;
        }
        fuzz::check(written == *totals[i], "every item of the entry with its total");
    }
    return 0;
}
