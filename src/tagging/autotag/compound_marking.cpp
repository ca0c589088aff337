#include "tagging/autotag/compound_marking.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>

#include "platform/dispatcher.h"
#include "platform/files.h"
#include "platform/large_memory.h"
#include "platform/text.h"
#include "members/form2_members.h"
#include "tagging/autotag/automatic_pass.h"
#include "toolkit/count_texts.h"
#include "toolkit/case_rules.h"
#include "toolkit/backup_folder.h"
#include "toolkit/list_choice.h"
#include "toolkit/line_cutter.h"
#include "toolkit/list_run.h"
#include "toolkit/time_texts.h"
#include "toolkit/token_tags.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/shown_path.h"
#include "toolkit/spare_buffers.h"
#include "tagging/autotag/text_set_rewrite.h"

namespace vd {

namespace {

bool is_word_tag(std::string_view tag) { return tag.starts_with("<M "); }

// The form of a word tag as ANALYSER_BALISE gives it. Nearly every tag begins with its form, whose
// value then runs from "<M f=" to the next blank (or to the end of the tag): that case is read here;
// any other tag, and a tag with an empty form (which takes a sign from its l= code), goes through the
// full parse.
std::string_view form_of_word_tag(std::string_view tag) {
    if (tag.starts_with("<M f=")) {
        // A form is a few letters: a plain loop finds its end sooner than a call would.
        std::size_t end = 5;
        while (end < tag.size() && tag[end] != ' ') ++end;
        if (end > 5) return tag.substr(5, end - 5);
    }
    return ANALYSER_BALISE(tag).forme_balise;
}

// Where a proper-noun compound may be marked: its first word as written begins with one of the codes 65
// to 90 or 192 to 223.
bool begins_with_capital(std::string_view form) {
    if (form.empty()) return false;
    return in_capital_range(static_cast<unsigned char>(form.front()));
}


}  // namespace

CompoundMarker::Match CompoundMarker::search(std::size_t i) const {
    const std::size_t n = split_.count();
    std::uint32_t node = table_.next(CompoundTable::root, words_[i]);
    if (node == CompoundTable::no_node) return {};
    for (std::size_t k = i + 1; k < n; ++k) {
        if (!is_word(k) || k - i + 1 > table_.max_words()) break;
        node = table_.next(node, words_[k]);
        // No entry begins with these words: none of the longer sequences can be one.
        if (node == CompoundTable::no_node) break;
        if (const CompoundEntry* entry = table_.entry_at(node)) return {k, entry};
        if (!table_.continued(node)) break;
    }
    return {};
}

void CompoundMarker::mark_line(std::string_view line, std::string& out) {
    split_tagged_line(line, line_split_tagging, split_);
    const std::size_t n = split_.count();
    words_.resize(n);
    written_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view tag = split_.tags[i];
        if (!is_word_tag(tag)) {
            words_[i] = not_a_word;
            continue;
        }
        const std::string_view form = form_of_word_tag(tag);
        written_[i] = form;
        lowered_.assign(form);
        MINUSCULISER(lowered_);
        // "#" marks the tokens that are no words; a word written "#" is taken for one of them.
        words_[i] = lowered_ == "#" ? not_a_word : table_.word_number(lowered_);
    }

    // The line is copied by stretches: only a compound marked changes it.
    const char* copied = line.data();
    std::size_t i = 0;
    while (i < n) {
        if (i + 1 < n && is_word(i) && is_word(i + 1)) {
            ++counts_.positions_cherchees;
            const Match match = search(i);
            if (match.entry) {
                ++counts_.composes_trouves;
                const CompoundEntry& e = *match.entry;
                const bool proper_noun = std::string_view(e.lemme_categorie).ends_with("_N");
                if (!proper_noun || begins_with_capital(written_[i])) {
                    out.append(copied, split_.tags[i].data());
                    out += "<MC f=";
                    for (std::size_t m = i; m <= match.last; ++m) {
                        if (m > i) out += '_';
                        out += written_[m];
                    }
                    out += " l=";
                    out += e.lemme_categorie;
                    if (!e.code_flexion.empty()) {
                        out += " flex=";
                        out += e.code_flexion;
                    }
                    out += " >";
                    // The gaps of the members begin with their source text: they follow the compound,
                    // one blank before each.
                    out += split_.gaps[i + 1];
                    for (std::size_t m = i + 1; m <= match.last; ++m) {
                        out += ' ';
                        out += split_.gaps[m + 1];
                    }
                    const std::string_view last_gap = split_.gaps[match.last + 1];
                    copied = last_gap.data() + last_gap.size();
                    i = match.last + 1;
                    continue;
                }
            }
        }
        ++i;
    }
    out.append(copied, line.data() + line.size());
}

void CompoundMarker::mark_text(std::string_view text, std::string& out) {
    LineCutter lines(text);
    for (std::string_view line; lines.next(line);) {
        if (line.empty()) continue;
        mark_line(line, out);
        out += "\r\n";
    }
}

