// "Grand lexique" over a scratch corpus of up to three entries: the first byte gives the level (its low
// two bits) and, with bit 2, 6,000 more lines for the first entry (one bucket of them past the 5,000
// items that close a merge batch); the input, cut at NUL bytes, gives the index files
// SORVEN_TT/LEXINDEX/e1.txt ... The post-clitics are "il" and "on".
//
// Promised: an index line short of its second TAB, a count that is no 32-bit whole number, or a total
// that passes 32 bits, fails (naming the file, or the item for a total over the corpus); at the lemma
// level, entries whose words carry no lemma are named and nothing is written; otherwise the "DEFI_" files hold every item of the corpus
// once (none holding "|"), with its total, MEMO.txt their sum and number, and CONTROLE.txt a line for
// each index line of the first entry.

#include <map>

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "statistics/collections/large_lexicon.h"
#include "toolkit/token_tags.h"

using namespace vd;
namespace fs = std::filesystem;

VD_FUZZ_ENTRY(large_lexicon) {
    static fuzz::ScratchFolder scratch("large_lexicon");
    static const FileSystem files{DriveTable{}};
    static const PostClitics postclitics = PostClitics::from_lines({"il", "on"});
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    const auto level = static_cast<NiveauReleve>(choice & 3);

    const fs::path corpus = fuzz::fresh_folder(scratch, "CORPUS");
    fs::create_directories(corpus / "SORVEN_TT" / "LEXINDEX");
    std::vector<std::string> names;
    std::vector<std::string> indexes;
    while (names.size() < 3 && (!input.empty() || names.empty())) {
        indexes.emplace_back(fuzz::take_piece(input));
        names.push_back("e" + std::to_string(names.size() + 1));
    }
    if (choice & 4)
        for (int n = 0; n < 6000; ++n) indexes[0] += "\r\n<M f=x" + std::to_string(10000 + n) + " l=x_S >\t1";
    for (std::size_t i = 0; i < names.size(); ++i)
        fuzz::put_file(corpus / "SORVEN_TT" / "LEXINDEX" / (names[i] + ".txt"), indexes[i]);

    // What the corpus counts: each item's total, and whether a count is refused or a sum may pass 32 bits.
    std::map<std::string, long long> totals, magnitudes;
    bool refused = false;
    std::size_t first_lines = 0;
    std::string key;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const auto lines = fuzz::counted_tags(indexes[i], true);
        refused = refused || !lines;
        if (!lines) continue;
        if (i == 0) first_lines = lines->size();
        for (const fuzz::CountedTag& line : *lines) {
            lexicon_key(ANALYSER_BALISE_FORME_LEMME(line.tag), level, &postclitics, AmbiguousLemmas::apart, key);
            if (key.empty()) continue;
            totals[key] += line.count;
            magnitudes[key] += line.count < 0 ? -line.count : line.count;
        }
    }
    bool may_overflow = false;
    for (const auto& [item, magnitude] : magnitudes) may_overflow = may_overflow || magnitude > INT32_MAX;

    NoReleveProgress progress;
    ReleveResult result;
    try {
        result = RELEVE_GRAND_LEXIQUE(files, {corpus.string(), names, level, postclitics, "2024_01_02_03h04"}, progress);
    } catch (const Failure& f) {
        const bool total = f.what_failed().starts_with("effectif trop grand");
        if (!total || !f.file().empty()) fuzz::check_failure(f);
        fuzz::check(refused || (total && may_overflow), "only a refused count or too great a total fails");
        return 0;
    }
    // The lemma check reads the words before any count.
    if (result.outcome == ReleveOutcome::no_lemmas) {
        fuzz::check(level == NiveauReleve::lemmas && !result.sans_lemmes.empty(), "entries without lemmas are named");
        fuzz::check(!fs::exists(corpus / "LEXIQUES" / "TG_LEXIQUE_2024_01_02_03h04" / "MEMO.txt"), "nothing is written");
        return 0;
    }
    fuzz::check(!refused, "a refused count fails");
    fuzz::check(result.outcome == ReleveOutcome::written, "the corpus is indexed: the lexicon is written");
    const fs::path folder = result.dossier;
    std::map<std::string, long long> written;
    long long n = 0;
    for (int s = 1; fs::exists(folder / ("DEFI_" + std::to_string(s) + ".txt")); ++s) {
        const std::string defi = fuzz::file_bytes(folder / ("DEFI_" + std::to_string(s) + ".txt"));
        for (const std::string_view line : fuzz::lines_of(defi)) {
            const std::size_t tab = line.rfind('\t');
            const auto frequency = parse_whole(line.substr(tab + 1));
            fuzz::check(tab != std::string_view::npos && frequency.has_value(), "a line: item TAB frequency");
            fuzz::check(written.emplace(std::string(line.substr(0, tab)), *frequency).second, "an item once");
            n += *frequency;
        }
    }
    std::erase_if(totals, [](const auto& item) { return item.first.find('|') != std::string::npos; });
    fuzz::check(written == totals, "every item of the corpus with its total");
    std::string memo = "N = ";
    append_whole(memo, n);
    memo += "\r\nV = ";
    append_whole(memo, static_cast<long long>(written.size()));
    memo += "\r\n";
    fuzz::check(fuzz::file_bytes(folder / "MEMO.txt") == memo, "N and V of the lexicon");
    fuzz::check(fuzz::lines_of(fuzz::file_bytes(folder / "CONTROLE.txt")).size() == first_lines,
                "a control line for each index line of the first entry");
    return 0;
}
