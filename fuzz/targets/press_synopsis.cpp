// "Structure synopsis" over a scratch press corpus. The first byte: bit 0 clear, the input is
// STRUCTURE/LIMITES.txt, a NUL byte, then the names of the tagged texts that exist (one a line) and
// phase 2 runs; set, a second byte tells which names exist (name i when bit i modulo 8 is set), the rest
// is the list (one name a line, as the list dialog accepts it) and phase 1 runs, then phase 2 over what
// it wrote.
//
// Promised, phase 1: the list is refused naming its line, or SYNOPSIS.txt counts the issues of each
// source per year 1994 to 2013 (sources in the order of their first existing issue) and LIMITES.txt
// gives six lines of source, first and last year with an issue; the sources past the sixth, which it
// leaves out, are named, and so are the years outside 1994 to 2013 with their issues. Phase 2: limits that are not whole numbers fail naming LIMITES.txt and the line
// (never those phase 1 wrote); otherwise every existing issue of the six titles is listed once, every
// missing day within a title's limits is listed, the weekday table counts each title's issues, and the
// titles with issues but no line of limits are named, and so are the years outside the calendar of the
// six titles' issues dated in them.

#include <map>
#include <set>

#include "corpus_tools/corpus_structure.h"
#include "corpus_tools/press_synopsis.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "toolkit/list_choice.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t first_year = 1994;
constexpr std::int64_t last_year = 2013;

// The year of an issue name of `title` (title_yyyy_mm_dd, compared without regard to case) whose month and
// day are in the calendar of the synopsis (February of 29 days), its year in the calendar (`inside`) or not.
std::optional<std::int64_t> issue_year(std::string_view folded, std::string_view title, bool inside = true) {
    const std::string prefix = folded_name(title) + "_";
    if (!folded.starts_with(prefix) || folded.size() != prefix.size() + 10) return std::nullopt;
    const std::string_view date = folded.substr(prefix.size());
    if (date[4] != '_' || date[7] != '_') return std::nullopt;
    for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[at] < '0' || date[at] > '9') return std::nullopt;
    const auto year = *parse_whole(date.substr(0, 4));
    const auto month = *parse_whole(date.substr(5, 2));
    const auto day = *parse_whole(date.substr(8, 2));
    constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > days[month - 1]) return std::nullopt;
    if ((year >= first_year && year <= last_year) != inside) return std::nullopt;
    return year;
}

// The limits of a title in LIMITES.txt, as a whole line's fields give them: the first line whose first
// field is the title (`named`); 0 and 0 when no line is; nothing when its limits are no numbers.
std::optional<std::pair<long long, long long>> limits_of(std::string_view limits, std::string_view title, bool& malformed,
                                                         bool& named) {
    named = false;
    for (const std::string_view line : fuzz::lines_of(limits)) {
        const std::vector<std::string_view> fields = fuzz::fields_of(line);
        if (fields[0] != title) continue;
        named = true;
        const auto first = parse_whole(fields.size() > 1 ? fields[1] : std::string_view{});
        const auto last = parse_whole(fields.size() > 2 ? fields[2] : std::string_view{});
        malformed = !first || !last;
        if (malformed) return std::nullopt;
        return std::pair{*first, *last};
    }
    return std::pair{0LL, 0LL};
}

