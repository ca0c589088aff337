/*
 * Loads a word list into a table, which the text repair then only reads. The repair cuts a text
 * into lines and each tagged line into tags and the gaps around them, then joins the pieces again
 * with some tags replaced by two. The batch run checks the listed texts, backs them up and
 * overwrites them in place, in that order.
 */
#include "corpus_tools/apostrophe_repair.h"

#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/list_run.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/time_texts.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

constexpr char i_diaeresis = '\xEF';  // "ï" in Windows-1252

}  // namespace

DiaeresisWords read_diaeresis_words(const FileSystem& files, std::string_view kelmo_res) {
    DiaeresisWords words;
    // The key must come from the same function as the lookup in repair_apostrophes, or listed
    // words would be split.
    for (const std::string& word : files.read_lines(resource_file(kelmo_res, resource_paths::simple_forms, "TREMAS.txt")))
        words.append(CLE_ALPHA_LONGUEUR(word), word);
    return words;
}

std::string repair_apostrophes(std::string_view text, const DiaeresisWords& words) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    LineSplit split;
    for (std::string_view line : lines) {
        if (!line.starts_with("<VRDN_ATTR ")) {
            DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
            // Gap 0 precedes the first tag and gap i + 1 follows tag i, so a line without tags
            // comes out whole.
            out += split.gap(0);
            for (std::size_t i = 0; i < split.count(); ++i) {
                const std::string_view form = ANALYSER_BALISE(split.tags[i]).forme_balise;
                const std::size_t cut = form.find(i_diaeresis);
                // An unlisted "lïhomme" has its cut at 1 and gives the forms "l'" and "homme"; a
                // later "ï" would stay in the second form.
                if (cut != std::string_view::npos && words.find(CLE_ALPHA_LONGUEUR(form), form) == DiaeresisWords::npos) {
                    out += "<M f=";
                    out += form.substr(0, cut);
                    out += "' ><M f=";
                    out += form.substr(cut + 1);
                    out += " >";
                } else {
                    out += split.tags[i];
                }
                out += split.gap(i + 1);
            }
        } else {
            out += line;
        }
        out += "\r\n";
    }
    return out;
}

void repair_apostrophes_in_texts(const FileSystem& files, const Clock& clock, const DiaeresisWords& words,
                        std::string_view dossier_liste, const std::vector<std::string>& tab_liste) {
    const std::string tagged = std::string(dossier_liste) + "/SORVEN_TT";
    require_listed_texts(files, tagged, tab_liste);
    // Named after the stamp: a run within the same second keeps its texts beside the earlier backup ("_2").
    const std::string backup = unused_folder(files, tagged + "/AVANT_CORRECTION_CARACTERE/" + HORODATAGE(clock));
    files.create_folder(backup);
    // All copies are made before the first rewrite, so a failure midway through the rewriting
    // still leaves every original in the backup.
    for (const std::string& name : tab_liste) files.copy_file(tagged + "/" + name + ".txt", backup + "/" + name + ".txt");
    std::string text;
    for_each_listed_text(tab_liste, [&](std::size_t i) {
        const std::string path = tagged + "/" + tab_liste[i] + ".txt";
        files.read_file_into(path, text);
        files.write_file(path, repair_apostrophes(text, words));
    });
}

}  // namespace vd