namespace {

// Each buffer is reserved at once for the largest text of the list, which touches no page yet: a buffer
// then never moves to fresh memory as larger texts come, and the pages of a run are touched about once
// rather than once per text. (Fresh pages cost a fault each, and on many threads the faults and the
// copies into cold memory cost more than the marking.) The buffer keeps the bytes it held: a text read
// into it overwrites them, where an emptied buffer would first be filled with zeros up to the text's
// size; a buffer that is appended to is emptied by its taker.
std::string reserved_buffer(SpareBuffers<std::string>& spares, std::size_t capacity) {
    std::string buffer = spares.take();
    reserve_large(buffer, capacity);
    return buffer;
}

}  // namespace

MarkingCounts mark_compounds_in_texts(const FileSystem& files, const CompoundTable& table,
                                      std::string_view dossier_tt, std::string_view dossier_sauvegarde,
                                      const std::vector<std::string>& tab_liste, unsigned threads) {
    std::vector<std::unique_ptr<CompoundMarker>> markers;
    for (unsigned w = 0; w < std::max(threads, 1u); ++w) markers.push_back(std::make_unique<CompoundMarker>(table));
    require_listed_texts(files, dossier_tt, tab_liste);
    // Compounds make a text a little shorter, the line ends it mends a little longer: room for a
    // sixteenth more. Past 64 MB nothing is reserved ahead: such buffers grow as their texts need.
    const std::vector<std::uintmax_t> sizes = listed_text_sizes(files, dossier_tt, tab_liste);
    const auto largest = static_cast<std::size_t>(sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end()));
    const std::size_t reserved = std::min(largest + largest / 16, std::size_t{64} << 20);
    // The texts are kept whole first; then each thread marks its text, staged with the others, and the
    // texts take their new bytes together at the end.
    const std::size_t backed_up = back_up_listed_texts(files, dossier_tt, tab_liste, dossier_sauvegarde);
    FileSetCommit set(files, std::string(dossier_tt));
    MarkingCounts counts;
    try {
        rewrite_listed_texts_into(
            files, set, dossier_tt, tab_liste, threads, sizes,
            [&](SpareBuffers<std::string>& shelf) { return reserved_buffer(shelf, reserved); },
            [&](unsigned worker, const std::string& text, std::string& rewritten) {
                CompoundMarker& marker = *markers[worker];
                marker.reset_counts();
                marker.mark_text(text, rewritten);
                return marker.counts();
            },
            [](std::size_t) {},
            [&](std::size_t, MarkingCounts text_counts) {
                counts.positions_cherchees += text_counts.positions_cherchees;
                counts.composes_trouves += text_counts.composes_trouves;
            });
        set.commit();
    } catch (const Failure& f) {
        throw rewrite_failure(f, set, backed_up);
    }
    return counts;
}

CompoundMarking::CompoundMarking(Form2Members& form) : form_(form) {
    form.bind_menu("smn_cmp", [this] { smn_cmp_Click(); });
}

void CompoundMarking::smn_cmp_Click() {
    if (form_.refuse_during_session()) return;
    form_.mode_revision = "automate_composes_1";
    MARQUER_COMPOSES();
}

void CompoundMarking::show_status(std::string_view text) {
    Window& window = form_.window;
    // The status box of the disambiguation panel.
    ControlRef box = window.control("A_BARRE2");
    box.show();
    box.clear();
    box.print(text);
    window.refresh();
}

void CompoundMarking::MARQUER_COMPOSES() {
    Services& services = form_.services;
    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, services.files);
    if (!list) return;
    const auto heure_debut = services.clock.monotonic();
    form_.chemin_fichier = list->chemin_fichier;
    form_.dossier_liste = list->dossier_liste;
    form_.tab_liste = std::move(list->tab_liste);

    const std::string dossier_tt = form_.dossier_liste + "/SORVEN_TT";
    if (!services.files.folder_exists(dossier_tt))
        stop_command(services.dialogs, not_segmented_message(shown_path(services.files, dossier_tt)));
    require_list_names(form_.tab_liste, form_.dossier_liste);
    // A set of texts a killed run decided is completed first: the backup keeps the texts of one run.
    finish_file_set(services.files, dossier_tt);
    require_listed_texts(services.files, dossier_tt, form_.tab_liste);
    show_status("Marquage des composés. Chargement des dictionnaires"_w);

    CompoundTable table;
    table.load(services.files, form_.lettre_lecteur);
    const std::string dossier_sauvegarde =
        choose_backup_folder(services.files, dossier_tt + "/AVANT_COMP", form_.tab_liste, services.clock);
    const MarkingCounts counts = mark_compounds_in_texts(services.files, table, dossier_tt, dossier_sauvegarde,
                                                         form_.tab_liste, computing_threads(services.settings));

    std::string message("Terminé en "_w);
    message += DUREE_ECOULEE(services.clock, heure_debut);
    message += ". ";
    append_count(message, counts.positions_cherchees, "mot, ", "mots, ");
    append_count(message, counts.composes_trouves, "composé N"_w, "composés N"_w);
    // The texts marked and their backup (AVANT_COMP) both lie in SORVEN_TT.
    message += "\r\n" + written_in_folder(services.files, dossier_tt);
    services.dialogs.message(message);
}

}  // namespace vd
