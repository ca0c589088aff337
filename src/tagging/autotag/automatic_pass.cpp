#include "tagging/autotag/automatic_pass.h"

#include <unordered_set>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"

namespace vd {

namespace {

std::string text_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path.push_back('/');
    path.append(name);
    path.append(".txt");
    return path;
}

std::string folded_name(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = fold_name_case(c);
    return folded;
}

}  // namespace

DictionaryCounts APPLIQUER_DICTIONNAIRE(const FileSystem& files, const DictionaryTable& table,
                                        std::string_view dossier_source, std::string_view dossier_sortie,
                                        const std::vector<std::string>& tab_liste, PassDisplay& display) {
    DictionaryApplication application(table);
    std::unordered_set<std::string> backed_up;
    std::string rewritten;
    for_each_listed_text(tab_liste, [&](std::size_t i) {
        display.text_started(i + 1, tab_liste.size());
        const std::string path = text_path(dossier_source, tab_liste[i]);
        const std::string text = files.read_file(path);
        // A name listed twice must not replace the copy of the text as it was before this run.
        if (backed_up.insert(folded_name(tab_liste[i])).second)
            files.write_file(text_path(dossier_sortie, tab_liste[i]), text);
        rewritten.clear();
        application.rewrite_text(text, rewritten);
        files.write_file(path, rewritten);
    });
    return application.counts();
}

ContextCounts LEVER_AMBIGUITES_CONTEXTE(const FileSystem& files, const ContextResources& resources,
                                        std::string_view dossier_source, const std::vector<std::string>& tab_liste,
                                        PassDisplay& display) {
    display.context_pass_started();
    AmbiguityIndex index;
    ContextPass pass(resources, index);
    std::string rewritten;
    for_each_listed_text(tab_liste, [&](std::size_t i) {
        const std::string path = text_path(dossier_source, tab_liste[i]);
        const std::string text = files.read_file(path);
        rewritten.clear();
        pass.rewrite_text(text, rewritten);
        files.write_file(path, rewritten);
    });
    index.write_reports(files, dossier_source);
    return pass.counts();
}

std::optional<AutomaticPassResult> run_automatic_pass(const FileSystem& files, const Clock& clock,
                                                      std::string_view lettre_lecteur,
                                                      std::string_view dossier_liste,
                                                      const std::vector<std::string>& tab_liste, PassDisplay& display) {
    const std::string dossier_source = std::string(dossier_liste) + "/SORVEN_TT";
    if (!files.folder_exists(dossier_source)) return std::nullopt;
    require_list_names(tab_liste, dossier_liste);
    require_listed_texts(files, dossier_source, tab_liste);

    display.dictionary_loading();
    DictionaryTable table;
    table.load(files, lettre_lecteur);
    // The context lists are read before any text is rewritten, so that a missing list stops the pass
    // with every text as it was.
    ContextResources resources;
    resources.load(files, lettre_lecteur);
    display.recognition_started();

    const std::string dossier_sortie =
        prepare_backup_folder(files, dossier_source + "/AVANT_AUTOMATE_SIMPLES", tab_liste, clock);
    AutomaticPassResult result;
    result.dictionary = APPLIQUER_DICTIONNAIRE(files, table, dossier_source, dossier_sortie, tab_liste, display);
    result.context = LEVER_AMBIGUITES_CONTEXTE(files, resources, dossier_source, tab_liste, display);
    return result;
}

std::vector<std::string> pass_summary(const AutomaticPassResult& result, std::string_view texte_duree) {
    const DictionaryCounts& d = result.dictionary;
    const ContextCounts& c = result.context;
    std::vector<std::string> lines(6);
    lines[0] = std::string("Phase d'étiquetage automatique terminée en "_w) + std::string(texte_duree);
    lines[1] = "      " + format_whole(d.nb_etiquetages_pluriels + d.nb_etiquetages_univoques) + " cas reconnus.";
    lines[2] = "      dont " + format_whole(d.nb_etiquetages_univoques) + std::string(" étiquetages univoques"_w);
    lines[3] = "      et " + format_whole(d.nb_etiquetages_pluriels) + std::string(" étiquetages pluriels. "_w);
    lines[4] = "      " + format_whole(d.nb_formes_non_identifiees) + std::string(" formes non identifiées."_w);
    lines[5] = "        " + format_whole(c.nb_identifications) + " identifications, " +
               format_whole(c.nb_simplifications) + " simplifications\r\nsur " + format_whole(c.nb_cas_soumis) +
               " cas soumis. ";
    return lines;
}

}  // namespace vd
