#include "statistics/collections/partition_lengths.h"

#include <map>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/sequence_expressions.h"
#include "toolkit/list_choice.h"
#include "toolkit/stamped_names.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

std::string measure_partition_lengths(const FileSystem& files, std::string_view dossier_corpus,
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
    std::string out;
    for (int year = lonparts_first_year; year <= lonparts_last_year; ++year) {
        append_whole(out, year);
        out.push_back('\t');
        const auto it = totals.find(year);
        append_whole(out, it == totals.end() ? 0 : it->second);
        out += "\r\n";
    }
    const std::string written = unused_path(files, std::string(dossier_corpus) + "/LONPARTS.txt");
    files.write_file(written, out);
    return written;
}

}  // namespace vd
