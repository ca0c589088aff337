// The lexicons (item TAB frequency) and lexicon memos ("N = " count) that the statistics window reads
// back. The first byte chooses the reader (its low three bits, modulo 5) and, for the specificities, which
// lexicon is partial (bits 4 and 5: N from its memo); a second byte sets the Zipf threshold. Then come,
// cut at NUL bytes, a lexicon, a second text (a memo, a partial lexicon, a filter string) and, for the
// specificities, the specific lexicon and its memo.
//   0 "Spécificités": reference lexicon, its memo, the specific lexicon, its memo;
//   1 "Zipf": the spectrum of a lexicon;
//   2 "additionner_lexiques": two partial lexicons PARTIELS/a.txt and b.txt, each read as a file from the
//     user (its set decided whole, a leading byte-order mark dropped);
//   3 "Tri noms propres": a case-sensitive lexicon;
//   4 "Filtrage du lexique par chaîne": a lexicon and the string.
//
// Promised: a malformed line or memo fails naming its file (a line without TAB with "ligne sans
// tabulation" and its number); a specificity line is a word of both
// lexicons, its frequency as read, and a finite expected count above 0 and deviation; the spectrum has
// a line per frequency below the threshold; a sum holds each item of positive total once, with that
// total, sorted as every lexicon; a proper noun is a capitalised item whose small-initial form does
// not come before it in the lexicon's text; a filtered line holds the string in its item.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "statistics/analyses/lexicon_reading.h"
#include "statistics/analyses/specificities.h"
#include "statistics/analyses/zipf.h"
#include "statistics/collections/lexicon_sums.h"
#include "statistics/collections/proper_nouns.h"
#include "statistics/collections/sorted_lexicon.h"
#include "statistics/collections/table_extraction.h"
#include "toolkit/case_rules.h"
#include "toolkit/utf8_conversion.h"

#include <map>
#include <set>

using namespace vd;
namespace fs = std::filesystem;

namespace {

std::vector<LexiconLine> lines_or_nothing(std::string_view text, std::string_view file) {
    try {
        return lexicon_lines(text, file);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        // A missing TAB is a lexicon line's only fault, with the one message of the TAB-line reader.
        fuzz::check(f.what_failed() == "ligne sans tabulation", "a line without TAB is the fault");
        fuzz::check(fuzz::failed_line(f, text).find('\t') == std::string_view::npos, "the line named holds no TAB");
        return {};
    }
}

void specificities(std::string_view reference_text, std::string_view reference_memo, std::string_view specific_text,
                   std::string_view specific_memo, bool reference_partial, bool specific_partial) {
    std::string out;
    try {
        const ReferenceLexicon reference = load_reference_lexicon(reference_text, "reference.txt");
        const std::int64_t n_ref = reference_partial ? memo_count(reference_memo, "MEMO_ref.txt") : reference.nb_occurrences;
        if (n_ref == 0) return;  // refused by the command
        double n = static_cast<double>(specific_lexicon_total(specific_text, "specifique.txt"));
        if (specific_partial) n = static_cast<double>(memo_count(specific_memo, "MEMO_spec.txt"));
        out = SPECIFICITES(reference, n_ref, specific_text, "specifique.txt", n);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return;
    }
    std::set<std::string_view> reference_items;
    for (const LexiconLine& line : lexicon_lines(reference_text, "reference.txt")) reference_items.insert(line.item);
    const std::vector<LexiconLine> specific = lexicon_lines(specific_text, "specifique.txt");
    std::size_t next = 0;  // the lines come in the specific lexicon's order
    for (const std::string_view line : fuzz::lines_of(out)) {
        const std::vector<std::string_view> fields = fuzz::fields_of(line);
        fuzz::check(fields.size() >= 4, "a specificity line: word, f, E, z");
        const std::string_view z = fields[fields.size() - 1];
        const std::string_view e = fields[fields.size() - 2];
        fuzz::check(fuzz::written_number(e) && *parse_number(e) > 0, "E is a number above 0");
        fuzz::check(fuzz::written_number(z), "z is a number");
        while (next < specific.size() && !line.starts_with(std::string(specific[next].item) + "\t" +
                                                           std::string(specific[next].frequency) + "\t"))
            ++next;
        fuzz::check(next < specific.size(), "a specificity line is a line of the specific lexicon, in its order");
        fuzz::check(reference_items.contains(specific[next].item), "a specific word is found in the reference");
        fuzz::check(lexicon_frequency(specific[next], "specifique.txt") > 5, "only frequencies above 5");
        ++next;
    }
}

void zipf(std::string_view lexique, std::int32_t seuil) {
    std::string out;
    try {
        out = ZIPF(lexique, "lexique.txt", seuil);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return;
    }
    const std::vector<std::string_view> lines = fuzz::lines_of(out);
    fuzz::check(lines.size() == static_cast<std::size_t>(seuil), "a spectrum line per frequency below the threshold");
    long long items = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<std::string_view> fields = fuzz::fields_of(lines[k]);
        fuzz::check(fields.size() == 2 && parse_whole(fields[0]) == seuil - static_cast<long long>(k),
                    "frequencies from the threshold down to 1");
        const auto count = parse_whole(fields[1]);
        fuzz::check(count && *count >= 0, "a count of items");
        items += *count;
    }
    fuzz::check(static_cast<std::size_t>(items) <= lexicon_lines(lexique, "lexique.txt").size(), "an item counts once");
}

