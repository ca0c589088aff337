/*
 * Keeps the lexicon words of case class 1 whose small-letter form is absent from the lexicon or
 * comes later in it, and lists each with its frequency and length.
 */
#include "statistics/collections/proper_nouns.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "statistics/collections/substring_index.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

std::string select_proper_nouns(std::string_view lexique, std::string_view lexicon_file) {
    const SubstringIndex index(lexique);
    std::vector<std::string_view> lines;
    split_lines(lexique, lines);
    std::string lowered;
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TabPair fields = checked_tab_pair(lines[i], lexicon_file, static_cast<long>(i + 1));
        const std::string_view mot = fields.cle;
        if (ANALYSER_CASSE(mot) != 1) continue;
        lowered.assign(mot);
        lowered[0] = fold_capital(lowered[0]);
        // The tagged texts spell the capital ligature "OE" ("OEuvre"): its small form is "oeuvre".
        if (mot.size() > 2 && mot[0] == 'O' && mot[1] == 'E') lowered[1] = 'e';
        // With "paris" ahead of "Paris" the word is dropped; with it behind or missing, the word
        // is kept. mot was read from this same lexicon, so its own lookup finds a place.
        const auto lower_at = index.first(lowered);
        if (lower_at && *lower_at < *index.first(mot)) continue;
        out += mot;
        out += '\t';
        out += before_tab(fields.valeur);  // the frequency: a further TAB ends it
        out += '\t';
        // The length is in chars, so "OEuvre" gives 6.
        append_whole(out, static_cast<long long>(mot.size()));
        out += "\r\n";
    }
    return out;
}

}  // namespace vd
