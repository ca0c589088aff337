/*
 * Fills the four cooccurrent panes of CS_F2 after a query and colours the factor map items that
 * its forms match. after_query clears the panes and, when lists were asked for and occurrences
 * found, runs the member LISTES_COOCCURRENTS, which passes each table to the free function of that
 * name with a corpus frequency lookup. The texts stay in the four string members in both orders,
 * so that Label7_Click swaps a pane without recomputing. The marks go last to a file in the index
 * folder, unless that folder is refused as a link.
 */
#include "exploration/views/cooccurrent_commands.h"

#include "exploration/index/query_engine.h"
#include "platform/controls/design_table.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/case_rules.h"

namespace vd {

namespace {

using enum ControlKind;

// The caption names the order the next click brings; Label7_Click compares it to choose the list,
// so no separate flag is kept.
constexpr std::string_view alphabetical_caption = "> TRI ALPHABETIQUE";
constexpr std::string_view numerical_caption = "> TRI NUMERIQUE";

// The frame ends above the bottom of the window as a desktop shows it: an 11500-twip window keeps
// about 10650 twips of inside once its title bar and menu bar are drawn.
constexpr DesignRow cooccurrent_panel[] = {
    {frame, "CS_F2", -1, "ONGLET_STAT", 120, 7000, 17400, 3550, "ANALYSE MICRO-DISTRIBUTIONNELLE (COOCCURRENTS)", false},
    {label, "Label7", 0, "CS_F2", 120, 240, 4200, 240, "Formes cooccurrentes les plus fréquentes"_w, true},
    {label, "Label6", 0, "CS_F2", 120, 480, 4200, 240, "Ec.red.  Coocc.     Forme", true},
    {rich_text, "RTB1", 0, "CS_F2", 120, 720, 4200, 2760, "", true},
    {label, "Label7", 1, "CS_F2", 4440, 240, 2600, 240, "Toutes les formes cooccurrentes", true},
    {label, "Label7", 3, "CS_F2", 6240, 480, 2400, 240, alphabetical_caption, true},
    {rich_text, "RTB1", 1, "CS_F2", 4440, 720, 4200, 2760, "", true},
    {label, "Label7", 2, "CS_F2", 8760, 240, 4200, 240, "Lemmes cooccurrents les plus fréquents"_w, true},
    {label, "Label6", 1, "CS_F2", 8760, 480, 4200, 240, "Ec.red.  Coocc.     Lemme", true},
    {rich_text, "RTB1", 2, "CS_F2", 8760, 720, 4200, 2760, "", true},
    {label, "Label7", 4, "CS_F2", 13080, 240, 2600, 240, "Tous les lemmes cooccurrents", true},
    {label, "Label7", 5, "CS_F2", 14880, 480, 2400, 240, alphabetical_caption, true},
    {rich_text, "RTB1", 3, "CS_F2", 13080, 720, 4200, 2760, "", true},
};

constexpr Color orange = rgb(255, 128, 0);
constexpr Color red = 255;

// The part before the last underscore: "a_b_NOM" gives "a_b". Without an underscore the result is
// empty, which the lemma lookup counts as frequency 0.
std::string_view before_last_underscore(std::string_view lemme) {
    const std::size_t at = lemme.rfind('_');
    return at == std::string_view::npos ? std::string_view{} : lemme.substr(0, at);
}

}  // namespace

CooccurrentCommands::CooccurrentCommands(Form1Members& form, const IndexCommands& index)
    : form_(form), index_(index) {
    Window& window = form_.window;
    // Must come first, since the calls below address these controls by name and index.
    build_design(window, cooccurrent_panel);
    for (int i = 0; i <= 3; ++i) {
        ControlRef pane = window.control("RTB1", i);
        pane.set_font_name("Courier New");
        pane.set_back_color(colors::white);
        pane.set_locked(true);
        pane.set_tool_tip("Cliquez sur un item pour afficher les contextes croisés."_w);
    }
    for (int i = 0; i <= 1; ++i) window.control("Label6", i).set_font_name("Courier New");
    for (int i : {3, 5}) window.control("Label7", i).set_fore_color(rgb(0, 0, 192));
    // Bound for the whole Label7 array, plain headings included; Label7_Click drops the indexes
    // other than 3 and 5.
    window.on("Label7", EventKind::click, [this](Event& e) { Label7_Click(e.index); });
}

void CooccurrentCommands::after_query() {
    Window& window = form_.window;
    // Emptied before the early return, so that a query without results or lists leaves no text of
    // the one before.
    for (int i = 0; i <= 3; ++i) window.control("RTB1", i).set_text("");
    window.control("CS_F2").hide();
    const auto& results = form_.resultats_requete;
    if (!results) return;
    // The lists and the frame have separate flags: CS_F2 can be shown with empty panes when
    // nothing was found.
    if (results->listes_cooccurrents && results->nb_occurrences >= 1) LISTES_COOCCURRENTS();
    if (results->montrer_cooccurrents) window.control("CS_F2").show();
}

std::int64_t CooccurrentCommands::form_frequency(std::string_view form) {
    const OpenCorpus& corpus = index_.corpus();
    // One for the loaded corpus, which keeps what it has summed from one query to the next.
    if (lowered_for_ != &corpus.tables || lowered_folder_ != corpus.dossier_index) {
        // Replaces the former object and its cached sums. The folder is compared as well because
        // another index can be loaded into tables at the same address.
        lowered_forms_.emplace(corpus.tables);
        lowered_for_ = &corpus.tables;
        lowered_folder_ = corpus.dossier_index;
    }
    return (*lowered_forms_)(form);
}

void CooccurrentCommands::LISTES_COOCCURRENTS() {
    Window& window = form_.window;
    const QueryResults& results = *form_.resultats_requete;
    const OpenCorpus& corpus = index_.corpus();

    const std::int32_t items = std::max<std::int32_t>(form_.nb_items_carte, 0);
    // An item may have no label in the window; its colouring is then skipped but its mark is still
    // recorded.
    const auto item_label = [&](std::int32_t q) -> std::optional<ControlRef> {
        const auto id = window.find("AFC_LB_IT", q);
        if (!id) return std::nullopt;
        return window.ref(*id);
    };
    std::unordered_map<std::string_view, std::int32_t> first_item;
    // Runs downwards so that the lowest number wins when items share a label: with 3 and 7 alike,
    // 7 is stored, then overwritten by 3. The keys are views into tab_items_carte, which must not
    // change while the map is in use.
    for (std::int32_t q = items; q >= 1; --q) {
        if (static_cast<std::size_t>(q) < form_.tab_items_carte.size())
            first_item[form_.tab_items_carte[static_cast<std::size_t>(q)]] = q;
        if (auto label = item_label(q)) {
            // Takes off the marks of the query before.
            label->set_fore_color(colors::black);
            label->set_transparent(true);
        }
    }

    // Share of the corpus inside the windows: 2000 units of 100000 give 0.02. An empty corpus
    // gives 0, which makes each deviation 0 and so marks nothing.
    const double part = corpus.taille_corpus > 0
                            ? static_cast<double>(results.nb_unites_contextes) / static_cast<double>(corpus.taille_corpus)
                            : 0.0;
    std::vector<MapMark> marks;
    // The vd:: is needed, as the member of the same name hides the free function here.
    const CooccurrentListTexts formes = vd::LISTES_COOCCURRENTS(
        results.cooc_formes, part, [this](std::string_view w) { return form_frequency(w); },
        [&first_item](std::string_view w) {
            const auto it = first_item.find(w);
            return it == first_item.end() ? 0 : it->second;
        },
        &marks);
    std::vector<char> marked(static_cast<std::size_t>(items) + 1, 0);
    for (const MapMark& m : marks) {
        marked[static_cast<std::size_t>(m.item)] = 1;
        if (auto label = item_label(m.item)) {
            label->set_transparent(false);
            label->set_fore_color(m.rouge ? red : orange);
        }
    }
    cooccurrents_formes_alpha = formes.alpha;
    cooccurrents_formes_num = formes.num;
    window.control("RTB1", 0).set_text(formes.frequentes);
    window.control("RTB1", 1).set_text(formes.num);

    const ExplorationTables& tables = corpus.tables;
    const CooccurrentListTexts lemmes = vd::LISTES_COOCCURRENTS(
        results.cooc_lemmes, part,
        [&tables](std::string_view v) -> std::int64_t {
            // The bucket comes from the word before the last underscore, but the key searched in
            // it is the whole entry.
            const std::string_view word = before_last_underscore(v);
            if (word.empty()) return 0;
            const BucketKey b = CASIER_MOT(word);
            const std::size_t at = tables.lemmes.find(b, v);
            return at == BucketTable<KeyEntry>::npos ? 0 : tables.lemmes.value(b, at).frequence;
        },
        nullptr, nullptr);
    cooccurrents_lemmes_alpha = lemmes.alpha;
    cooccurrents_lemmes_num = lemmes.num;
    window.control("RTB1", 2).set_text(lemmes.frequentes);
    window.control("RTB1", 3).set_text(lemmes.num);
    // An index made before the texts were tagged has no lemma to list: the panes say so rather than
    // stay empty as if the windows held none.
    if (!tables.holds_lemmas()) {
        const std::string notice(no_lemma_message());
        // Both stored orders are replaced too, so that the order switch keeps showing the notice.
        cooccurrents_lemmes_alpha = notice;
        cooccurrents_lemmes_num = notice;
        window.control("RTB1", 2).set_text(notice);
        window.control("RTB1", 3).set_text(notice);
    }

    std::string flags;
    // One line per item, in item order: three items with the second marked give 0, 1, 0.
    for (std::int32_t q = 1; q <= items; ++q) flags += marked[static_cast<std::size_t>(q)] ? "1\r\n" : "0\r\n";
    const FileSystem& files = form_.services.files;
    // An index kept behind a link at its own name is read through it, and nothing is written through it:
    // the lists above are the query's whole answer, and the marks alone are not kept. Said once a session,
    // rather than as a failure at every query.
    if (index_behind_link(files, corpus.dossier_index)) {
        if (!told_index_link_) form_.services.dialogs.message("Les marques de carte ne sont pas enregistrées : l'index est un lien"_w);
        told_index_link_ = true;
        return;
    }
    const std::string folder = corpus.dossier_index + "/SAUVEGARDES";
    files.create_folder(folder);
    files.write_file(folder + "/marque_afc_datata.txt", flags);
}

bool CooccurrentCommands::index_behind_link(const FileSystem& files, const std::string& dossier_index) {
    try {
        // Only the exception matters; the returned value is dropped, so a folder merely reported
        // absent does not count as a link.
        files.own_folder_exists(dossier_index);
    } catch (const Failure&) {
        return true;  // a link, or an entry that is no folder: nothing is written through it
    }
    return false;
}

// Label 3 drives pane 1 and label 5 drives pane 3.
void CooccurrentCommands::Label7_Click(int index) {
    if (index != 3 && index != 5) return;
    Window& window = form_.window;
    ControlRef label = window.control("Label7", index);
    ControlRef pane = window.control("RTB1", index == 3 ? 1 : 3);
    const std::string& alpha = index == 3 ? cooccurrents_formes_alpha : cooccurrents_lemmes_alpha;
    const std::string& num = index == 3 ? cooccurrents_formes_num : cooccurrents_lemmes_num;
    if (label.caption() == alphabetical_caption) {
        label.set_caption(numerical_caption);
        pane.set_text(alpha);
    } else {
        label.set_caption(alphabetical_caption);
        pane.set_text(num);
    }
}

}  // namespace vd
