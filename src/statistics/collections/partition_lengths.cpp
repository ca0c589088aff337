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
        long long& total = totals[years[i]];
        for_each_index_line(files.read_file(path), path, [&](const IndexLine& line) { total += index_count(line, path); });
    }
    PartitionLengths lengths;
    bool in_range = false;
    for (const auto& [year, total] : totals) {
        if (year < lonparts_first_year || year > lonparts_last_year) lengths.left_out.emplace(year, total);
        else in_range = true;
    }
    // Thirty-five lines of zeros are no result.
    if (!in_range) return lengths;
    std::string out;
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
    std::string message;
    if (lengths.written.empty()) {
        message = "Aucune entrée n'a d'année de "_w;
        append_whole(message, lonparts_first_year);
        message += " à "_w;
        append_whole(message, lonparts_last_year);
        message += std::string(" : rien n'a été écrit."_w);
    } else {
        message = std::string("Terminé"_w) + "\r\n" + written_file(files, lengths.written);
    }
    if (lengths.left_out.empty()) return message;
    message += "\r\n";
    message += std::string(lengths.written.empty() ? "Années des entrées : "_w : "Années hors de "_w);
    if (!lengths.written.empty()) {
        append_whole(message, lonparts_first_year);
        message += '-';
        append_whole(message, lonparts_last_year);
        message += std::string(", non écrites : "_w);
    }
    bool first = true;
    for (const auto& [year, total] : lengths.left_out) {
        if (!first) message += ", ";
        first = false;
        append_whole(message, year);
        message += " (" + count_text(total, "mot", "mots") + ")";
    }
    return message;
}

}  // namespace vd
