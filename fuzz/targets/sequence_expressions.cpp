// The searches of a typed expression in the plain texts of a corpus: "Quantifier occurrences
// expression" (by the year in the entry's name) and Recherche type "un autre X" (the words that follow
// it). The first byte gives the number of words to the right (1 to 15, bits 0-3) and the case answer
// (bit 4: "NON", the lower-cased texts); then come, cut at NUL bytes, the key, the entry name, its
// TEXTE_NU file and its TEXTE_MIN file.
//
// Promised: the year of an entry is read from its third "_" piece from the end, or its name is refused;
// the occurrences of the key, folded as a typed word, are counted without overlap; a context is words of
// small letters and hyphens, joined by single blanks or an apostrophe and a blank (two when the text has
// a blank after the apostrophe, as in "l' homme"), that follows an occurrence of the key in one text
// block; the contexts are counted once per occurrence at most and written in bucket order.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "statistics/collections/sequence_expressions.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/ligatures.h"
#include "toolkit/list_choice.h"
#include "toolkit/string_split.h"

#include <set>

using namespace vd;
namespace fs = std::filesystem;

namespace {

// The small letters of the one range the text rules use (š and ž among them), hyphens, apostrophes, blanks.
bool context_character(unsigned char c) { return in_small_range(c) || c == '-' || c == '\'' || c == ' '; }

// The context as it stood in the text: an apostrophe is written followed by a blank.
std::string as_in_text(std::string_view context) {
    std::string out;
    for (std::size_t i = 0; i < context.size(); ++i) {
        out += context[i];
        if (context[i] == '\'' && i + 1 < context.size() && context[i + 1] == ' ') ++i;
    }
    return out;
}

// Whether `context` follows an occurrence of `key` in `block`, after blanks.
bool follows_key(std::string_view block, std::string_view key, std::string_view context) {
    for (std::size_t at = block.find(key); at != std::string_view::npos; at = block.find(key, at + 1)) {
        std::size_t start = at + key.size();
        while (start < block.size() && block[start] == ' ') ++start;
        if (block.substr(start).starts_with(context)) return true;
    }
    return false;
}

void right_contexts(const FileSystem& files, const fs::path& corpus, const std::string& entry, std::string_view key,
                    bool minuscules, std::int32_t n, std::string_view texte_nu) {
    const std::string out = right_contexts_text(files, corpus.string(), {entry}, key, minuscules, n);
    // The blocks as the search reads them.
    StringSplit pieces;
    DECOUPER_CHAINE(texte_nu, "<---------->", pieces);
    std::vector<std::string> blocks;
    std::int64_t occurrences = 0;
    for (std::size_t b = 1; b < pieces.size(); ++b) {
        std::string block(pieces[b]);
        if (minuscules) MINUSCULISER(block);
        occurrences += count_occurrences(block, key);
        blocks.push_back(std::move(block));
    }
    std::set<std::string_view> seen;
    std::int64_t counted = 0;
    std::pair<std::int32_t, std::int32_t> previous{0, 0};
    for (const std::string_view line : fuzz::lines_of(out)) {
        const std::size_t tab = line.find('\t');
        fuzz::check(tab != std::string_view::npos, "a line is a context, TAB, its count");
        const std::string_view context = line.substr(0, tab);
        const auto count = parse_whole(line.substr(tab + 1));
        fuzz::check(count && *count >= 1, "a context is counted");
        counted += *count;
        fuzz::check(seen.insert(context).second, "a context is written once");
        fuzz::check(!context.empty() && context.front() != ' ' && context.back() != ' ',
                    "a context begins and ends with a word");
        // An apostrophe is written with a blank after it, so one that the text follows with a blank
        // ("l' homme") stands before two; two blanks stand nowhere else.
        for (std::size_t at = context.find("  "); at != std::string_view::npos; at = context.find("  ", at + 1))
            fuzz::check(at > 0 && context[at - 1] == '\'' && context.substr(at, 3) != "   ",
                        "the words of a context are joined by single blanks, or an apostrophe and its blank");
        for (const char c : context) fuzz::check(context_character(static_cast<unsigned char>(c)), "a context is made of words");
        const std::string text = as_in_text(context);
        bool found = false;
        for (const std::string& block : blocks) found = found || follows_key(block, key, text);
        fuzz::check(found, "a context follows an occurrence of the key in a block");
        const std::pair<std::int32_t, std::int32_t> bucket{
            static_cast<std::int32_t>(std::min<std::size_t>(context.size(), 15)) / n,
            CLE_INITIALE_LONGUEUR(context).classe_lettre};
        fuzz::check(bucket.first >= 1 && bucket >= previous, "contexts come in bucket order");
        previous = bucket;
    }
    fuzz::check(counted <= occurrences, "an occurrence gives one context at most");
}

}  // namespace

