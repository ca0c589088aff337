#include "exploration/views/extraction_commands.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exploration/views/counting.h"
#include "exploration/views/extraction.h"
#include "exploration/views/extraction_documents.h"
#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/closed_question.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"
#include "toolkit/typed_key.h"
#include "toolkit/case_rules.h"
#include "toolkit/ligatures.h"
#include "toolkit/user_text.h"
#include "toolkit/formats/year_counts.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";
constexpr const std::string_view& mode_prompt = "Mode d'extraction (par chaîne : 'CH' / par liste : 'LI') ?"_w;
constexpr const std::string_view& forms_prompt = "Forme(s) à extraire (évent.séparées par des slashes)."_w;
constexpr const std::string_view& wrong_mode = "Votre choix de mode n'est pas correct. Vérifiez."_w;
constexpr const std::string_view& key_prompt = "Entrez la clé de sélection"_w;
constexpr std::string_view case_prompt = "Respect de la casse (OUI/NON) ?";
constexpr const std::string_view& refused_name = "nom de dossier refusé : "_w;
constexpr const std::string_view& done = "Terminé"_w;
constexpr const std::string_view& no_sentence = "Aucune phrase trouvée : rien n'a été écrit."_w;
constexpr const std::string_view& no_paragraph = "Aucun paragraphe trouvé : rien n'a été écrit."_w;
constexpr const std::string_view& no_document = "Aucun document trouvé : rien n'a été écrit."_w;
constexpr const std::string_view& done_in = "Terminé en "_w;
constexpr const std::string_view& done_count = "Terminé. "_w;
constexpr const std::string_view& none_written = " : rien n'a été écrit."_w;
constexpr const std::string_view& kept_folder = "Le dossier d'extraits "_w;
constexpr const std::string_view& kept_as_it_is = " reste tel quel : rien n'a été écrit."_w;
// What a folder named by the user may take after the name: "_", the long time stamp and its number
// when a run of the same second took it ("_2").
constexpr std::size_t stamp_room = 16 + stamp_number_room;

// The mode and the strings of "Extraire phrases" and "Extraire §". Nothing when the user cancels, or
// gives no string to extract (said with message_cle_vide); a mode other than "CH" or "LI" stops the
// command with a message that names both.
struct ModeAndStrings {
    bool by_list = false;
    ExtractionStrings strings;
};
std::optional<ModeAndStrings> ask_mode_and_strings(Dialogs& dialogs, std::string_view default_mode,
                                                   std::string_view strings_prompt) {
    static constexpr std::string_view modes[] = {"CH", "LI"};
    std::string refusal(wrong_mode);
    refusal += crlf;
    refusal += unexpected_answer_message(modes);
    const std::optional<std::string_view> mode = ask_closed(dialogs, {mode_prompt, {}, default_mode, modes, refusal});
    if (!mode) return std::nullopt;
    const std::optional<std::string> answer = dialogs.input(*mode == "LI" ? forms_prompt : strings_prompt);
    if (!answer) return std::nullopt;
    ModeAndStrings chosen{*mode == "LI", read_extraction_strings(*answer, *mode == "CH")};
    // No string to extract ("", "/", "%chat") would make a corpus of nothing.
    if (chosen.strings.chaines.empty()) {
        dialogs.message(message_cle_vide);
        return std::nullopt;
    }
    return chosen;
}

// A key typed to search with and to name a result by, without the blanks at its ends: they are no
// part of it (the blanks between its words are). Nothing when the user cancels or types no key.
std::optional<std::string> ask_trimmed_key(Dialogs& dialogs) {
    const std::optional<std::string> key = ask_key(dialogs, key_prompt);
    if (!key) return key;
    return std::string(trim_typed_blanks(*key));
}

// What the end box adds when a run wrote its result: where it went, "~/" for the home folder.
std::string with_written(std::string message, const std::string& written) {
    message += crlf;
    message += written;
    return message;
}

// A typed string made the name of a new corpus's folder, which a time stamp may follow. Nothing when
// it is too long for a folder: the user has been told.
std::optional<std::string> folder_name(Dialogs& dialogs, std::string_view typed) {
    std::string name = as_file_name(typed);
    if (name == "." || name == "..") {
        std::string what(refused_name);
        what += typed;
        throw Failure(std::move(what));
    }
    if (!name_fits(dialogs, name, stamp_room)) return std::nullopt;
    return name;
}

// The folder of a new corpus and the sub-folder its texts go to.
struct ExtractionFolder {
    std::string path;
    std::string texts;  // the sub-folder's name
};

