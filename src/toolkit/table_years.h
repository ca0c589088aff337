#pragma once
// Tables whose years are fixed ("Structure" 1993 to 2013, "Structure synopsis" 1994 to 2013, "longueur de
// partitions" 1981 to 2015): their boxes name what the entries of the other years hold, which no line or
// column of the table shows, in one wording for every such table.

#include <map>
#include <string>
#include <string_view>

namespace vd {

// The years a table shows, from `first` to `last`.
struct TableYears {
    long long first = 0;
    long long last = 0;
    bool holds(long long year) const { return year >= first && year <= last; }
};

// Each year outside a table with what its entries hold, in the table's own units, as the box shows it
// ("3 articles, 1280 mots").
using YearsLeftOut = std::map<long long, std::string>;

// "Aucune entrée n'a d'année de 1981 à 2015", then `consequence` (" : rien n'a été écrit.").
std::string no_entry_in_years(TableYears years, std::string_view consequence);

// The line naming the years left out with what they hold, or an empty text when there is none. When no
// entry lies in the table's years (`none_in`), a line "Années des entrées : 2016 (…)" that follows
// no_entry_in_years; otherwise "Années hors de 1981-2015, <verdict> : 1975 (…), 2016 (…)".
std::string years_left_out_line(TableYears years, std::string_view verdict, const YearsLeftOut& left_out,
                                bool none_in);

// The lines a box adds after what it says, each after a line end: when no entry lies in the table's years
// (`none_in`), no_entry_in_years(years, consequence) first; then years_left_out_line. Nothing when no year
// is left out.
std::string years_left_out_note(TableYears years, std::string_view consequence, std::string_view verdict,
                                const YearsLeftOut& left_out, bool none_in);

}  // namespace vd