void phase_two(const FileSystem& files, const fs::path& corpus, const std::set<std::string>& existing) {
    const std::string limits = fuzz::file_bytes(corpus / "STRUCTURE" / "LIMITES.txt");
    bool malformed = false;
    std::vector<std::pair<long long, long long>> title_limits;
    std::vector<bool> named;
    for (const std::string_view title : synopsis_titles) {
        bool has_line = false;
        const auto l = limits_of(limits, title, malformed, has_line);
        if (malformed) break;
        title_limits.push_back(*l);
        named.push_back(has_line);
    }
    IssueCheckLeftOut unchecked;
    try {
        unchecked = check_press_issues(files, corpus.string());
    } catch (const Failure& f) {
        fuzz::check(malformed && name_of(f.file()) == "LIMITES.txt" && f.line() >= 1, "only limits that are no numbers fail");
        return;
    }
    fuzz::check(!malformed, "limits that are no numbers fail");
    const std::string lengths = fuzz::file_bytes(corpus / "STRUCTURE" / "VERIF_LONGUEURS.txt");
    const std::vector<std::string_view> listed = fuzz::lines_of(lengths);
    std::size_t issues = 0, missing = 0;
    std::vector<std::int64_t> per_title;
    for (std::size_t t = 0; t < synopsis_titles.size(); ++t) {
        std::map<std::int64_t, std::int64_t> by_year;
        for (const std::string& name : existing)
            if (const auto year = issue_year(name, synopsis_titles[t])) ++by_year[*year];
        std::int64_t title_issues = 0;
        for (std::int64_t year = first_year; year <= last_year; ++year) {
            title_issues += by_year[year];
            if (title_limits[t].first <= year && year <= title_limits[t].second)
                missing += static_cast<std::size_t>(366 - by_year[year]);
        }
        issues += static_cast<std::size_t>(title_issues);
        per_title.push_back(title_issues);
    }
    fuzz::check(listed.size() == issues, "every existing issue listed once");
    std::vector<std::string_view> unlimited;
    for (std::size_t t = 0; t < synopsis_titles.size(); ++t)
        if (per_title[t] > 0 && !named[t]) unlimited.push_back(synopsis_titles[t]);
    fuzz::check(unchecked.without_limits == unlimited, "the titles with issues and no line of limits are named");
    std::map<std::int64_t, std::int64_t> outside;
    for (const std::string_view title : synopsis_titles)
        for (const std::string& name : existing)
            if (const auto year = issue_year(name, title, false)) ++outside[*year];
    fuzz::check(unchecked.years == outside, "the issues dated outside the calendar are counted by year");
    for (const std::string_view line : listed) {
        const std::vector<std::string_view> fields = fuzz::fields_of(line);
        fuzz::check(fields.size() == 4 && existing.contains(folded_name(fields[1])) &&
                        fields[1].starts_with(fields[0]) && parse_whole(fields[2]).has_value(),
                    "an issue: its title, its name, its size and its weekday");
    }
    fuzz::check(fuzz::lines_of(fuzz::file_bytes(corpus / "STRUCTURE" / "NUM_MANQUANTS.txt")).size() == missing,
                "every missing day within the limits");
    const std::string weekday_table = fuzz::file_bytes(corpus / "STRUCTURE" / "NUM_EXISTANTS_JOURS.txt");
    const std::vector<std::string_view> weekdays = fuzz::lines_of(weekday_table);
    fuzz::check(weekdays.size() == synopsis_titles.size() + 1, "a line a title below the weekdays");
    for (std::size_t t = 0; t < synopsis_titles.size() && t + 1 < weekdays.size(); ++t) {
        const std::vector<std::string_view> fields = fuzz::fields_of(weekdays[t + 1]);
        std::int64_t sum = 0;
        for (std::size_t k = 1; k < fields.size(); ++k) sum += parse_whole(fields[k]).value_or(-1);
        fuzz::check(fields.size() == 8 && fields[0] == synopsis_titles[t] && sum == per_title[t],
                    "a title's issues counted by weekday");
    }
}

