#include "tagging/review/review_grid.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/list_choice.h"
#include "toolkit/tagged_line_split.h"

#include <filesystem>
#include <system_error>

namespace vd {

void load_review_grid(const FileSystem& files, std::string_view dossier_liste,
                      const std::vector<std::string>& tab_liste, ProgressBoxes& progress, ReviewTable& table,
                      const LineSplitRule& rule, const TokenObserver& on_token) {
    require_list_names(tab_liste, dossier_liste);
    table.balises_table.clear();
    table.intervalles_table.clear();
    table.premier_jeton_fichier.clear();
    table.tab_textes.clear();
    table.premiere_ligne_fichier.clear();
    table.premier_jeton_ligne.clear();
    table.texts_to_check.clear();

    const std::string folder = std::string(dossier_liste) + "/SORVEN_TT/";
    // Room for the tokens of the whole list at once: moving a million tags while the vectors grow
    // costs more than the reading. A token takes some 60 bytes of a tagged text; a short estimate
    // only lets the vectors grow as they would have.
    std::uintmax_t bytes = 0;
    for (const std::string& name : tab_liste) {
        std::error_code error;
        if (const auto native = files.resolve(folder + name + ".txt")) bytes += std::filesystem::file_size(*native, error);
    }
    table.balises_table.reserve(static_cast<std::size_t>(bytes / 40));
    table.intervalles_table.reserve(static_cast<std::size_t>(bytes / 40));
    std::vector<std::string_view> lines;
    std::string text;
    LineSplit split;
    const std::size_t total = tab_liste.size();
    for (std::size_t f = 0; f < total; ++f) {
        progress.fill_bar(progress_width(static_cast<std::int64_t>(f + 1), static_cast<std::int64_t>(total)));
        const std::string path = folder + tab_liste[f] + ".txt";
        files.read_file_into(path, text);

        const std::size_t first_token = table.balises_table.size();
        table.premier_jeton_fichier.push_back(first_token);
        table.premiere_ligne_fichier.push_back(table.premier_jeton_ligne.size());
        std::string& header = table.tab_textes.emplace_back();
        // Text between tokens goes after the last token of this text, or into its header text
        // while the text has none yet.
        const auto open_gap = [&]() -> std::string& {
            return table.balises_table.size() > first_token ? table.intervalles_table.back() : header;
        };
        split_lines(text, lines);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const std::string_view line = lines[l];
            // The line end as the file has it: the save gives every text back byte for byte, a last
            // line without line end included.
            const std::size_t line_end = static_cast<std::size_t>(line.data() - text.data()) + line.size();
            const std::size_t next = l + 1 < lines.size() ? static_cast<std::size_t>(lines[l + 1].data() - text.data())
                                                          : text.size();
            const std::string_view ending = std::string_view(text).substr(line_end, next - line_end);
            table.premier_jeton_ligne.push_back(table.balises_table.size());
            split_tagged_line(line, rule, split);
            if (split.count() == 0) {
                std::string& gap = open_gap();
                gap += line;
                gap += ending;
                continue;
            }
            open_gap() += split.gaps[0];
            for (std::size_t j = 0; j < split.count(); ++j) {
                table.balises_table.emplace_back(split.tags[j]);
                table.intervalles_table.emplace_back(split.gaps[j + 1]);
                if (on_token) on_token(split.tags[j], table.balises_table.size());
            }
            // What a consuming rule left out after the last gap is still text of the line.
            const std::string_view last = split.gaps.back();
            table.intervalles_table.back() += line.substr(static_cast<std::size_t>(last.data() + last.size() - line.data()));
            table.intervalles_table.back() += ending;
        }
    }
    table.premiere_ligne_fichier.push_back(table.premier_jeton_ligne.size());
    table.texts_to_check.assign(total, 0);
}

void back_up_texts(const FileSystem& files, std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                   std::string_view dossier_secondaire) {
    back_up_listed_texts(files, std::string(dossier_liste) + "/SORVEN_TT", tab_liste, dossier_secondaire);
}

}  // namespace vd
