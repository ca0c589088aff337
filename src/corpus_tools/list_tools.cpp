#include "corpus_tools/list_tools.h"

#include "corpus_tools/string_set_search.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/result_folder.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"

namespace vd {

SubCorpus extract_sub_corpus(const FileSystem& files, std::string_view corpus,
                               const std::vector<std::string>& tab_liste, std::string_view folder,
                               std::string_view key, std::string_view texte_horodatage) {
    const std::string component = as_file_name(folder);
    if (component.empty() || component == "." || component == "..")
        throw Failure(std::string("nom de dossier refusé : "_w) + std::string(folder));
    const std::string source_folder = std::string(corpus) + "/" + component;
    std::vector<std::string> chosen;
    for (const std::string& name : tab_liste)
        if (name.find(key) != std::string::npos) chosen.push_back(name);
    require_listed_texts(files, source_folder, chosen);

    // A run of the same second (another key, perhaps) made its folder already: this one goes beside it.
    // The texts appear together, or not at all; no text chosen, no folder.
    ResultFolder target(files, unused_folder(files, std::string(corpus) + "/EXTRAIT_" + std::string(texte_horodatage)));
    std::string text;
    for (const std::string& name : chosen) {
        files.read_file_into(text_path(source_folder, name), text);
        target.write(name + ".txt", text);
    }
    target.commit();
    return {chosen.size(), chosen.empty() ? std::string() : target.path()};
}

std::vector<std::string> sample_names(const std::vector<std::string>& tab_liste, std::int64_t step) {
    std::vector<std::string> sample;
    const auto k = static_cast<std::size_t>(step);
    for (std::size_t i = k; i <= tab_liste.size(); i += k) sample.push_back(tab_liste[i - 1]);
    return sample;
}

std::string write_sample_list(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste,
                              std::int64_t step) {
    std::string path(corpus);
    path += "/REPETOIRE_ECHANTILLON_";
    append_whole(path, step);
    path += ".txt";
    files.write_lines(path, sample_names(tab_liste, step));
    return path;
}

void write_exclusion_lists(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste,
                           const std::vector<std::string>& strings, std::int64_t threshold) {
    const std::string tagged = std::string(corpus) + "/SORVEN_TT";
    require_listed_texts(files, tagged, tab_liste);
    StringSetSearch search(strings);
    std::vector<std::string> kept;
    std::vector<std::string> excluded;
    for_each_listed_text(tab_liste, [&](std::size_t i) {
        const std::string text = files.read_file(text_path(tagged, tab_liste[i]));
        const auto present = static_cast<std::int64_t>(search.count_present(text));
        (present < threshold ? kept : excluded).push_back(tab_liste[i]);
    });
    files.write_lines(std::string(corpus) + "/REPERTOIRE_REDUIT.txt", kept);
    files.write_lines(std::string(corpus) + "/REPERTOIRE_EXCLU.txt", excluded);
}

std::string_view file_title(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

FolderTitles list_folder_titles(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste,
                                std::string_view texte_horodatage) {
    if (tab_liste.empty()) throw Failure("liste vide");
    const std::string folder = std::string(corpus) + "/" + tab_liste.front();
    if (!files.folder_exists(folder)) throw Failure("dossier absent", folder);
    FolderTitles result;
    std::string list;
    // A hidden file (".x") would give an empty or dotted name that every list command refuses.
    for (const FolderEntry& e : files.list(folder)) {
        if (e.is_folder || e.name.starts_with('.')) continue;
        list += file_title(e.name);
        list += "\r\n";
        ++result.count;
    }
    // REPERTOIRE.txt keeps its name, which every list command reads: the corpus's list is replaced, not
    // set beside. The same list already there is left untouched, not even rewritten.
    const std::string list_path = std::string(corpus) + "/REPERTOIRE.txt";
    result.list_path = list_path;
    const bool held = files.file_exists(list_path);
    if (held) {
        std::string earlier = files.read_file(list_path);
        if (earlier == list) return result;
        // The earlier list (one made by hand) is kept first, in a folder that appears whole or not at all.
        const std::string backups = std::string(corpus) + "/AVANT_TITRES_SEULS";
        const bool backups_existed = files.folder_exists(backups);
        const std::string backup = unused_folder(files, backups + "/" + std::string(texte_horodatage));
        ResultFolder kept(files, backup);
        kept.write("REPERTOIRE.txt", earlier);
        kept.commit();
        try {
            files.write_file(list_path, list);
        } catch (const Failure& failure) {
            // The list as it was stands: its copy goes too, so that the run changed nothing.
            try {
                files.remove_folder(backups_existed ? backup : backups);
            } catch (const Failure&) {
                throw failure;  // the copy stays: nothing more is claimed
            }
            throw Failure(failure.what_failed() + std::string(nothing_written), failure.file(), failure.line());
        }
        result.backup_folder = backup;
        result.written = true;
        return result;
    }
    files.write_file(list_path, list);
    result.written = true;
    return result;
}

}  // namespace vd