// The folder of a new corpus, `parent`/`name`, with its sub-folder `sub_folder`. When that folder exists,
// the user chooses between a new, time-stamped one ("O") and none ("N"): an earlier extraction is a
// result, never written into again, so "N" keeps it as it is and the command stops, saying so. Nothing
// when the question is cancelled or answered "N". Makes nothing: the folder appears with what the run
// writes (ExtractionOutput).
std::optional<ExtractionFolder> extraction_folder(const Services& services, const std::string& parent,
                                                  std::string_view name, std::string_view sub_folder) {
    const FileSystem& files = services.files;
    ExtractionFolder folder{parent + "/" + std::string(name), std::string(sub_folder)};
    if (files.folder_exists(folder.path)) {
        const std::optional<std::string_view> answer = ask_closed(
            services.dialogs, {"Le dossier d'extraits existe déjà. Voulez-vous en constituer un autre -O/N- ?"_w, {}, "O", answers_o_n});
        if (!answer) return std::nullopt;
        if (*answer != "O") {
            services.dialogs.message(std::string(kept_folder) + shown_path(files, folder.path) + std::string(kept_as_it_is));
            return std::nullopt;
        }
        folder.path = unused_stamped_path(files, folder.path + "_", HORODATAGE(services.clock), "");
    }
    return folder;
}

// The files of a new corpus, written as one set (see ResultFolder) once the run has found something. A
// run that finds nothing writes nothing, so that an earlier extraction in the folder chosen again stays
// as it was, and makes no folder; so does a run stopped by a failure (a full disk), which says that
// nothing was written: the texts it had done were not kept either.
class ExtractionOutput {
public:
    ExtractionOutput(const FileSystem& files, const ExtractionFolder& folder)
        : files_(files), texts_(folder.texts), result_(files, folder.path) {}

    // "Fichiers écrits dans ~/...": where a run that wrote put the new corpus.
    std::string written() const { return written_in_folder(files_, result_.path()); }

    // Reads the tagged text of each listed text from `tagged_folder` and hands it to `extract(tagged,
    // out)`, which appends the text's extract to `out`; the extracts (and, with `keep_empty`, the
    // empty ones) go to the texts' sub-folder, and the names of the texts with one to REPERTOIRE.Txt.
    // Writes the set when a text had an extract; says whether it wrote.
    template <typename Extract>
    bool run(const std::vector<std::string>& tab_liste, std::string_view tagged_folder, bool keep_empty,
             Extract&& extract) {
        std::string tagged, extracted, list_text;
        for (const std::string& texte : tab_liste) {
            files_.read_file_into(text_path(tagged_folder, texte), tagged);
            extracted.clear();
            extract(std::string_view(tagged), extracted);
            if (!extracted.empty() || keep_empty) result_.write(texts_ + "/" + texte + ".txt", extracted);
            if (extracted.empty()) continue;
            list_text += texte;
            list_text += crlf;
        }
        if (list_text.empty()) return false;
        result_.write("REPERTOIRE.Txt", list_text);
        result_.commit();
        return true;
    }

private:
    const FileSystem& files_;
    std::string texts_;
    ResultFolder result_;
};

}  // namespace

ExtractionCommands::ExtractionCommands(Form1Members& form) : form_(form) {
    form.bind_menu("smn_ext", [this] { smn_ext_Click(); });
    form.bind_menu("smn_ext2", [this] { smn_ext2_Click(); });
    form.bind_menu("smn_extrexpr", [this] { smn_extrexpr_Click(); });
    form.bind_menu("smn_qtoc", [this] { smn_qtoc_Click(); });
    form.bind_menu("smn_extd", [this] { smn_extd_Click(); });
}

void ExtractionCommands::smn_ext_Click() {
    const Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const FileSystem& files = services.files;
    std::optional<ModeAndStrings> request = ask_mode_and_strings(
        dialogs, "CH", "Chaîne(s) à extraire(évent.séparées par des slashes), puis après un signe '%', chaînes exclues."_w);
    if (!request) return;
    const std::optional<std::string> name = folder_name(dialogs, extraction_name(request->strings));
    if (!name) return;

    const std::optional<std::string> chosen = dialogs.open_file("Ouvrir le répertoire"_w, text_filter);
    if (!chosen) return;
    std::vector<std::string> tab_liste = read_user_lines(files, *chosen);
    if (const std::optional<std::string> refusal = check_list_names(tab_liste)) {
        dialogs.message(list_refusal_shown(files, *refusal, *chosen));
        return;
    }
    const std::string corpus(folder_of(*chosen));
    const std::string tagged_folder = corpus + "/SORVEN_TT";
    require_listed_texts(files, tagged_folder, tab_liste);

    std::optional<ExtractionFolder> folder = extraction_folder(services, corpus + "/EXTRAITS", *name, "ARCHIVE_BRUT");
    if (!folder) return;
    ExtractionOutput output(files, *folder);
    SentenceExtractor extractor(std::move(request->strings), request->by_list);
    std::string entete;
    const bool found = output.run(tab_liste, tagged_folder, true, [&](std::string_view tagged, std::string& raw) {
        extractor.extract_text(tagged, entete, raw);
    });
    dialogs.message(found ? with_written(std::string(done), output.written()) : std::string(no_sentence));
}