void phase_one(const FileSystem& files, const fs::path& corpus, ListMembers& list, const std::set<std::string>& existing) {
    std::vector<PressName> names;
    try {
        names = read_press_names(list);
    } catch (const Failure&) {
        names.clear();
    }
    SynopsisLeftOut left_out;
    try {
        left_out = write_press_synopsis(files, list);
    } catch (const Failure& f) {
        fuzz::check(names.empty() && f.file() == list.chemin_fichier && f.line() >= 1, "a refused name fails with its line");
        return;
    }
    fuzz::check(!names.empty(), "a list that is no press list fails");
    std::vector<std::string_view> sources;
    std::map<std::string_view, std::map<std::int64_t, std::int64_t>> counts;
    std::map<std::int64_t, std::int64_t> outside;
    bool inside = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!existing.contains(folded_name(list.tab_liste[i] + ".txt"))) continue;
        if (!counts.contains(names[i].source)) sources.push_back(names[i].source);
        ++counts[names[i].source][names[i].year];
        if (names[i].year < first_year || names[i].year > last_year) ++outside[names[i].year];
        else inside = true;
    }
    fuzz::check(left_out.years == outside && left_out.some_in_range == inside,
                "the issues of the years outside the synopsis are counted by year");
    std::string synopsis, limits;
    for (const std::string_view source : sources) synopsis += "\t" + std::string(source);
    synopsis += "\r\n";
    std::map<std::string_view, std::pair<std::int64_t, std::int64_t>> first_last;
    for (std::int64_t year = first_year; year <= last_year; ++year) {
        append_whole(synopsis, year);
        for (const std::string_view source : sources) {
            const std::int64_t n = counts[source][year];
            synopsis += '\t';
            append_whole(synopsis, n);
            if (n > 0 && first_last[source].first == 0) first_last[source].first = year;
            if (n > 0) first_last[source].second = year;
        }
        synopsis += "\r\n";
    }
    // Lines past the sources are empty ones with zero limits, even when a name gives an empty source.
    for (std::size_t k = 0; k < synopsis_titles.size(); ++k) {
        const bool named = k < sources.size();
        const std::string_view source = named ? sources[k] : std::string_view{};
        const std::pair<std::int64_t, std::int64_t> years = named ? first_last[source] : std::pair<std::int64_t, std::int64_t>{};
        limits += std::string(source) + "\t";
        append_whole(limits, years.first);
        limits += '\t';
        append_whole(limits, years.second);
        limits += "\r\n";
    }
    fuzz::check(fuzz::file_bytes(corpus / "STRUCTURE" / "SYNOPSIS.txt") == synopsis, "the issues per source and year");
    fuzz::check(fuzz::file_bytes(corpus / "STRUCTURE" / "LIMITES.txt") == limits, "six lines of limits");
    const std::size_t past = std::min(sources.size(), synopsis_titles.size());
    fuzz::check(std::vector<std::string>(sources.begin() + static_cast<std::ptrdiff_t>(past), sources.end()) == left_out.sources,
                "the sources past the sixth are named");
}

}  // namespace

VD_FUZZ_ENTRY(press_synopsis) {
    static fuzz::ScratchFolder scratch("press_synopsis");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const bool from_list = fuzz::take_byte(input) & 1;
    const unsigned existence = from_list ? fuzz::take_byte(input) : 0xFF;
    const fs::path corpus = fuzz::fresh_folder(scratch, "PRESSE");
    fs::create_directories(corpus / "STRUCTURE");
    fs::create_directories(corpus / "SORVEN_TT");
    if (!from_list) fuzz::put_file(corpus / "STRUCTURE" / "LIMITES.txt", fuzz::take_piece(input));

    ListMembers list{(corpus / "liste.txt").string(), corpus.string(), {}};
    for (const std::string_view line : fuzz::lines_of(input))
        if (from_list || is_plain_file_name(line)) list.tab_liste.emplace_back(line);
    // A list as the list dialog accepts it, each name one file of the corpus.
    if (from_list && check_list_names(list.tab_liste)) return 0;
    std::set<std::string> existing;  // the tagged texts, by folded name with ".txt"
    for (std::size_t i = 0; i < list.tab_liste.size(); ++i) {
        // On disk a name is UTF-8, as the program names its files ("Libération" is two bytes longer
        // there): a name written as its Windows-1252 bytes would be a file the program never finds.
        if (to_utf8(list.tab_liste[i]).size() > 200) return 0;
        if (!(existence >> (i % 8) & 1)) continue;
        const std::string file = list.tab_liste[i] + ".txt";
        fuzz::put_file(corpus / "SORVEN_TT" / to_utf8(file), list.tab_liste[i]);
        existing.insert(folded_name(file));
    }
    if (from_list) phase_one(files, corpus, list, existing);
    // The names as phase 2 looks them up: without ".txt".
    std::set<std::string> issues;
    for (const std::string& name : existing) issues.insert(name.substr(0, name.size() - 4));
    if (fs::exists(corpus / "STRUCTURE" / "LIMITES.txt")) phase_two(files, corpus, issues);
    return 0;
}