void sums(const fs::path& folder, std::string_view a, std::string_view b) {
    static const FileSystem files{DriveTable{}};
    fuzz::put_file(folder / "a.txt", a);
    fuzz::put_file(folder / "b.txt", b);
    LexiconSum sum;
    try {
        sum = sum_lexicons(files, folder.string(), {"a", "b"});
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return;
    }
    // Each partial lexicon is the user's, read as every file from the user: "cœur" in UTF-8 and in
    // Windows-1252 is one item.
    std::string read_a, read_b;
    read_as_windows_1252(a, read_a);
    read_as_windows_1252(b, read_b);
    std::map<std::string_view, long long> totals;
    long long n = 0;
    for (const std::string_view text : {std::string_view(read_a), std::string_view(read_b)})
        for (const LexiconLine& line : lexicon_lines(text, "partiel.txt")) {
            const long long f = lexicon_frequency(line, "partiel.txt");
            totals[line.item] += f;
            n += f;
        }
    fuzz::check(sum.nb_occurrences == n, "N adds every frequency read");
    std::size_t positive = 0;
    for (const auto& [item, total] : totals) positive += total > 0 && !item.empty() ? 1 : 0;
    const std::vector<std::string_view> lines = fuzz::lines_of(sum.texte);
    fuzz::check(lines.size() == positive, "a line per item of positive total");
    std::optional<long long> previous;
    for (const std::string_view line : lines) {
        const std::size_t tab = line.rfind('\t');
        const auto total = parse_whole(line.substr(tab + 1));
        const auto at = totals.find(line.substr(0, tab));
        fuzz::check(tab != std::string_view::npos && total && at != totals.end() && at->second == *total,
                    "an item comes with its total");
        totals.erase(at);
        const long long key = std::min<long long>(*total, corpus_lexicon_top);
        fuzz::check(!previous || key <= *previous, "a sum is sorted by decreasing frequency");
        previous = key;
    }
}

void proper_nouns(std::string_view lexique) {
    std::string out;
    try {
        out = select_proper_nouns(lexique, "lexique.txt");
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return;
    }
    const std::vector<std::string_view> written = fuzz::lines_of(out);
    std::size_t next = 0;
    for (const LexiconLine& line : lexicon_lines(lexique, "lexique.txt")) {
        if (ANALYSER_CASSE(line.item) != 1) continue;
        std::string lowered(line.item);
        const auto initial = static_cast<unsigned char>(lowered[0]);
        lowered[0] = static_cast<char>(initial == 140 ? 156 : initial + 32);
        const std::size_t lower_at = lexique.find(lowered);
        const bool proper = lower_at == std::string_view::npos || lower_at >= lexique.find(line.item);
        if (!proper) continue;
        fuzz::check(next < written.size(), "every proper noun is written");
        const std::vector<std::string_view> fields = fuzz::fields_of(written[next]);
        fuzz::check(fields.size() == 3 && fields[0] == line.item && fields[1] == line.frequency &&
                        parse_whole(fields[2]) == static_cast<long long>(line.item.size()),
                    "a proper noun: item, frequency as written, length");
        ++next;
    }
    fuzz::check(next == written.size(), "only proper nouns are written");
}

void filter(std::string_view lexique, std::string_view chaine, FilterPosition position) {
    const std::string out = filter_lexicon_lines(lexique, chaine, position);
    std::set<std::string_view> lines;
    for (const std::string_view line : fuzz::lines_of(lexique)) lines.insert(line);
    for (const std::string_view line : fuzz::lines_of(out)) {
        fuzz::check(lines.contains(line), "a filtered line is a line of the lexicon");
        const std::string_view item = line.substr(0, line.find('\t'));
        fuzz::check(position == FilterPosition::start ? item.starts_with(chaine)
                    : position == FilterPosition::end ? item.ends_with(chaine)
                                                      : item.find(chaine) != std::string_view::npos,
                    "a filtered item holds the string where asked");
    }
}

}  // namespace

VD_FUZZ_ENTRY(lexicon_files) {
    static fuzz::ScratchFolder scratch("lexicons");
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    const auto seuil = static_cast<std::int32_t>(1 + fuzz::take_byte(input) * 39);
    const std::string_view first = fuzz::next_piece(input);
    const std::string_view second = fuzz::next_piece(input);
    const std::string_view third = fuzz::next_piece(input);
    const std::string_view fourth = fuzz::next_piece(input);
    lines_or_nothing(first, "lexique.txt");
    switch ((choice & 7) % 5) {
        case 0: specificities(first, second, third, fourth, choice & 16, choice & 32); break;
        case 1: zipf(first, seuil); break;
        case 2: sums(fuzz::fresh_folder(scratch, "PARTIELS"), first, second); break;
        case 3: proper_nouns(first); break;
        default: filter(first, second, static_cast<FilterPosition>((choice >> 4) % 3)); break;
    }
    return 0;
}
