/*
 * Counts the texts and words of a listed corpus by source and year, and writes them as three
 * tables in a new result folder. write_structure_tables first has read_press_names split every
 * name, then reads two index files per name, adding their counts to the source, the totals and the
 * line of STRUCTURE.txt. The folder is opened only after the last read, so a bad name or an
 * unreadable index creates nothing. Years outside the table range go to `totals.outside`, from
 * which structure_years_note later builds the message for the user.
 */
#include "corpus_tools/corpus_structure.h"

#include <map>
#include <unordered_map>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/count_texts.h"
#include "toolkit/table_years.h"
#include "toolkit/result_folder.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

namespace {

// Counts of one source, by year.
struct SourceCounts {
    // A view, not a copy: the text it points at must outlive this struct. In
    // write_structure_tables it comes from `names`, which is not changed while the sources are in
    // use.
    std::string_view name;
    std::map<std::int64_t, std::int64_t> texts;
    std::map<std::int64_t, std::int64_t> words;
};

std::int64_t count_at(const std::map<std::int64_t, std::int64_t>& counts, std::int64_t year) {
    // find rather than [], which would add an entry and cannot be used on a const map; a year
    // without texts reads as 0.
    const auto it = counts.find(year);
    return it == counts.end() ? 0 : it->second;
}

// Line 1 of a table (TAB and each year), then one line per source with its counts under each year.
std::string source_year_table(const std::vector<SourceCounts>& sources,
                              std::map<std::int64_t, std::int64_t> SourceCounts::*counts) {
    std::string out;
    for (std::int64_t year = first_table_year; year <= last_table_year; ++year) {
        out += '\t';
        append_whole(out, year);
    }
    out += crlf;
    for (const SourceCounts& s : sources) {
        out += s.name;
        // The same range as the heading line, so each count falls under its year; counts held for
        // a year outside it are not shown here.
        for (std::int64_t year = first_table_year; year <= last_table_year; ++year) {
            out += '\t';
            append_whole(out, count_at(s.*counts, year));
        }
        out += crlf;
    }
    return out;
}

// The sum of the second TAB fields of a LEXINDEX file, separator and empty lines left out.
std::int64_t lexindex_words(std::string_view text, const std::string& path) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::int64_t words = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty() || line.starts_with("<-")) continue;
        // The line number passed on is the one in the file, from 1, with the skipped lines counted
        // too.
        words += lexindex_fields(line, path, static_cast<long>(i + 1)).count;
    }
    return words;
}

}  // namespace

std::vector<PressName> read_press_names(const ListMembers& list) {
    std::vector<PressName> names;
    names.reserve(list.tab_liste.size());
    for (std::size_t i = 0; i < list.tab_liste.size(); ++i) {
        const std::string_view name = list.tab_liste[i];
        const auto refuse = [&](std::string_view what) {
            throw Failure(std::string(what) + std::string(name), list.chemin_fichier, static_cast<long>(i + 1));
        };
        // The last three "_" stand before the year, the month and the day.
        std::size_t cut[3];
        // Searches from the end, so a source may contain "_" itself: "revue_nord_2008_03_15" is
        // cut at 18, 15 and 10, which gives source "revue_nord" and year "2008". The month and day
        // are not checked.
        std::size_t end = name.size();
        for (std::size_t& c : cut) {
            // With a "_" at position 0 already used, `end - 1` would wrap round and rfind would
            // search the whole name again, finding an earlier cut a second time.
            c = end == 0 ? std::string_view::npos : name.rfind('_', end - 1);
            if (c == std::string_view::npos) refuse("nom de texte sans source, année, mois et jour : "_w);
            end = c;
        }
        PressName press;
        press.source = name.substr(0, cut[2]);
        press.year_text = name.substr(cut[2] + 1, cut[1] - cut[2] - 1);
        // Eighteen digits always fit a signed 64-bit number, so parse_whole can be dereferenced
        // below without a test. A sign, a blank or an empty year is refused.
        const bool digits = !press.year_text.empty() && press.year_text.size() <= 18 &&
                            press.year_text.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digits) refuse("année non entière dans le nom : "_w);
        press.year = *parse_whole(press.year_text);
        names.push_back(press);
    }
    return names;
}

