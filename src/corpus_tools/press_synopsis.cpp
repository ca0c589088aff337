/*
 * Builds the press tables of a corpus folder: issues counted by source and year, the first and
 * last year of each source, then a day-by-day check of which issues are present or missing; a
 * separate function writes a plain weekday calendar. The synopsis writes LIMITES.txt and the check
 * reads it back, so the check needs a synopsis run, or a LIMITES.txt of the same shape, before it.
 * Both take one listing of SORVEN_TT and look every issue up in it, and both build their tables in
 * memory and commit them as one set at the end.
 */
#include "corpus_tools/press_synopsis.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "corpus_tools/corpus_structure.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/count_texts.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/table_years.h"
#include "toolkit/formats/resource_paths.h"

namespace vd {

namespace {

// Weekday names by day count modulo 7, from Sunday.
constexpr std::array<std::string_view, 7> weekday_names = {"dimanche", "lundi", "mardi", "mercredi",
                                                            "jeudi", "vendredi", "samedi"};
// The columns of NUM_EXISTANTS_JOURS.txt, from Monday.
constexpr std::array<std::string_view, 7> weekday_columns = {"lundi", "mardi", "mercredi", "jeudi",
                                                             "vendredi", "samedi", "dimanche"};
constexpr std::array<std::string_view, 7> short_weekday_names = {"dim", "lun", "mar", "mer", "jeu", "ven", "sam"};

// Days before each month in a common year; weekday_number makes the leap year correction itself.
constexpr std::array<std::int64_t, 12> days_before_month = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Days of month `m` in the calendars of the synopsis and of the calendar file: February has 29 in
// every year of the synopsis, and in the years divisible by 4 of the calendar file.
constexpr int days_in_month(int m, bool february_29) {
    if (m == 2) return february_29 ? 29 : 28;
    return (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31;
}

// The day count modulo 7 (0 for Sunday) of a date after 1800.
int weekday_number(std::int64_t jour, std::int64_t mois, std::int64_t annee) {
    // Days are counted from 1800, and the + 1 below aligns the count with Sunday as 0. For 7 March
    // 1995: y = 195, 365 * 195 + 48 = 71223, then + 59 + 7 + 1 = 71290, which leaves 2 modulo 7,
    // "mardi".
    const std::int64_t y = annee - 1800;
    const bool leap = y % 4 == 0 && annee != 1900;
    std::int64_t n = 365 * y + y / 4;
    // y / 4 already counts the leap day of the year itself, which January and February have not
    // reached yet. 29 February 1996 gives 71540 + 49 - 1 + 31 + 29 + 1 = 71649, which leaves 4,
    // "jeudi"; without the step back it would fall on Friday.
    if (leap && (mois == 1 || mois == 2)) --n;
    // The month indexes the table unchecked, so callers must pass 1 to 12.
    n += days_before_month[static_cast<std::size_t>(mois - 1)] + jour + 1;
    // The remainder of a negative number is negative in C++, and the day is not checked by
    // JOUR_DE_LA_SEMAINE: adding 7 keeps the result a valid index of the name tables.
    return static_cast<int>(((n % 7) + 7) % 7);
}

// Pads to two digits, 7 giving "07"; the value must lie between 0 and 99, since the tens are
// written as a single character.
void append_two_digits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

// The issue name of a title and a day: Le_Monde_1995_03_07.
void issue_name(std::string& out, std::string_view title, std::int64_t year, int month, int day) {
    // assign replaces the earlier content, so a caller can pass the same buffer for each day of a
    // long loop.
    out.assign(title);
    out += '_';
    append_whole(out, year);
    out += '_';
    append_two_digits(out, month);
    out += '_';
    append_two_digits(out, day);
}

// The tagged texts of a corpus by folded file name, with their sizes; empty when SORVEN_TT is missing.
class TaggedTexts {
public:
    // The folder is listed once and later look-ups go to the map, so sizes are those of this
    // moment. When two file names differ only by case, the first one listed is kept.
    TaggedTexts(const FileSystem& files, std::string_view corpus) {
        const std::string folder = std::string(corpus) + "/SORVEN_TT";
        if (!files.folder_exists(folder)) return;
        for (const FolderEntry& e : files.list(folder))
            if (!e.is_folder) sizes_.try_emplace(folded(e.name, ""), e.size);
    }

    // The size of <name>.txt, or nothing when there is no such file.
    std::optional<std::uintmax_t> size(std::string_view name) {
        const auto it = sizes_.find(folded(name, ".txt"));
        if (it == sizes_.end()) return std::nullopt;
        return it->second;
    }

    // The issues of the six titles whose names carry a year outside the calendar, a date in the shape
    // the calendar gives them (title_yyyy_mm_dd, a day of its month, February of 29), counted by year.
    std::map<std::int64_t, std::int64_t> title_years_outside() {
        std::map<std::int64_t, std::int64_t> years;
        for (const std::string_view title : synopsis_titles) {
            const std::string prefix = folded(title, "_");
            for (const auto& [key, size] : sizes_) {
                if (!key.starts_with(prefix)) continue;
                const std::string_view date = std::string_view(key).substr(prefix.size());
                // After the prefix there must remain exactly 14 characters, "yyyy_mm_dd" and
                // ".txt". The length is tested first because the indexes that follow depend on it.
                // It also turns away a longer title that opens with this one: "Sup_1995_03_07.txt"
                // has 18 characters.
                if (date.size() != 14 || !date.ends_with(".txt") || date[4] != '_' || date[7] != '_') continue;
                bool digits = true;
                for (std::size_t i = 0; i < 10; ++i) digits = digits && (i == 4 || i == 7 || is_digit(date[i]));
                if (!digits) continue;
                // The three optionals are read without a test because the loop above has admitted
                // digits only.
                const long long year = *parse_whole(date.substr(0, 4));
                const long long month = *parse_whole(date.substr(5, 2));
                const long long day = *parse_whole(date.substr(8, 2));
                if (month < 1 || month > 12 || day < 1 || day > days_in_month(static_cast<int>(month), true)) continue;
                if (year < first_synopsis_year || year > last_synopsis_year) ++years[year];
            }
        }
        return years;
    }

private:
    // `name` and `extension` without regard to case, in the buffer of the last look-up.
    const std::string& folded(std::string_view name, std::string_view extension) {
        // The returned reference is to key_, so the next call overwrites it: a result needed
        // longer has to be copied, as title_years_outside does with its prefix. The extension is
        // appended as given, without folding.
        key_.clear();
        for (char c : name) key_ += fold_name_case(c);
        key_ += extension;
        return key_;
    }

    std::unordered_map<std::string, std::uintmax_t> sizes_;
    std::string key_;
};

// The issues of each year, as the boxes name them ("12 numéros").
YearsLeftOut issues_held(const std::map<std::int64_t, std::int64_t>& years) {
    YearsLeftOut held;
    for (const auto& [year, issues] : years) held.emplace(year, count_text(issues, "numéro"_w, "numéros"_w));
    return held;
}

// The folder is required, not created. Both writers call this first, so a corpus without STRUCTURE
// fails before anything is read or written.
std::string structure_folder(const FileSystem& files, std::string_view corpus) {
    std::string folder = std::string(corpus) + "/STRUCTURE";
    if (!files.folder_exists(folder)) throw Failure("dossier absent", folder);
    return folder;
}

// Limits left at 0 and 0 contain no year of the calendar, so no issue of the title is reported
// missing. `found` tells a title without a line from one whose line says 0 and 0.
struct TitleLimits {
    std::int64_t first = 0;
    std::int64_t last = 0;
    bool found = false;  // a line of LIMITES.txt names the title
};

// The limits of each title from LIMITES.txt: the first line whose first field is the title.
std::array<TitleLimits, synopsis_titles.size()> read_limits(const FileSystem& files, const std::string& path) {
    std::array<TitleLimits, synopsis_titles.size()> limits{};
    const std::vector<std::string> lines = files.read_lines(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t tab1 = line.find('\t');
        const std::string_view source = line.substr(0, tab1);
        for (std::size_t t = 0; t < synopsis_titles.size(); ++t) {
            // Lines are matched by name, so their order in the file is free; a line naming no
            // title is skipped, and so is a second line for the same title, even a malformed one.
            if (limits[t].found || source != synopsis_titles[t]) continue;
            const std::string_view rest = tab1 == std::string_view::npos ? std::string_view{} : line.substr(tab1 + 1);
            const std::size_t tab2 = rest.find('\t');
            const std::string_view last_field =
                tab2 == std::string_view::npos ? std::string_view{} : rest.substr(tab2 + 1);
            // The second and third fields are the years and later fields are ignored: "T", "1950",
            // "1995", "x" separated by tabs gives 1950 to 1995. Failure carries the line number
            // counted from 1.
            const std::optional<long long> first = parse_whole(rest.substr(0, tab2));
            const std::optional<long long> last = parse_whole(last_field.substr(0, last_field.find('\t')));
            if (!first || !last) throw Failure(std::string("limites non entières"_w), path, static_cast<long>(i + 1));
            limits[t] = {*first, *last, true};
        }
    }
    return limits;
}

}  // namespace

std::string_view JOUR_DE_LA_SEMAINE(std::int64_t jour_date, std::int64_t mois_date, std::int64_t annee_date) {
    // The year and month are checked because weekday_number relies on them; the day is not, so 32
    // January gets the weekday of 1 February.
    if (annee_date <= 1800 || mois_date < 1 || mois_date > 12) return {};
    return weekday_names[static_cast<std::size_t>(weekday_number(jour_date, mois_date, annee_date))];
}

SynopsisLeftOut write_press_synopsis(const FileSystem& files, const ListMembers& list) {
    const std::string folder = structure_folder(files, list.dossier_liste);
    const std::vector<PressName> names = read_press_names(list);
    TaggedTexts texts(files, list.dossier_liste);

    // first and last stay 0 until the table loop meets a year with issues, so 0 means that the
    // calendar holds none.
    struct Source {
        std::string_view name;
        std::map<std::int64_t, std::int64_t> issues;
        std::int64_t first = 0;
        std::int64_t last = 0;
    };
    std::vector<Source> sources;
    std::unordered_map<std::string_view, std::size_t> numbers;
    SynopsisLeftOut left_out;
    // names[i] and tab_liste[i] must describe the same list entry. An entry without a tagged text
    // counts nowhere, not even among the years left out.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!texts.size(list.tab_liste[i])) continue;
        // Sources are numbered in order of first appearance. The map holds positions rather than
        // pointers, because push_back may move the elements.
        const auto [it, added] = numbers.try_emplace(names[i].source, sources.size());
        if (added) sources.push_back({names[i].source, {}, 0, 0});
        ++sources[it->second].issues[names[i].year];
        if (names[i].year < first_synopsis_year || names[i].year > last_synopsis_year) ++left_out.years[names[i].year];
        else left_out.some_in_range = true;
    }

