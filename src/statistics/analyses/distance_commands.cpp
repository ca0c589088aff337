/*
 * Runs the three text distances from one dialogue: run asks for a single pair or a corpus,
 * pair_mode shows one distance in a message, and corpus_mode writes one line per pair of list
 * entries to a stamped file. Both load their texts through LoadedTexts, which gives the same form
 * or item the same id in each text, then size one scratch area and call pair_distance. Loading
 * comes first because the ids must all be known before the scratch is sized. A text that allows no
 * distance ends the command with a message.
 */
#include "statistics/analyses/distance_commands.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/distance_kzn.h"
#include "statistics/analyses/distance_lexicons.h"
#include "statistics/collections/releve_panel.h"
#include "toolkit/closed_question.h"
#include "toolkit/list_choice.h"
#include "toolkit/missing_text_files.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

std::string empty_lexicon_refusal(std::string_view name) {
    return std::string("Le lexique "_w) + std::string(name) +
           std::string(" est vide : la distance ne peut être calculée."_w);
}

// Shown when a text rounds to no window at all: 250 tokens make 250 / 500 = 0.5, which goes to the
// even neighbour 0, hence the limit of 250 in the wording.
std::string no_window_refusal(std::string_view name) {
    return std::string("Le texte "_w) + std::string(name) +
           std::string(" compte 250 mots ou moins : la distance kzn ne peut être calculée."_w);
}

std::string zero_denominator_refusal(std::string_view name1, std::string_view name2) {
    return std::string("La distance de Labbé entre "_w) + std::string(name1) + " et " + std::string(name2) +
           std::string(" ne peut être calculée : dénominateur nul."_w);
}

// The lexicons of a corpus's distances come from "Lexiques_multiples", which the menu does not offer:
// the refusal names the lexicon missing and says what the folder must hold.
std::string missing_lexicon_refusal(const FileSystem& files, std::string_view path) {
    std::string text("Vous n'avez pas établi l'ensemble des lexiques. Vérifiez."_w);
    text += "\r\nLexique absent : ";
    text += shown_path(files, path);
    text += "\r\nLa distance sur un corpus lit, dans le dossier LEXIQUES_MULTIPLES du corpus, un lexique par ";
    text += "entrée de la liste : <entrée>_FORMIN.txt pour les formes, <entrée>_LEMMES.txt pour les lemmes "_w;
    text += "(les catégories n'en ont pas). Aucune entrée offerte du menu ne les établit : placez-y vous-même "_w;
    text += "ces lexiques, une ligne par item (l'item, une tabulation, son effectif), comme ceux de « Lexique », "_w;
    text += "ou calculez la distance par paires (réponse S)."_w;
    return text;
}

// Used for the kzn distance, which reads the tagged texts themselves; the two other distances read
// lexicons and have their own refusal.
std::string missing_text_refusal(const FileSystem& files, std::string_view path) {
    std::string text("Vous n'avez pas établi l'ensemble des données. Vérifiez."_w);
    text += "\r\nTexte absent : " + shown_path(files, path);
    text += "\r\n" + missing_text_file_cure(files, path);
    return text;
}

// The texts of a run, each read once.
struct LoadedTexts {
    // Shared by the texts of the run, so that equal ids mean equal forms or items. Profiles built
    // with different ItemIds could not be compared.
    ItemIds ids;
    // Only one of the two vectors is filled in a run, according to the kind. Profiles are added in
    // the order of the add calls, so an index here is also the index of the file or list entry.
    std::vector<LexiconProfile> lexicons;
    std::vector<KznProfile> kzn;

    // Reads text `path` (named `name` in a refusal); the refusal when it has no distance.
    std::optional<std::string> add(const FileSystem& files, DistanceKind kind, const std::string& path,
                                   std::string_view name, std::vector<std::uint32_t>& forms) {
        const std::string text = files.read_file(path);
        if (kind == DistanceKind::kzn) {
            // The forms buffer is cleared and refilled for each text; the caller keeps it only to
            // reuse its memory. ids.size() is read on the next line, after this call has handed
            // out the new ids, because the profile needs a counter for each of them.
            read_word_forms(text, path, ids, forms);
            kzn.push_back(kzn_profile(forms, ids.size()));
            if (kzn.back().nb_windows == 0) return no_window_refusal(name);
        } else {
            // Frequencies are parsed and totalled for Labbé alone. A Jaccard run therefore leaves
            // nb_occurrences at 0, which is why the emptiness test below looks at nb_items for
            // that kind.
            lexicons.push_back(read_lexicon_profile(text, path, ids, kind == DistanceKind::labbe));
            const LexiconProfile& p = lexicons.back();
            if ((kind == DistanceKind::jaccard ? p.nb_items : p.nb_occurrences) == 0) return empty_lexicon_refusal(name);
        }
        return std::nullopt;
    }
};

// One result shape for the three kinds. The sizes are word tokens for kzn, items for Jaccard and
// occurrences for Labbé; the means are filled for kzn only and stay 0 otherwise.
struct PairResult {
    double distance = 0.0;
    std::int64_t sizes[2] = {};
    std::int64_t means[2] = {};
};

