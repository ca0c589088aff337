/*
 * Sums the word counts of a corpus's index files by year, writes them as a table over a fixed
 * range of years, and words the message that reports it. measure_partition_lengths gets the years
 * from the entry names, adds up the index files, and parts the years into those in the range and
 * those left out. PartitionLengths carries this to partition_lengths_message, which takes an empty
 * path to mean that no table was written.
 */
#include "statistics/collections/partition_lengths.h"

#include <map>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/sequence_expressions.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/table_years.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

PartitionLengths measure_partition_lengths(const FileSystem& files, std::string_view dossier_corpus,
                                           const std::vector<std::string>& tab_liste) {
    require_list_names(tab_liste, dossier_corpus);
    const std::vector<long long> years = entry_years(tab_liste);

    std::map<long long, long long> totals;
    const std::string dossier_travail = per_text::in_corpus(dossier_corpus, per_text::lexicon) + "/";
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        const std::string path = dossier_travail + tab_liste[i] + ".txt";
        // Entries of one year share a total: 120 and 80 words under 1990 give 200. The lookup
        // creates the year at 0, so an entry without words still marks its year as present.
        long long& total = totals[years[i]];
        for_each_index_line(files.read_file(path), path, [&](const IndexLine& line) { total += index_count(line, path); });
    }
    PartitionLengths lengths;
    bool in_range = false;
    for (const auto& [year, total] : totals) {
        // Both bounds belong to the range: 1981 and 2015 are written, 1980 and 2016 are left out.
        if (year < lonparts_first_year || year > lonparts_last_year) lengths.left_out.emplace(year, total);
        else in_range = true;
    }
    // Thirty-five lines of zeros are no result.
    if (!in_range) return lengths;
    std::string out;
    // Walks the years rather than the totals, so a year without entries still gets its line, with
    // 0.
    for (int year = lonparts_first_year; year <= lonparts_last_year; ++year) {
        append_whole(out, year);
        out.push_back('\t');
        const auto it = totals.find(year);
        append_whole(out, it == totals.end() ? 0 : it->second);
        out += "\r\n";
    }
    lengths.written = unused_path(files, std::string(dossier_corpus) + "/LONPARTS.txt");
    files.write_file(lengths.written, out);
    return lengths;
}

std::string partition_lengths_message(const FileSystem& files, const PartitionLengths& lengths) {
    const TableYears years{lonparts_first_year, lonparts_last_year};
    const bool none_in = lengths.written.empty();
    std::string message;
    if (none_in) {
        message = no_entry_in_years(years, " : rien n'a été écrit."_w);
    } else {
        message = "Terminé"_w;
        message += "\r\n" + written_file(files, lengths.written);
    }
    YearsLeftOut left_out;
    for (const auto& [year, total] : lengths.left_out) left_out.emplace(year, count_text(total, "mot", "mots"));
    // Added after either opening; an empty line of text means there is nothing to add.
    if (const std::string line = years_left_out_line(years, "non écrites"_w, left_out, none_in); !line.empty())
        message += "\r\n" + line;
    return message;
}

}  // namespace vd