    std::string synopsis;
    for (const Source& s : sources) {
        synopsis += '\t';
        synopsis += s.name;
    }
    synopsis += crlf;
    for (std::int64_t year = first_synopsis_year; year <= last_synopsis_year; ++year) {
        append_whole(synopsis, year);
        // Filling the row also sets the limits, so this loop has to run before LIMITES.txt is
        // built. As years ascend, the first non-zero count fixes `first` and each later one moves
        // `last`; counts of 3, 0 and 5 over 1950 to 1952 give 1950 and 1952, the gap being
        // ignored.
        for (Source& s : sources) {
            const auto it = s.issues.find(year);
            const std::int64_t count = it == s.issues.end() ? 0 : it->second;
            synopsis += '\t';
            append_whole(synopsis, count);
            if (count > 0) {
                if (s.first == 0) s.first = year;
                s.last = year;
            }
        }
        synopsis += crlf;
    }

    std::string limits;
    // The file has one line per place in synopsis_titles: with fewer sources the rest are an empty
    // name with 0 and 0, and sources beyond that number have a column in SYNOPSIS.txt but no line
    // here.
    for (std::size_t k = 0; k < synopsis_titles.size(); ++k) {
        const Source none{};
        const Source& s = k < sources.size() ? sources[k] : none;
        limits += s.name;
        limits += '\t';
        append_whole(limits, s.first);
        limits += '\t';
        append_whole(limits, s.last);
        limits += crlf;
    }