// Computes the distance of text i to text j from profiles already loaded, with i as text 1. The
// order matters for kzn, where text 1 uses its windows shifted by 250 tokens and text 2 the
// unshifted ones. The scratch must already be fitted to the number of ids, and it is not used for
// kzn.
std::optional<PairResult> pair_distance(DistanceKind kind, const LoadedTexts& texts, std::size_t i, std::size_t j,
                                        DistanceScratch& scratch) {
    PairResult r;
    if (kind == DistanceKind::kzn) {
        // Always gives a result: add has refused any text without a window, so the divisions by
        // window counts inside are never by zero.
        const KznDistance d = DISTANCE_KZN(texts.kzn[i], texts.kzn[j]);
        r.distance = d.distance_textes;
        r.sizes[0] = d.effectifs[0];
        r.sizes[1] = d.effectifs[1];
        r.means[0] = d.vocabulaire_moyen_1;
        r.means[1] = d.vocabulaire_moyen_2;
        return r;
    }
    const std::optional<LexiconDistance> d = kind == DistanceKind::jaccard
                                                 ? DISTANCE_JACCARD(texts.lexicons[i], texts.lexicons[j], scratch)
                                                 : DISTANCE_LABBE(texts.lexicons[i], texts.lexicons[j], scratch);
    if (!d) return std::nullopt;
    r.distance = d->distance_textes;
    r.sizes[0] = d->effectifs[0];
    r.sizes[1] = d->effectifs[1];
    return r;
}

}  // namespace

// The handlers capture this, so the object must stay alive at the same address for as long as the
// menu entries can be chosen.
DistanceCommands::DistanceCommands(Form3Members& form) : form_(form) {
    form_.bind_menu("smn_disja", [this] { smn_disja_Click(); });
    form_.bind_menu("smn_dkzn", [this] { smn_dkzn_Click(); });
    form_.bind_menu("smn_lab", [this] { smn_lab_Click(); });
}

void DistanceCommands::smn_disja_Click() { run(DistanceKind::jaccard); }
void DistanceCommands::smn_dkzn_Click() { run(DistanceKind::kzn); }
void DistanceCommands::smn_lab_Click() { run(DistanceKind::labbe); }

void DistanceCommands::run(DistanceKind kind) {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    static constexpr std::string_view modes[] = {"S", "M"};
    const auto mode = ask_closed(dialogs, {"Calcul simple -S- (une paire) ou multiple -M- (un corpus) ?", "TYPE DE CALCUL",
                                           "M", modes, "Choix erroné : M ou S seulement. Vérifiez."_w});
    if (!mode) return;
    // The kzn end message counts the work, from the last answer.
    std::optional<std::chrono::steady_clock::time_point> heure_debut;
    // The member outlives the command. Without this, a pair computed after a corpus would end with
    // a message naming the earlier corpus's file.
    written_.clear();
    if (*mode == "S") {
        heure_debut = pair_mode(kind);
    } else {
        heure_debut = corpus_mode(kind);
    }
    // A mode that stopped has already shown its refusal, or was cancelled, so no end message
    // follows.
    if (!heure_debut) return;
    // A pair's distance was shown and nothing is written; a corpus's distances went to one file.
    const std::string where = written_.empty() ? std::string() : "\r\n" + written_file(services.files, written_);
    if (kind == DistanceKind::kzn) {
        const std::string texte_duree = show_duration(form_.window, services.clock, *heure_debut);
        dialogs.message(std::string("Terminé en "_w) + texte_duree + where);
    } else {
        dialogs.message(std::string("Terminé"_w) + where);
    }
}

// Asks for two files, loads them and shows their distance. The order in which they are chosen is
// the order of the pair, and the full path serves as the name in refusals.
std::optional<std::chrono::steady_clock::time_point> DistanceCommands::pair_mode(DistanceKind kind) {
    Services& services = form_.services;
    const auto first = services.dialogs.open_file("lexique 1", text_filter);
    if (!first) return std::nullopt;
    const auto second = services.dialogs.open_file("lexique 2", text_filter);
    if (!second) return std::nullopt;
    // Taken once both files are chosen, so that the time spent in the file dialogs is not counted.
    const auto heure_debut = services.clock.monotonic();
    LoadedTexts texts;
    std::vector<std::uint32_t> forms;
    // The first text refused ends the command, so a faulty first file is reported without the
    // second being read.
    for (const std::string* path : {&*first, &*second})
        if (const auto refusal = texts.add(services.files, kind, *path, *path, forms)) {
            services.dialogs.message(*refusal);
            return std::nullopt;
        }
    DistanceScratch scratch;
    // Must follow the loading of both texts: the distances index the scratch by id, and the second
    // text may have added ids.
    scratch.fit(texts.ids.size());
    const std::optional<PairResult> r = pair_distance(kind, texts, 0, 1, scratch);
    if (!r) {
        services.dialogs.message(zero_denominator_refusal(*first, *second));
        return std::nullopt;
    }
    std::string message(kind == DistanceKind::jaccard ? "Distance Jaccard = "
                        : kind == DistanceKind::labbe  ? "Distance Labbé = "_w
                                                       : "Distance kzn = ");
    append_double(message, r->distance);
    // Measured before the message opens, then subtracted from the time at which it closes. If work
    // ends 3 seconds after the start and the user closes the message at 20, the value returned is
    // 17, so the end message counts from there and still shows about 3 seconds.
    const auto work = services.clock.monotonic() - heure_debut;
    services.dialogs.message(message);
    // The time the user takes to read the distance is no work.
    return services.clock.monotonic() - work;
}

