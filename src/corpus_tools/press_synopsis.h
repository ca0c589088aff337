#pragma once
// How completely a tagged press corpus (one tagged text per source and day, SORVEN_TT/<source>_<yyyy>_
// <mm>_<dd>.txt) covers the calendar ("Structure synopsis"), in two phases over the folder STRUCTURE of
// a corpus, which must exist: the issues counted per source and year, then six fixed titles checked day
// by day from 1994 to 2013. Also the weekday of a date and the calendar file.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "members/window_members.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vd {

// The titles that phase 2 checks, in the order of its tables.
inline constexpr std::array<std::string_view, 6> synopsis_titles = {
    "Aujourd'hui_en_France", "L'Humanité"_w, "La_Croix", "Le_Figaro", "Le_Monde", "Libération"_w};

// The years of the synopsis and of the calendar of phase 2.
inline constexpr std::int64_t first_synopsis_year = 1994;
inline constexpr std::int64_t last_synopsis_year = 2013;

// What phase 1 leaves out of its two files.
struct SynopsisLeftOut {
    std::vector<std::string> sources;            // past the sixth, which LIMITES.txt leaves out, in order
    std::map<std::int64_t, std::int64_t> years;  // issues of each year outside 1994-2013
    bool some_in_range = false;                  // an issue lies in 1994-2013
};

// Phase 1: for each name of the list whose tagged text exists, its source and year (as "Structure"
// reads them); writes into CORPUS/STRUCTURE the table SYNOPSIS.txt (issues per year 1994 to 2013 and
// source) and LIMITES.txt (six lines: source, TAB, first year, TAB, last year with an issue in those
// years; 0 and 0 for none, an empty source past the last one). Returns what the two files leave out.
// Throws Failure before writing for a missing STRUCTURE folder or a name that is not a press name.
SynopsisLeftOut write_press_synopsis(const FileSystem& files, const ListMembers& list);

// The lines that the first box of "Structure synopsis" adds, each after a line end: the years that
// SYNOPSIS.txt and LIMITES.txt leave out, with their issues; nothing when every issue lies in them.
std::string synopsis_years_note(const SynopsisLeftOut& left_out);

// What phase 2 leaves out of its three files.
struct IssueCheckLeftOut {
    std::vector<std::string_view> without_limits;  // titles with issues but no line of LIMITES.txt
    std::map<std::int64_t, std::int64_t> years;    // the six titles' issues of each year outside 1994-2013
};

// The line that the second box adds after a line end for `years` (IssueCheckLeftOut::years); nothing
// when it is empty.
std::string issue_check_years_note(const std::map<std::int64_t, std::int64_t>& years);

// Phase 2 over the corpus folder `corpus`: reads STRUCTURE/LIMITES.txt (a title's limits are those of
// the line whose first field is that title; 0 and 0 without one), then for every title and every day
// of the calendar (February of 29 days in every year) writes VERIF_LONGUEURS.txt (existing issues,
// their size and weekday), NUM_MANQUANTS.txt (missing issues within the title's limits) and
// NUM_EXISTANTS_JOURS.txt (existing issues per title and weekday). Tagged texts are found in one
// listing of SORVEN_TT, names compared without regard to case. Returns the titles that have issues but
// no line of LIMITES.txt, whose missing issues are therefore not listed, and the issues of the six
// titles dated outside the calendar (a tagged text named title_yyyy_mm_dd, its year outside 1994-2013),
// which none of the three files lists.
IssueCheckLeftOut check_press_issues(const FileSystem& files, std::string_view corpus);

// The French name of the weekday ("lundi" ...) of a date after 1800, by day count from 1800: right for
// every date from 1900 to 2099; a day past the end of its month counts on into the next month. Empty
// for a year of 1800 or before, or a month outside 1 to 12.
std::string_view JOUR_DE_LA_SEMAINE(std::int64_t jour_date, std::int64_t mois_date, std::int64_t annee_date);

// Where the calendar file goes when the setting `fichier_calendrier` names no other file: calend.txt in
// the utilities folder of the resource folder on drive c.
std::string default_calendar_file();

// Writes `fichier_calendrier` anew: 20,000 lines from 1 January 1961, one a day without a gap,
// "yyyy_mm_dd", TAB and the three-letter weekday ("dim" on the first line); February has 29 days in
// the years divisible by 4. No command calls it.
void GENERER_CALENDRIER(const FileSystem& files, std::string_view fichier_calendrier);

}  // namespace vd