std::string structure_years_note(const StructureTotals& totals) {
    YearsLeftOut left_out;
    // One entry per year outside the range, its text giving the articles first and the words after
    // them.
    for (const auto& [year, counts] : totals.outside) {
        std::string held = count_text(counts.texts, "article", "articles");
        held += ", ";
        append_count(held, counts.words, "mot", "mots");
        left_out.emplace(year, std::move(held));
    }
    return years_left_out_note({first_table_year, last_table_year},
                               " : STRUCTURE_ART.txt et STRUCTURE_VOC.txt ne portent que des zéros."_w,
                               "absentes de STRUCTURE_ART.txt et STRUCTURE_VOC.txt", left_out, !totals.some_in_range);
}

std::int64_t count_lines(std::string_view text) {
    std::int64_t lines = 0;
    std::size_t i = 0;
    std::size_t start = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            ++lines;
            // CR LF is stepped over as one line end; counted apart, its two characters would make
            // two lines.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // A last line without a line end still counts: "a", CR LF, "b" gives 2, and so does the same
    // text with a final CR LF. An empty text gives 0.
    return start < text.size() ? lines + 1 : lines;
}

StructureTotals write_structure_tables(const FileSystem& files, const ListMembers& list,
                                       std::string_view texte_horodatage) {
    // Entry i of `names` belongs to entry i of `tab_liste`; the loop below relies on the two
    // running in step.
    const std::vector<PressName> names = read_press_names(list);
    const std::string index_folder = list.dossier_liste + "/SORVEN_TT/";

    StructureTotals totals;
    std::vector<SourceCounts> sources;
    std::unordered_map<std::string_view, std::size_t> source_numbers;
    std::string structure;  // STRUCTURE.txt
    std::string path;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const PressName& press = names[i];
        // A new source gets the index of the slot that push_back fills next, and a known one finds
        // its own. The sources therefore stand in the tables in the order in which the list first
        // names them.
        const auto [found, added] = source_numbers.try_emplace(press.source, sources.size());
        if (added) sources.push_back({press.source, {}, {}});
        // Taken afresh on each turn, because a push_back may move the vector's elements and leave
        // an older reference dangling.
        SourceCounts& source = sources[found->second];

        path = index_folder + std::string(per_text::text_counts) + "/" + list.tab_liste[i] + ".txt";
        const std::int64_t texts = count_lines(files.read_file(path));
        path = index_folder + std::string(per_text::lexicon) + "/" + list.tab_liste[i] + ".txt";
        const std::int64_t words = lexindex_words(files.read_file(path), path);

        // The running count of this source and year, not of this text alone: two texts with 3 and
        // 2 lines show 3, then 5. The words column below holds the text's own count.
        const std::int64_t texts_so_far = source.texts[press.year] += texts;
        source.words[press.year] += words;
        totals.texts += texts;
        totals.words += words;
        // A text outside the range still counts in the totals and keeps its line in STRUCTURE.txt;
        // only the tables by year lack it.
        if (press.year < first_table_year || press.year > last_table_year) {
            TextsAndWords& outside = totals.outside[press.year];
            outside.texts += texts;
            outside.words += words;
        } else {
            totals.some_in_range = true;
        }

        structure += list.tab_liste[i];
        structure += '\t';
        // The year is written as it stands in the name, so leading zeros are kept, while the
        // counts go by its value.
        structure += press.year_text;
        structure += '\t';
        structure += press.source;
        structure += '\t';
        append_whole(structure, texts_so_far);
        structure += '\t';
        append_whole(structure, words);
        structure += crlf;
    }

    // The three tables appear together, or not at all.
    ResultFolder folder(files, unused_folder(files, list.dossier_liste + "/STRUCTURE_" + std::string(texte_horodatage)));
    folder.write("STRUCTURE.txt", structure);
    folder.write("STRUCTURE_ART.txt", source_year_table(sources, &SourceCounts::words));
    folder.write("STRUCTURE_VOC.txt", source_year_table(sources, &SourceCounts::texts));
    folder.commit();
    totals.folder = folder.path();
    return totals;
}

}  // namespace vd
