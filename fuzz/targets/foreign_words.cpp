// "Intégration mots étrangers": the input, cut at NUL bytes, is the contribution file (lines "NN_word",
// NN the language) then the texts of the first foreign-word lists (L_NN.txt in the order of foreign_index),
// the others empty.
//
// Promised: a line of fewer than four characters or whose language is not 01 to 11 fails naming the
// contribution file and the line, before any list is given; otherwise there are the 165 lists, each holding
// its earlier lines first, each ended by CR LF, then the words added to it, as many in all as the
// integrations counted, and every word of the file is in the list of its length class (15 for longer
// words) and language.

#include "dictionaries/filtering.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/formats/foreign_word_files.h"

#include <algorithm>

using namespace vd;

namespace {

constexpr std::string_view contributions_path = "APPORTS_ETRANGERS.txt";

bool digit(char c) { return c >= '0' && c <= '9'; }

// Whether the line must be refused.
// Blanks typed around a line are no part of it: a line of blanks is an empty line.
bool refused(std::string_view typed) {
    const std::string_view line = trim_typed_blanks(typed);
    if (line.empty()) return false;
    if (line.size() < 4 || !digit(line[0]) || !digit(line[1])) return true;
    const int language = (line[0] - '0') * 10 + (line[1] - '0');
    return language < 1 || language > nb_foreign_languages || trim_typed_blanks(line.substr(3)).empty();
}

}  // namespace

VD_FUZZ_ENTRY(foreign_words) {
    std::string_view input = fuzz::bytes_of(data, size);
    const std::string_view contributions = fuzz::next_piece(input);
    std::vector<std::string> lists(nb_foreign_lists);
    for (std::size_t i = 0; i < lists.size() && !input.empty(); ++i) lists[i] = fuzz::next_piece(input);
    const std::vector<std::string_view> lines = fuzz::lines_of(contributions);
    const bool must_fail = std::any_of(lines.begin(), lines.end(), refused);

    ForeignIntegration out;
    try {
        out = integrate_foreign_words(lists, contributions, contributions_path);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(f.file() == contributions_path, "a refused line names the contribution file");
        (void)fuzz::failed_line(f, contributions);
        return 0;
    }
    fuzz::check(!must_fail, "a line too short, of a language outside 01 to 11 or without a word is refused");
    fuzz::check(out.lists.size() == nb_foreign_lists, "every list is given");
    long long added = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::string earlier;
        for (const std::string_view line : fuzz::lines_of(lists[i])) {
            earlier += line;
            earlier += "\r\n";
        }
        fuzz::check(out.lists[i].starts_with(earlier) && (out.lists[i].empty() || out.lists[i].ends_with("\r\n")),
                    "a list keeps its earlier lines first, every line ended by CR LF");
        added += static_cast<long long>(fuzz::lines_of(std::string_view(out.lists[i]).substr(earlier.size())).size());
    }
    fuzz::check(added == out.integrations, "the integrations counted are the lines added");
    for (const std::string_view typed : lines) {
        const std::string_view line = trim_typed_blanks(typed);
        if (line.empty()) continue;
        const std::string_view word = line.substr(3);
        const int language = (line[0] - '0') * 10 + (line[1] - '0');
        // A word with blanks at its ends may be written without them.
        bool found = false;
        for (const std::string_view written : {word, trim_typed_blanks(word)}) {
            const auto length_class = std::min<std::int32_t>(static_cast<std::int32_t>(written.size()), 15);
            if (length_class < 1) continue;
            const std::vector<std::string_view> held = fuzz::lines_of(out.lists[foreign_index(length_class, language)]);
            // A word the list already held, blanks typed around it, counts as held.
            found = found || std::any_of(held.begin(), held.end(),
                                         [&](std::string_view h) { return trim_typed_blanks(h) == written; });
        }
        fuzz::check(found, "a word is in the list of its length class and language");
    }
    return 0;
}