void ExtractionCommands::smn_ext2_Click() {
    const Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const FileSystem& files = services.files;
    std::optional<ModeAndStrings> request =
        ask_mode_and_strings(dialogs, "LI", "Séquence à extraire, puis après un signe '%', chaînes exclues."_w);
    if (!request) return;
    const std::optional<std::string> name = folder_name(dialogs, extraction_name(request->strings));
    if (!name) return;
    const std::optional<ChosenList> list = CHARGER_LISTE(dialogs, files);
    if (!list) return;
    const auto heure_debut = services.clock.monotonic();
    const std::string tagged_folder = list->dossier_liste + "/SORVEN_TT";
    require_listed_texts(files, tagged_folder, list->tab_liste);

    std::optional<ExtractionFolder> folder =
        extraction_folder(services, list->dossier_liste + "/EXTRAITS_2", *name, "SORVEN_TT");
    if (!folder) return;
    ExtractionOutput output(files, *folder);
    std::string entete;
    std::vector<std::string_view> lines;
    const bool found =
        output.run(list->tab_liste, tagged_folder, false, [&](std::string_view tagged, std::string& extracted) {
            extract_paragraphs(tagged, request->strings, entete, lines, extracted);
        });
    if (!found) {
        dialogs.message(no_paragraph);
        return;
    }
    std::string message(done_in);
    message += DUREE_ECOULEE(services.clock, heure_debut);
    dialogs.message(with_written(std::move(message), output.written()));
}

void ExtractionCommands::smn_extrexpr_Click() {
    const Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const FileSystem& files = services.files;
    const std::optional<ChosenList> list = CHARGER_LISTE(dialogs, files);
    if (!list) return;
    const std::string tagged_folder = list->dossier_liste + "/SORVEN_TT";
    require_listed_texts(files, tagged_folder, list->tab_liste);

    std::optional<ExtractionFolder> folder =
        extraction_folder(services, list->dossier_liste + "/EXTRAITS", "un de ces", "ARCHIVE_BRUT");
    if (!folder) return;
    ExtractionOutput output(files, *folder);
    ExpressionExtractor extractor;
    // Nothing is written when nothing was found.
    const bool found = output.run(list->tab_liste, tagged_folder, true,
                                  [&](std::string_view tagged, std::string& raw) { extractor.extract_text(tagged, raw); });
    std::string message(done_count);
    append_count(message, extractor.occurrences(), "occurrence", "occurrences");
    dialogs.message(found ? with_written(std::move(message), output.written()) : message + std::string(none_written));
}

void ExtractionCommands::smn_qtoc_Click() {
    const Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const FileSystem& files = services.files;
    const std::optional<ChosenList> list = CHARGER_LISTE(dialogs, files);
    if (!list) return;
    // The counts go by the year of each text's name: a list that cannot give one is refused before the
    // user types the key, as by the statistics window's count.
    std::vector<std::int64_t> years;
    for (const std::string& texte : list->tab_liste) {
        const std::optional<std::int64_t> year = year_of_name(texte);
        if (!year) {
            dialogs.message(entry_without_year_message(texte));
            return;
        }
        years.push_back(*year);
    }
    const std::optional<std::string> key = ask_trimmed_key(dialogs);
    if (!key) return;
    const std::string name = as_file_name(*key);
    // The file is <key>.txt, or <key>_<long stamp>.txt beside an earlier one.
    if (!name_fits(dialogs, name, stamp_room + 4)) return;
    const std::optional<std::string_view> casse = ask_closed(dialogs, {case_prompt, {}, "NON", answers_oui_non});
    if (!casse) return;
    const auto heure_debut = services.clock.monotonic();

    const std::string plain_folder = per_text::in_corpus(list->dossier_liste, *casse == "NON" ? per_text::lower_case : per_text::plain);
    const std::vector<std::string>& texts = list->tab_liste;
    require_listed_texts(files, plain_folder, texts);

    YearCounts counts;
    std::string plain;
    const std::string searched = fold_typed_word(*key, *casse == "NON");
    for_each_listed_text(texts, [&](std::size_t i) {
        files.read_file_into(text_path(plain_folder, texts[i]), plain);
        if (*casse == "NON") fold_capitals(plain);
        counts[years[i]] += count_occurrences(plain, searched);
    });
    // A table of zeros is no result: nothing is written, and the box says so.
    std::int64_t total = 0;
    for (const auto& [year, count] : counts) total += count;
    if (total == 0) {
        std::string message(done_in);
        message += DUREE_ECOULEE(services.clock, heure_debut);
        message += crlf;
        message += std::string("Aucune occurrence de \""_w) + *key + std::string("\" : rien n'a été écrit."_w);
        dialogs.message(message);
        return;
    }

    const std::string result_folder = list->dossier_liste + "/REPERAGES";
    std::string result = text_path(result_folder, name);
    if (files.file_exists(result))
        result = unused_stamped_path(files, result_folder + "/" + name + "_", HORODATAGE(services.clock), ".txt");
    {
        // The folder appears with the counts: a full disk leaves neither.
        ResultFolder reperages(files, result_folder);
        reperages.write(name_of(result), occurrences_text(counts));
        reperages.commit();
    }

    std::string message(done_in);
    message += DUREE_ECOULEE(services.clock, heure_debut);
    dialogs.message(with_written(std::move(message), written_file(files, result)));
}