    // The limits describe the synopsis beside them: a full disk leaves both as they were, or both new.
    FileSetCommit set(files, folder);
    set.stage(folder + "/SYNOPSIS.txt", synopsis);
    set.stage(folder + "/LIMITES.txt", limits);
    set.commit();

    // These are the sources without a line in LIMITES.txt, reported to the caller.
    for (std::size_t k = synopsis_titles.size(); k < sources.size(); ++k) left_out.sources.emplace_back(sources[k].name);
    return left_out;
}

std::string synopsis_years_note(const SynopsisLeftOut& left_out) {
    return years_left_out_note({first_synopsis_year, last_synopsis_year},
                               " : SYNOPSIS.txt ne porte que des zéros, LIMITES.txt que des années 0."_w,
                               "absentes de SYNOPSIS.txt et LIMITES.txt", issues_held(left_out.years), !left_out.some_in_range);
}

std::string issue_check_years_note(const std::map<std::int64_t, std::int64_t>& years) {
    return years_left_out_note({first_synopsis_year, last_synopsis_year}, {}, "non vérifiées"_w, issues_held(years), false);
}

IssueCheckLeftOut check_press_issues(const FileSystem& files, std::string_view corpus) {
    const std::string folder = structure_folder(files, corpus);
    // Read before the long loop, so unusable limits stop the check while its three tables are
    // still as they were.
    const auto limits = read_limits(files, folder + "/LIMITES.txt");
    TaggedTexts texts(files, corpus);

    std::string lengths;  // VERIF_LONGUEURS.txt
    std::string missing;  // NUM_MANQUANTS.txt
    std::array<std::array<std::int64_t, 7>, synopsis_titles.size()> by_weekday{};
    std::string name;
    for (std::size_t t = 0; t < synopsis_titles.size(); ++t) {
        for (std::int64_t year = first_synopsis_year; year <= last_synopsis_year; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= days_in_month(month, true); ++day) {
                    issue_name(name, synopsis_titles[t], year, month, day);
                    const int weekday = weekday_number(day, month, year);
                    const std::string_view weekday_name = weekday_names[static_cast<std::size_t>(weekday)];
                    // A present issue is recorded whether or not it lies within the limits, which
                    // restrict only the missing ones. The look-up ignores case, and the name
                    // written is the calendar's spelling, not the file's.
                    if (const std::optional<std::uintmax_t> size = texts.size(name)) {
                        lengths += synopsis_titles[t];
                        lengths += '\t';
                        lengths += name;
                        lengths += '\t';
                        append_whole(lengths, static_cast<long long>(*size));
                        lengths += '\t';
                        lengths += weekday_name;
                        lengths += crlf;
                        // Turns a week counted from Sunday into the Monday-first columns: Tuesday
                        // 2 becomes 1, Sunday 0 becomes 6.
                        ++by_weekday[t][static_cast<std::size_t>((weekday + 6) % 7)];
                    } else if (limits[t].first <= year && year <= limits[t].last) {
                        missing += name;
                        missing += '\t';
                        missing += weekday_name;
                        missing += crlf;
                    }
                }
            }
        }
    }

    std::string weekdays;  // NUM_EXISTANTS_JOURS.txt
    for (std::string_view column : weekday_columns) {
        weekdays += '\t';
        weekdays += column;
    }
    weekdays += crlf;
    for (std::size_t t = 0; t < synopsis_titles.size(); ++t) {
        weekdays += synopsis_titles[t];
        for (std::int64_t count : by_weekday[t]) {
            weekdays += '\t';
            append_whole(weekdays, count);
        }
        weekdays += crlf;
    }

    FileSetCommit set(files, folder);
    set.stage(folder + "/VERIF_LONGUEURS.txt", lengths);
    set.stage(folder + "/NUM_MANQUANTS.txt", missing);
    set.stage(folder + "/NUM_EXISTANTS_JOURS.txt", weekdays);
    set.commit();

    IssueCheckLeftOut left_out;
    for (std::size_t t = 0; t < synopsis_titles.size(); ++t) {
        const auto& counts = by_weekday[t];
        // A title with neither a line nor any issue found is passed over; only one whose missing
        // issues could not be judged is reported.
        if (!limits[t].found && std::any_of(counts.begin(), counts.end(), [](std::int64_t n) { return n > 0; }))
            left_out.without_limits.push_back(synopsis_titles[t]);
    }
    left_out.years = texts.title_years_outside();
    return left_out;
}

std::string default_calendar_file() {
    return resource_file(resource_prefix("c"), resource_paths::utilities, "calend.txt");
}

void GENERER_CALENDRIER(const FileSystem& files, std::string_view fichier_calendrier) {
    constexpr int calendar_lines = 20000;
    std::string out;
    out.reserve(calendar_lines * 16);
    int year = 1961;
    int month = 1;
    int day = 1;
    // Weekdays follow from the line number alone because 1 January 1961 was a Sunday, the first of
    // short_weekday_names; another start date would need an offset. The last line, 19999, is
    // 2015_10_04 with 19999 % 7 = 0, "dim".
    for (int line = 0; line < calendar_lines; ++line) {
        append_whole(out, year);
        out += '_';
        append_two_digits(out, month);
        out += '_';
        append_two_digits(out, day);
        out += '\t';
        out += short_weekday_names[static_cast<std::size_t>(line % 7)];
        out += crlf;
        // Divisibility by 4 is enough for the years covered, 1961 to 2015, since 2000 was a leap
        // year. After 31 December the day becomes 32, then the month 13, and both return to 1 as
        // the year advances.
        if (++day > days_in_month(month, year % 4 == 0)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    files.write_file(fichier_calendrier, out);
}

}  // namespace vd
