// The orphan lemmas of a list ("Lemmes orphelins"): the input, cut at a NUL byte, is the frequency file
// (form TAB count) then the lemma list (lemma key TAB forms joined by "/").
//
// Promised: a line without TAB or a count that is no whole number fails naming its file and line, and
// nothing else fails; otherwise the result is, in list order and once per list line, the key of every
// list line not ending in "_N" none of whose forms has a count above 0 (the first line of a form counts).

#include <map>

#include "dictionaries/dictionary_reports.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/string_split.h"

using namespace vd;

namespace {

constexpr std::string_view frequencies_name = "FREQUENCES.txt";
constexpr std::string_view list_name = "LISTE.txt";

// The counts of the frequency file, or nothing when a line must fail.
std::optional<std::map<std::string_view, long long>> counts_of(std::string_view frequencies) {
    std::map<std::string_view, long long> counts;
    for (const std::string_view line : fuzz::lines_of(frequencies)) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return std::nullopt;
        const auto count = parse_whole(line.substr(tab + 1));
        if (!count) return std::nullopt;
        counts.emplace(line.substr(0, tab), *count);
    }
    return counts;
}

}  // namespace

VD_FUZZ_ENTRY(orphan_lemmas) {
    std::string_view input = fuzz::bytes_of(data, size);
    const std::string_view frequencies = fuzz::next_piece(input);
    const std::string_view list = fuzz::next_piece(input);
    const auto counts = counts_of(frequencies);
    bool list_fails = false;
    for (const std::string_view line : fuzz::lines_of(list)) list_fails = list_fails || (!line.empty() && line.find('\t') == std::string_view::npos);

    std::string out;
    try {
        out = orphan_lemmas(frequencies, frequencies_name, list, list_name);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(!counts || list_fails, "only a line without TAB or an unreadable count fails");
        fuzz::check(f.file() == (counts ? list_name : frequencies_name), "the failure names the file of the line");
        (void)fuzz::failed_line(f, counts ? list : frequencies);
        return 0;
    }
    fuzz::check(counts && !list_fails, "a line without TAB or an unreadable count fails");
    std::string expected;
    StringSplit forms;
    for (const std::string_view line : fuzz::lines_of(list)) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        const std::string_view key = line.substr(0, tab);
        if (key.ends_with("_N")) continue;
        DECOUPER_CHAINE(line.substr(tab + 1), "/", forms);
        bool occurs = false;
        for (const std::string_view form : forms)
            if (const auto it = counts->find(form); it != counts->end() && it->second > 0) occurs = true;
        if (!occurs) {
            expected += key;
            expected += "\r\n";
        }
    }
    fuzz::check(out == expected, "the keys of the lemmas none of whose forms occurs, in list order");
    return 0;
}