void ExtractionCommands::smn_extd_Click() {
    const Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const FileSystem& files = services.files;
    const std::optional<ChosenList> list = CHARGER_LISTE(dialogs, files);
    if (!list) return;
    const std::optional<std::string> key = ask_trimmed_key(dialogs);
    if (!key) return;
    std::optional<std::string> name = folder_name(dialogs, *key);
    if (!name) return;
    const std::optional<std::string_view> casse = ask_closed(dialogs, {case_prompt, {}, "NON", answers_oui_non});
    if (!casse) return;
    // No filter is the empty answer.
    static constexpr std::string_view filter_types[] = {"JOURNAL", "DATE", ""};
    const std::optional<std::string_view> filter_type =
        ask_closed(dialogs, {"Si nécessaire entrez un type de filtre (JOURNAL ou DATE)"_w, {}, {}, filter_types});
    if (!filter_type) return;
    std::string filter_value;
    if (!filter_type->empty()) {
        const std::optional<std::string> value = dialogs.input(
            "Spécifiez une année, ou une plage d'années (format 2000-20004), ou un titre de journal"_w);
        if (!value) return;
        // A title or a year range, compared with the text names: the blanks at its ends are no part of it.
        filter_value = trim_typed_blanks(*value);
    }
    const bool filtered = !filter_type->empty();
    const std::optional<YearRange> range = year_range(filter_value);
    const auto kept = [&](const std::string& texte) {
        if (!filtered) return true;
        if (!range) return texte.find(filter_value) != std::string::npos;
        const std::optional<std::int64_t> year = year_of_name(texte);
        return year && *year >= range->from && *year <= range->to;
    };
    std::vector<std::string> texts;
    for (const std::string& texte : list->tab_liste)
        if (kept(texte)) texts.push_back(texte);

    const std::string& corpus = list->dossier_liste;
    const std::string tagged_folder = corpus + "/SORVEN_TT";
    const std::string plain_folder = per_text::in_corpus(corpus, *casse == "NON" ? per_text::lower_case : per_text::plain);
    require_listed_texts(files, plain_folder, texts);
    require_listed_texts(files, tagged_folder, texts);

    // The folder appears with the documents found, all of them or none (see ResultFolder): a run that
    // finds none writes nothing. A second run with the same key never writes over the first, nor does a
    // run of the same second.
    std::optional<ResultFolder> result;
    DocumentExtractor extractor;
    std::string plain, tagged, extracted, list_text;
    const std::string searched = fold_typed_word(*key, *casse == "NON");
    for (const std::string& texte : texts) {
        files.read_file_into(text_path(plain_folder, texte), plain);
        if (*casse == "NON") fold_capitals(plain);
        if (extractor.select(plain, searched) == 0) continue;
        const std::string tagged_path = text_path(tagged_folder, texte);
        files.read_file_into(tagged_path, tagged);
        extracted.clear();
        extractor.append_selected(tagged, tagged_path, extracted);
        if (!result) {
            std::string folder = corpus + "/EXTRAITS_DOCS/" + *name;
            if (files.folder_exists(folder)) folder = unused_stamped_path(files, folder + "_", HORODATAGE(services.clock), "");
            result.emplace(files, std::move(folder));
        }
        result->write("SORVEN_TT/" + texte + ".txt", extracted);
        list_text += texte;
        list_text += crlf;
    }
    if (!result) {
        dialogs.message(no_document);
        return;
    }
    result->write("REPERTOIRE.txt", list_text);
    result->commit();
    dialogs.message(with_written(std::string(done), written_in_folder(files, result->path())));
}

}  // namespace vd