// Computes the distance of each pair of entries of a chosen list. Each text is loaded and profiled
// once, whatever the number of pairs it enters, so only the pair computation grows with the square
// of the list.
std::optional<std::chrono::steady_clock::time_point> DistanceCommands::corpus_mode(DistanceKind kind) {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    static constexpr std::string_view kinds[] = {"F", "L", "C"};
    const auto data =
        ask_closed(dialogs, {"Vocabulaire des formes -F-, des lemmes -L-, des catégories -C- ?"_w, "TYPE DE DONNEES", "F", kinds});
    if (!data) return std::nullopt;
    // Categories have no lexicon suffix: their files are looked for, and found missing.
    const std::string_view suffix = *data == "F" ? "FORMIN" : *data == "L" ? "LEMMES" : "";
    std::optional<ChosenList> list = CHARGER_LISTE(dialogs, services.files);
    if (!list) return std::nullopt;
    const auto heure_debut = services.clock.monotonic();
    // The chosen list becomes the form's current corpus and stays so even if the command is
    // refused further on. The entries reference is bound after the moves and reads the form's
    // copy, not the emptied one.
    form_.dossier_corpus = std::move(list->dossier_liste);
    form_.nom_fichier = std::move(list->nom_fichier);
    form_.tab_liste = std::move(list->tab_liste);
    const std::vector<std::string>& entries = form_.tab_liste;

    // Parallel to entries: paths[i] is the file of entries[i], which the loading loop relies on to
    // name the entry rather than the path in a refusal.
    std::vector<std::string> paths;
    for (const std::string& entry : entries) {
        paths.push_back(kind == DistanceKind::kzn
                            ? form_.dossier_corpus + "/SORVEN_TT/" + entry + ".txt"
                            : form_.dossier_corpus + "/LEXIQUES_MULTIPLES/" + entry + "_" + std::string(suffix) + ".txt");
        // Existence is checked while the paths are built, ahead of any reading, so that a missing
        // file is reported before time is spent on the others.
        if (!services.files.file_exists(paths.back()))
            stop_command(dialogs, kind == DistanceKind::kzn ? missing_text_refusal(services.files, paths.back())
                                                            : missing_lexicon_refusal(services.files, paths.back()));
    }
    // Taken before the computation, so the stamp in the file name tells when the run began, not
    // when it ended.
    const std::string texte_horodatage = HORODATAGE_COURT(services.clock);

    // Every entry is read and every distance computed before the file is written, so that an entry
    // without a distance leaves no file behind.
    LoadedTexts texts;
    std::vector<std::uint32_t> forms;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (const auto refusal = texts.add(services.files, kind, paths[i], entries[i], forms)) {
            dialogs.message(*refusal);
            return std::nullopt;
        }
    DistanceScratch scratch;
    // One scratch serves all the pairs. This works because each distance sets back to 0 the cells
    // it used before returning.
    scratch.fit(texts.ids.size());
    std::string texte;
    // Each unordered pair is computed once, the earlier entry as text 1: entries A, B, C give A-B,
    // A-C and B-C. For kzn this fixes which text has the shifted windows, so reordering the list
    // can change the distances. A single entry gives no pair and an empty texte.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const std::optional<PairResult> r = pair_distance(kind, texts, i, j, scratch);
            if (!r) {
                dialogs.message(zero_denominator_refusal(entries[i], entries[j]));
                return std::nullopt;
            }
            texte += entries[i];
            texte += '\t';
            texte += entries[j];
            texte += '\t';
            append_double(texte, r->distance);
            // Columns after the distance: the two sizes, then for kzn alone the two mean
            // vocabularies. A line thus has five fields for Jaccard and Labbé and seven for kzn.
            for (const std::int64_t size : r->sizes) {
                texte += '\t';
                append_whole(texte, size);
            }
            if (kind == DistanceKind::kzn)
                for (const std::int64_t mean : r->means) {
                    texte += '\t';
                    append_whole(texte, mean);
                }
            texte += "\r\n";
        }
    const std::string_view name = kind == DistanceKind::jaccard ? "/JACCARD_"
                                  : kind == DistanceKind::labbe ? "/LABBE_"
                                                                : "/distance";
    const std::string before = form_.dossier_corpus + std::string(name);
    // Kept in the member because run builds the end message from it once this method has returned.
    written_ = unused_stamped_path(services.files, before, texte_horodatage, ".txt");
    services.files.write_file(written_, texte);
    // Returned as it is, unlike in pair_mode: on this path no dialog has been open since it was
    // taken.
    return heure_debut;
}

}  // namespace vd