VD_FUZZ_ENTRY(sequence_expressions) {
    static fuzz::ScratchFolder scratch("expressions");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    const auto n = static_cast<std::int32_t>(1 + (choice & 15) % 15);
    const bool minuscules = choice & 16;
    const std::string_view key = fuzz::next_piece(input);
    const std::string_view name = fuzz::next_piece(input);
    const std::string_view texte_nu = fuzz::next_piece(input);
    const std::string_view texte_min = fuzz::next_piece(input);

    std::string entry = "X_2001_01_01";
    StringSplit pieces;
    DECOUPER_CHAINE(name, "_", pieces);
    if (const std::optional<long long> year = year_of_entry(name)) {
        fuzz::check(pieces.size() >= 3 && parse_whole(pieces[pieces.size() - 3]) == year,
                    "the year is the third piece from the end");
        std::vector<std::string> names{std::string(name)};
        if (!check_list_names(names)) entry = std::string(name);
    } else {
        fuzz::check(pieces.size() < 3 || !parse_whole(pieces[pieces.size() - 3]), "a name refused gives no year");
        fuzz::check(entry_without_year_message(name).find(name) != std::string::npos, "a name refused is named");
    }
    // The commands refuse an empty key before they read anything.
    if (key.empty()) return 0;

    const fs::path corpus = fuzz::fresh_folder(scratch, "corpus");
    fs::create_directories(corpus / "SORVEN_TT" / "TEXTE_NU");
    fs::create_directories(corpus / "SORVEN_TT" / "TEXTE_MIN");
    // Written through the files layer, which names them as the reader looks for them (a byte above
    // 127 takes two in the name on disk); a name that the disk cannot hold takes the plain one.
    const auto write_texts = [&] {
        files.write_file(corpus.string() + "/SORVEN_TT/TEXTE_NU/" + entry + ".txt", texte_nu);
        files.write_file(corpus.string() + "/SORVEN_TT/TEXTE_MIN/" + entry + ".txt", texte_min);
    };
    try {
        write_texts();
    } catch (const Failure&) {
        entry = "X_2001_01_01";
        write_texts();
    }

    const std::map<long long, std::int64_t> counts = occurrences_by_year(files, corpus.string(), {entry}, key, minuscules);
    // The lower-cased texts are read folded, so that a capital an earlier build left in them is found too.
    std::string searched(minuscules ? texte_min : texte_nu);
    if (minuscules) fold_capitals(searched);
    // Both searches compare the key as the user's typed words are compared: "Un Autre" finds "un autre"
    // in the lower-cased texts.
    const std::string folded = fold_typed_word(key, minuscules);
    fuzz::check(counts.size() == 1 && counts.begin()->first == *year_of_entry(entry), "the entry counts in its year");
    const std::int64_t found = counts.begin()->second;
    fuzz::check(found >= 0 && static_cast<std::size_t>(found) * folded.size() <= searched.size(),
                "occurrences do not overlap");
    fuzz::check((found > 0) == (searched.find(folded) != std::string_view::npos), "a key found is counted");

    right_contexts(files, corpus, entry, folded, minuscules, n, texte_nu);
    return 0;
}
