/*
 * Words the lines that tell the user which years a table's range left out. years_left_out_note
 * joins the two other functions' lines, and `none_in` changes both the heading and the number of
 * lines.
 */
#include "toolkit/table_years.h"

#include "platform/numbers.h"
#include "platform/text.h"

namespace vd {

std::string no_entry_in_years(TableYears years, std::string_view consequence) {
    std::string line("Aucune entrée n'a d'année de "_w);
    append_whole(line, years.first);
    line += " à "_w;
    append_whole(line, years.last);
    line += consequence;
    return line;
}

std::string years_left_out_line(TableYears years, std::string_view verdict, const YearsLeftOut& left_out,
                                bool none_in) {
    if (left_out.empty()) return {};
    std::string line;
    // With no entry in the range, the heading names neither range nor verdict and simply
    // introduces the years that the entries do have.
    if (none_in) {
        line = "Années des entrées : "_w;
    } else {
        line = "Années hors de "_w;
        append_whole(line, years.first);
        line += '-';
        append_whole(line, years.last);
        line += ", ";
        line += verdict;
        line += " : ";
    }
    bool first = true;
    for (const auto& [year, held] : left_out) {
        if (!first) line += ", ";
        first = false;
        append_whole(line, year);
        line += " (";
        line += held;
        line += ')';
    }
    return line;
}

std::string years_left_out_note(TableYears years, std::string_view consequence, std::string_view verdict,
                                const YearsLeftOut& left_out, bool none_in) {
    std::string note;
    if (left_out.empty()) return note;
    // Each line is preceded by its break, so the note can be appended directly to a text, and an
    // empty note adds nothing.
    if (none_in) note += "\r\n" + no_entry_in_years(years, consequence);
    note += "\r\n" + years_left_out_line(years, verdict, left_out, none_in);
    return note;
}

}  // namespace vd
