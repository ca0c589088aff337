/*
 * Formats yearly counts as text lines and words the refusal of a text name without a year.
 */
#include "toolkit/formats/year_counts.h"

#include "platform/numbers.h"
#include "platform/text.h"

namespace vd {

std::string occurrences_text(const YearCounts& counts) {
    std::string out;
    // The map runs in ascending year order, so the lines come out sorted. With 1899:4, 1950:2 and
    // 1960:0 only 1950 is written.
    for (const auto& [year, count] : counts) {
        if (year < 1900 || year > 2020 || count <= 0) continue;
        append_whole(out, year);
        out += '\t';
        append_whole(out, count);
        out += "\r\n";
    }
    return out;
}

std::string entry_without_year_message(std::string_view entry) {
    std::string message("Le nom du texte « "_w);
    message += entry;
    message += " » ne donne pas son année. Il faut un nom de la forme source_année_mois_jour, par exemple "_w;
    message += "JOURNAL_2001_03_15 (l'année en chiffres, avant les deux dernières parties). Rien n'a été écrit."_w;
    return message;
}

}  // namespace vd
