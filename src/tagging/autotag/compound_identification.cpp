#include "tagging/autotag/compound_identification.h"

#include <optional>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "members/form2_members.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

constexpr std::int32_t max_cases = 5000;
constexpr std::string_view batch_question = "Corrigez éventuellement la saisie de 10 cas et confirmez par 'OUI'."_w;

// The captions of the one-click answers, by index.
constexpr std::array<std::string_view, 9> answer_captions = {"SFS",     "SFP",     "SMS",     "SMP",   "N PROPRE",
                                                             "ADVERBE", "EXPRESS", "DIVERS", "PASSER"};
constexpr std::array<std::string_view, 4> option_captions = {"SF", "SM", "R", "J"};

std::string_view form_at(const std::vector<std::string_view>& forms, std::size_t i) {
    return i < forms.size() ? forms[i] : std::string_view{};
}

std::string lemma_analysis(std::string_view lemma, std::string_view category, std::string_view code) {
    std::string analysis(lemma);
    analysis += '.';
    analysis += category;
    analysis += ':';
    analysis += code;
    return analysis;
}

// The whole number of a state file's first line: decimal digits only.
std::optional<std::int32_t> parse_state(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::vector<Addition> morphology_additions(MorphologyOption option, const std::vector<std::string_view>& forms) {
    const std::size_t n = forms.empty() ? 1 : forms.size();
    const std::string_view f1 = form_at(forms, 0);
    std::vector<Addition> out;
    if (option == MorphologyOption::sm || option == MorphologyOption::sf) {
        const std::string_view category = option == MorphologyOption::sm ? "SM" : "SF";
        if (n == 1) {
            out.push_back({f1, lemma_analysis("", category, "x")});
        } else {
            out.push_back({f1, lemma_analysis("", category, "s")});
            out.push_back({form_at(forms, 1), lemma_analysis(f1, category, "p")});
        }
        return out;
    }
    const std::string_view category = option == MorphologyOption::r ? "R" : "J";
    if (n == 1) {
        out.push_back({f1, lemma_analysis("", category, "x")});
    } else if (n == 2) {
        out.push_back({f1, lemma_analysis("", category, "xs")});
        out.push_back({form_at(forms, 1), lemma_analysis(f1, category, "xp")});
    } else {
        out.push_back({f1, lemma_analysis("", category, "ms")});
        out.push_back({form_at(forms, 1), lemma_analysis(f1, category, "mp")});
        out.push_back({form_at(forms, 2), lemma_analysis(f1, category, "fs")});
        out.push_back({form_at(forms, 3), lemma_analysis(f1, category, "fp")});
    }
    return out;
}

bool fits_addition_line(std::string_view text) { return text.find_first_of(",\t\r\n") == std::string_view::npos; }

CompoundIdentification::CompoundIdentification(Form2Members& form) : form_(form) {
    Window& w = form_.window;
    form.bind_menu("smn_mcid", [this] { smn_mcid_Click(); });
    w.on("ONGLET_COMP_LB", EventKind::click, [this](Event& e) { ONGLET_COMP_LB_Click(e.index); });
    w.on("ONGLET_COMP_OPT", EventKind::click, [this](Event& e) { ONGLET_COMP_OPT_Click(e.index); });
    w.on("ONGLET_COMP_VAL", EventKind::click, [this](Event& e) { ONGLET_COMP_VAL_Click(e.index); });
    form_.dispatcher.add_pending_save([this] { return end_question(); });
}

void CompoundIdentification::ensure_panel() {
    Window& w = form_.window;
    const auto make = [&](ControlKind kind, std::string_view name, ControlId parent, double left, double top,
                          double width, double height, std::string_view caption) {
        if (w.find(name)) return;
        ControlRef c = w.add(kind, name, parent);
        c.move(left, top, width, height);
        c.set_caption(caption);
    };
    const auto make_element = [&](ControlKind kind, std::string_view name, int index, ControlId parent,
                                  double left, double top, double width, double height, std::string_view caption) {
        if (w.find(name, index)) return;
        ControlRef c = w.add_element(kind, name, index, parent);
        c.move(left, top, width, height);
        c.set_caption(caption);
    };

    if (!w.find("ONGLET_COMP")) {
        ControlRef panel = w.add(ControlKind::frame, "ONGLET_COMP");
        panel.move(0, 0, 8400, 7800);
        panel.set_caption("FLEXION COMPOSES");
        panel.hide();
    }
    const ControlId panel = *w.find("ONGLET_COMP");
    make(ControlKind::text_box, "ONGLET_COMP_AT", panel, 240, 360, 6000, 375, "");
    make(ControlKind::label, "ONGLET_COMP_LB2", panel, 6400, 400, 1800, 300, "");
    for (int i = 0; i < 9; ++i)
        make_element(ControlKind::label, "ONGLET_COMP_LB", i, panel, 240 + (i % 5) * 1560, 960 + (i / 5) * 480,
                     1440, 375, answer_captions[static_cast<std::size_t>(i)]);
    make(ControlKind::frame, "ONGLET_COMP_FR", panel, 240, 2040, 7800, 735, "Morphologie");
    const ControlId frame = *w.find("ONGLET_COMP_FR");
    for (int i = 0; i < 4; ++i)
        make_element(ControlKind::option_button, "ONGLET_COMP_OPT", i, frame, 240 + i * 1800, 300, 1500, 300,
                     option_captions[static_cast<std::size_t>(i)]);
    make(ControlKind::rich_text, "ONGLET_COMP_RTB", panel, 240, 2940, 6000, 3000, "");
    make_element(ControlKind::command_button, "ONGLET_COMP_VAL", 0, panel, 6400, 2940, 1700, 495, "VALIDER");
    make_element(ControlKind::command_button, "ONGLET_COMP_VAL", 1, panel, 6400, 3600, 1700, 495, "INTERROMPRE");
    if (!w.find("Text1")) {
        ControlRef text1 = w.add(ControlKind::rich_text, "Text1");
        text1.move(8500, 500, 6000, 8000);
        text1.hide();
    }
}

ControlRef CompoundIdentification::control(std::string_view name) { return form_.window.control(name); }
ControlRef CompoundIdentification::control(std::string_view name, int index) {
    return form_.window.control(name, index);
}

std::string CompoundIdentification::session_file(std::string_view name) const {
    std::string path = form_.resource_path();
    path += "\\dico\\comp/";
    path += name;
    return path;
}

void CompoundIdentification::smn_mcid_Click() {
    if (form_.refuse_during_session()) return;
    ensure_panel();
    Services& services = form_.services;
    const FileSystem& files = services.files;
    control("Text1").move(8500, 500);
    control("ONGLET_COMP").move(0, 0);

    const auto chosen = services.dialogs.open_file("Localiser la liste", "Text files (*.TXT)|*.TXT");
    if (!chosen) return;
    const std::vector<std::string> lines = files.read_lines(*chosen);
    const bool cut = lines.size() > static_cast<std::size_t>(max_cases);
    std::vector<std::string> candidates;
    candidates.reserve(cut ? static_cast<std::size_t>(max_cases) : lines.size());
    for (const std::string& line : lines) {
        if (candidates.size() == static_cast<std::size_t>(max_cases)) break;
        candidates.emplace_back(std::string_view(line).substr(0, line.find('\t')));
    }

    const std::string ajouts = session_file("AJOUTS.txt");
    const std::string etat = session_file("AJOUTS_ETAT.txt");
    const std::string antidico = session_file("ANTIDICO.txt");
    std::int32_t cas = 0;
    if (files.file_exists(ajouts)) {
        const auto answer = services.dialogs.input(
            "Vous avez déjà un fichier d'ajouts. Voulez-vous reprendre ce fichier (O/N) ?"_w, "", "O");
        if (!answer) return;
        // Every save appends to the three files: a session that could save nothing does not start.
        for (const std::string* path : {&etat, &antidico})
            if (!files.file_exists(*path)) throw Failure("fichier absent", *path);
        if (*answer == "O") {
            const std::vector<std::string> state = files.read_lines(etat);
            const auto number = parse_state(state.empty() ? std::string_view{} : std::string_view(state.front()));
            if (!number) throw Failure("nombre de cas illisible", etat, 1);
            cas = *number;
        }
    } else {
        files.create_folder(folder_of(ajouts));
        files.write_file(ajouts, crlf);
        files.write_file(etat, "0\r\n");
        files.write_file(antidico, "");
    }

    formes_session = std::move(candidates);
    form_.mode_revision = "idcomp";
    cas_session = cas;
    dernier_cas_sauve = cas;
    texte_sortie.clear();
    rejets_en_attente.clear();
    if (cut)
        services.dialogs.message(
            "La liste compte plus de 5000 lignes : seuls les 5000 premiers candidats sont présentés."_w);
    if (cas_session < nb_cas_session()) {
        ++cas_session;
        control("ONGLET_COMP").show();
        form_.session_open = true;
    }
    display_case();
}

void CompoundIdentification::display_case() {
    const bool in_range = cas_session >= 1 && cas_session <= nb_cas_session();
    control("ONGLET_COMP_AT").set_text(in_range ? formes_session[static_cast<std::size_t>(cas_session - 1)]
                                                : std::string());
    std::string label("cas n°"_w);
    label += format_whole(cas_session);
    label += " sur ";
    label += format_whole(nb_cas_session());
    control("ONGLET_COMP_LB2").set_caption(label);
}

void CompoundIdentification::ONGLET_COMP_LB_Click(int index) {
    if (!form_.session_open || index < 0 || index > 8) return;
    Dialogs& dialogs = form_.services.dialogs;
    const std::string candidate = control("ONGLET_COMP_AT").text();
    std::string addition;
    std::string rejection;
    if (index == 8) {
        rejection = candidate;
        rejection += crlf;
    } else {
        if (!fits_addition_line(candidate)) {
            dialogs.message("Le candidat ne doit contenir ni virgule ni tabulation."_w);
            return;
        }
        addition = candidate;
        addition += ',';
        if (index < 7) {
            addition += one_click_analyses[static_cast<std::size_t>(index)];
        } else {
            const auto category = dialogs.input("Catégorie ?"_w);
            if (!category) return;
            if (!fits_addition_line(*category)) {
                dialogs.message("La catégorie ne doit contenir ni virgule ni tabulation."_w);
                return;
            }
            addition += '.';
            addition += *category;
        }
        addition += "\t2\r\n";
    }
    control("ONGLET_COMP_RTB").set_text("");
    record_answer(addition, rejection, false);
}

void CompoundIdentification::ONGLET_COMP_OPT_Click(int index) {
    if (!form_.session_open || index < 0 || index > 3) return;
    const std::string candidate = control("ONGLET_COMP_AT").text();
    const int copies = index <= 1 ? 2 : 4;
    std::string forms;
    for (int i = 0; i < copies; ++i) {
        if (i > 0) forms += crlf;
        forms += candidate;
    }
    control("ONGLET_COMP_RTB").set_text(forms);
    for (int i = 0; i < 4; ++i)
        if (i != index) control("ONGLET_COMP_OPT", i).set_value(0);
}

void CompoundIdentification::ONGLET_COMP_VAL_Click(int index) {
    if (!form_.session_open || index < 0 || index > 1) return;
    Dialogs& dialogs = form_.services.dialogs;
    std::optional<MorphologyOption> option;
    for (const MorphologyOption o : {MorphologyOption::sm, MorphologyOption::sf, MorphologyOption::r,
                                     MorphologyOption::j}) {
        if (control("ONGLET_COMP_OPT", static_cast<int>(o)).value() == 1) {
            option = o;
            break;
        }
    }
    if (!option) {
        dialogs.message("Vous devez valider une option");
        return;
    }
    const std::string pane = control("ONGLET_COMP_RTB").text();
    StringSplit split;
    DECOUPER_CHAINE(pane, crlf, split);
    const std::vector<Addition> additions = morphology_additions(*option, split.pieces());
    std::string lines;
    for (const Addition& a : additions) {
        if (!fits_addition_line(a.forme)) {
            dialogs.message("Le candidat ne doit contenir ni virgule ni tabulation."_w);
            return;
        }
        lines += a.forme;
        lines += ',';
        lines += a.analyse;
        lines += "\t2\r\n";
    }
    control("ONGLET_COMP_RTB").set_text("");
    record_answer(lines, {}, index == 1);
}

void CompoundIdentification::record_answer(std::string_view additions, std::string_view rejection, bool save_now) {
    const std::size_t additions_before = texte_sortie.size();
    const std::size_t rejections_before = rejets_en_attente.size();
    const std::int32_t case_before = cas_session;
    texte_sortie += additions;
    rejets_en_attente += rejection;
    ++cas_session;
    if (save_now || cas_session % 10 == 0 || cas_session > nb_cas_session()) {
        BatchAnswer answer;
        try {
            answer = confirm_batch(cas_session - 1);
        } catch (...) {
            texte_sortie.resize(additions_before);
            rejets_en_attente.resize(rejections_before);
            cas_session = case_before;
            throw;
        }
        if (answer == BatchAnswer::refused) {
            // The batch is answered anew from its first case.
            texte_sortie.clear();
            rejets_en_attente.clear();
            cas_session = dernier_cas_sauve + 1;
        }
        if (cas_session > nb_cas_session()) {
            form_.session_open = false;
            control("ONGLET_COMP").hide();
            form_.services.dialogs.message("Session terminée"_w);
            throw ApplicationEnd{};
        }
    }
    display_case();
    for (int i = 0; i < 4; ++i) control("ONGLET_COMP_OPT", i).set_value(0);
}

CompoundIdentification::BatchAnswer CompoundIdentification::confirm_batch(std::int32_t last_case) {
    ControlRef text1 = control("Text1");
    text1.set_text(texte_sortie);
    text1.show();
    struct HideAfter {
        ControlRef& box;
        ~HideAfter() { box.hide(); }
    } hide_after{text1};
    const auto answer = form_.services.dialogs.input(batch_question, "CONFIRMER", "OUI");
    if (!answer || *answer != "OUI") return BatchAnswer::refused;
    write_batch(text1.text(), last_case);
    texte_sortie.clear();
    rejets_en_attente.clear();
    dernier_cas_sauve = last_case;
    return BatchAnswer::saved;
}

void CompoundIdentification::write_batch(std::string_view additions, std::int32_t last_case) {
    const FileSystem& files = form_.services.files;
    const std::string ajouts = session_file("AJOUTS.txt");
    const std::string etat = session_file("AJOUTS_ETAT.txt");
    const std::string antidico = session_file("ANTIDICO.txt");
    // Everything is read before the first write, so a missing file leaves the three as they were.
    std::string ajouts_text = files.read_file(ajouts);
    if (!files.file_exists(etat)) throw Failure("fichier absent", etat);
    std::string antidico_text = files.read_file(antidico);
    ajouts_text += crlf;
    ajouts_text += additions;
    antidico_text += crlf;
    antidico_text += rejets_en_attente;
    files.write_file(ajouts, ajouts_text);
    files.write_file(etat, format_whole(last_case));
    files.write_file(antidico, antidico_text);
}

EndVote CompoundIdentification::end_question() {
    if (!form_.session_open || (texte_sortie.empty() && rejets_en_attente.empty())) return EndVote::proceed;
    // The end is kept back until the user confirms the answers not yet saved.
    return confirm_batch(cas_session - 1) == BatchAnswer::saved ? EndVote::proceed : EndVote::cancel;
}

}  // namespace vd
