#include "tagging/unknowns/text_corrections.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/unknowns/correction_resources.h"
#include "toolkit/count_texts.h"
#include "toolkit/backup_folder.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/case_rules.h"
#include "toolkit/known_forms.h"
#include "toolkit/list_run.h"
#include "toolkit/result_folder.h"
#include "toolkit/stamped_names.h"
#include "toolkit/formats/resource_loaders.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/text_set_rewrite.h"
#include "toolkit/time_texts.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

constexpr std::string_view line_end = "\r\n";

// The refusal of a correction that a tag of the texts cannot carry (tag_can_carry_words).
constexpr std::string_view uncarried_correction = "caractère de contrôle, \"<\", \">\", \"=\" ou guillemet dans la correction"_w;

bool contains(const std::vector<std::string>& list, std::string_view s) {
    for (const std::string& e : list)
        if (e == s) return true;
    return false;
}

bool holds_digit(std::string_view s) {
    for (const char c : s)
        if (c >= '0' && c <= '9') return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Automatic correction

struct AutoCorrectionTables {
    std::vector<std::string> formes_elidees;
    std::vector<std::string> postclitiques;
    KnownForms formes_connues;
    AnnexForms paires;  // rescor pairs first, then the accent pairs, each bucket in file order
};

namespace {

AutoCorrectionTables load_auto_correction_tables(const FileSystem& files, std::string_view kelmo_res) {
    AutoCorrectionTables t;
    for (const std::string& line : load_elided_forms(files, kelmo_res))
        if (!line.empty()) t.formes_elidees.push_back(line);
    for (const std::string& line : read_utility_file(files, kelmo_res, "postclit1.txt")) {
        const std::string entry(before_tab(line));
        if (entry.empty()) continue;
        t.postclitiques.push_back(entry);
        // The same post-clitic with the typographic apostrophe, as texts typed in a word processor hold it.
        if (const std::size_t q = entry.find('\''); q != std::string::npos) {
            std::string variant = entry;
            variant[q] = static_cast<char>(146);
            t.postclitiques.push_back(std::move(variant));
        }
    }
    CHARGER_DICO_FORMES_SIMPLES(files, kelmo_res, t.formes_connues);
    CHARGER_ETRANGERS(files, kelmo_res, t.formes_connues);
    CHARGER_COMPOSANTS(files, kelmo_res, t.formes_connues);
    CHARGER_ABREVIATIONS(files, kelmo_res, t.formes_connues);
    CHARGER_ROMAINS(files, kelmo_res, t.formes_connues);
    CHARGER_PAIRES_RESCOR(files, kelmo_res, t.paires);
    const std::string accents = resource_file(kelmo_res, resource_paths::accent_corrections);
    for_each_tab_pair(read_bucket_folder(files, accents), accents, [&](const BucketKey& key, long, const TabPair& pair) {
        t.paires.append(key, pair.cle, AnnexEntry{std::string(pair.valeur), 0});
    });
    return t;
}

}  // namespace

std::string corrected_word_tags(std::string_view f, const std::vector<std::string>& formes_elidees,
                                const std::vector<std::string>& postclitiques) {
    if (const std::size_t q = f.find('\''); q != std::string_view::npos && contains(formes_elidees, f.substr(0, q)))
        return "<M f=" + std::string(f.substr(0, q + 1)) + " fz=1><M f=" + std::string(f.substr(q + 1)) + " fz=1 >";
    if (const std::size_t h = f.rfind('-'); h != std::string_view::npos && contains(postclitiques, f.substr(h + 1)))
        return "<M f=" + std::string(f.substr(0, h)) + " fz=1><M f=-" + std::string(f.substr(h + 1)) + " fz=1 >";
    if (const std::size_t b = f.find(' '); b != std::string_view::npos)
        return "<M f=" + std::string(f.substr(0, b)) + " fz=1> <M f=" + std::string(f.substr(b + 1)) + " fz=1 >";
    return "<M f=" + std::string(f) + " fz=1 >";
}

std::string auto_correction_message(const AutoCorrectionCounts& c) {
    std::string m("Terminé !"_w);
    m += line_end;
    append_count(m, c.nb_mots_texte, "mot", "mots");
    m += line_end;
    append_count(m, c.inconnus, "inconnu", "inconnus");
    m += line_end;
    append_count(m, c.resolus, "résolu"_w, "résolus"_w);
    m += line_end;
    append_count(m, c.non_resolus, "non-résolu"_w, "non-résolus"_w);
    return m;
}

AutoCorrectionCounts correct_texts_automatically(const FileSystem& files, std::string_view kelmo_res,
                                            std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                                            std::string_view texte_horodatage, ProgressBoxes& progress) {
    const AutoCorrectionTables t = load_auto_correction_tables(files, kelmo_res);
    const std::string dossier_source = std::string(dossier_liste) + "/SORVEN_TT";
    require_listed_texts(files, dossier_source, tab_liste);
    // The corrected texts and their control list appear together, or not at all: a full disk leaves
    // no half corpus, nor texts without the list of what stayed unresolved in them. Beside an earlier
    // run's, they take one suffix ("_2"), so that the list still goes with its texts.
    const std::string dossier_sortie = dossier_source + "/CORR_" + std::string(texte_horodatage);
    const std::string suffix = unused_stamp(
        files, "", {{dossier_sortie, ""}, {std::string(dossier_liste) + "/controle_corrections", ".txt"}});
    const std::string sortie = "SORVEN_TT/CORR_" + std::string(texte_horodatage) + suffix + "/";
    ResultFolder result(files, std::string(dossier_liste));
    progress.show_cleared();
    progress.print_status("Corrections.");

    AutoCorrectionCounts counts;
    CountingTable unresolved;
    LineSplit split;
    std::vector<std::string_view> lines;
    std::string mot;
    std::string out;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        draw_file_progress(progress, "Correction.", static_cast<std::int64_t>(i + 1),
                           static_cast<std::int64_t>(tab_liste.size()));
        const std::string text = files.read_file(text_path(dossier_source, tab_liste[i]));
        split_lines(text, lines);
        out.clear();
        for (const std::string_view line : lines) {
            if (line.empty()) continue;
            DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
            out += split.gap(0);
            for (std::size_t k = 0; k < split.count(); ++k) {
                const std::string_view balise = split.tags[k];
                std::string replaced;
                bool rewritten = false;
                if (balise.starts_with("<M ")) {
                    ++counts.nb_mots_texte;
                    const ParsedTag tag = ANALYSER_BALISE(balise);
                    mot.assign(tag.forme_balise);
                    MINUSCULISER(mot);
                    const BucketKey key = CLE_ALPHA_LONGUEUR(mot);
                    const bool candidate =
                        tag.forme_balise.size() >= 3 && !holds_digit(tag.forme_balise) &&
                        !(mot.starts_with('-') && contains(t.postclitiques, std::string_view(mot).substr(1))) &&
                        t.formes_connues.find(key, mot) == KnownForms::npos;
                    if (candidate) {
                        ++counts.inconnus;
                        rewritten = true;
                        if (const std::size_t at = t.paires.find(key, mot); at != AnnexForms::npos) {
                            ++counts.resolus;
                            replaced = corrected_word_tags(t.paires.value(key, at).remplacements_annexes,
                                                           t.formes_elidees, t.postclitiques);
                        } else {
                            ++counts.non_resolus;
                            replaced.assign(balise.substr(0, balise.size() - 1));
                            replaced += " fz=2 >";
                            AJOUTER_AU_LEXIQUE(unresolved, CLE_ALPHA_LONGUEUR(tag.forme_balise), tag.forme_balise, "");
                        }
                    }
                }
                if (rewritten)
                    out += replaced;
                else
                    out += balise;
                out += split.gap(k + 1);
            }
            out += line_end;
        }
        result.write(sortie + tab_liste[i] + ".txt", out);
    }

    std::string control;
    for (const BucketKey key : lettered_and_class_0_buckets()) {
        for (std::size_t k = 0; k < unresolved.count(key); ++k) {
            control += unresolved.key(key, k);
            control += '\t';
            control += format_whole(unresolved.value(key, k).lexique_freq);
            control += line_end;
        }
    }
    result.write("controle_corrections" + suffix + ".txt", control);
    result.commit();
    counts.written = {sortie.substr(0, sortie.size() - 1), "controle_corrections" + suffix + ".txt"};
    return counts;
}

// ---------------------------------------------------------------------------------------------------
// Word-by-word correction from a list

std::string case_taken_over(std::string_view old_form, std::string_view replacement) {
    std::string nouveau(replacement);
    switch (ANALYSER_CASSE(old_form)) {
    case 1:
        if (!nouveau.empty()) nouveau[0] = capital_of(nouveau[0]);
        break;
    case 2:
        for (char& c : nouveau) c = capital_of(c);
        break;
    default:
        break;
    }
    return nouveau;
}

namespace {

// The fx= attribute of the fields `t2` of a tag (what follows its form), without its blank: empty when
// the tag carries none.
std::string_view earlier_form_field(std::string_view t2) {
    for (std::size_t at = 0; at < t2.size();) {
        const std::size_t blank = t2.find(' ', at);
        const std::string_view field = t2.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at);
        if (field.starts_with("fx=")) return field;
        if (blank == std::string_view::npos) break;
        at = blank + 1;
    }
    return {};
}

}  // namespace

std::string word_by_word_tag(std::string_view balise, std::string_view old_form, std::string_view nouveau) {
    const std::size_t f = balise.find("f=");
    const std::string_view t1 = f == std::string_view::npos ? std::string_view{} : balise.substr(0, f);
    const std::string_view rest = f == std::string_view::npos ? std::string_view{} : balise.substr(f + 2);
    const std::size_t blank = rest.find(' ');
    const std::string_view t2 = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    // A word corrected before keeps the form its text first had: a tag carries one fx=, the first.
    const std::string_view earlier = earlier_form_field(t2);
    const std::string_view first_form = earlier.empty() ? old_form : earlier.substr(3);
    if (nouveau.find(' ') != std::string_view::npos) {
        std::string group = "<cw fx=" + std::string(first_form) + " >";
        std::size_t start = 0;
        while (true) {
            const std::size_t next = nouveau.find(' ', start);
            group += "<w f=";
            group += nouveau.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
            group += " >";
            if (next == std::string_view::npos) break;
            start = next + 1;
        }
        group += "</cw>";
        return group;
    }
    std::string tag(t1);
    tag += "f=";
    tag += nouveau;
    // A word brought back to the form its text had is no longer a corrected word.
    if (nouveau != first_form) {
        tag += " fx=";
        tag += first_form;
    }
    tag += ' ';
    if (earlier.empty()) {
        tag += t2;
    } else {
        // The fields as they were, less the earlier fx= and its blank.
        const std::size_t at = static_cast<std::size_t>(earlier.data() - t2.data());
        tag += t2.substr(0, at);
        tag += t2.substr(std::min(t2.size(), at + earlier.size() + 1));
    }
    return tag;
}

WordByWordCorrection correct_word_by_word(const FileSystem& files, const Clock& clock,
                                          std::string_view liste_corrections, std::string_view dossier_liste,
                                          const std::vector<std::string>& tab_liste, CharsetTally* read) {
    BucketTable<std::string> corrections;
    {
        const std::vector<std::string> lines = read_user_lines(files, liste_corrections, read);
        long number = 0;
        for (const std::string& line : lines) {
            ++number;
            if (trim_typed_blanks(line).empty()) continue;
            // The form and its correction are what the user typed between the blanks an editor leaves.
            const TabPair pair = checked_tab_pair(line, liste_corrections, number);
            const std::string_view form = trim_typed_blanks(pair.cle);
            const std::string_view replacement = trim_typed_blanks(pair.valeur);
            // Each word of a correction stands in a tag of the texts: one that a tag cannot carry, or none
            // at all, is refused with its line before anything is written.
            if (replacement.empty()) throw Failure("correction vide", std::string(liste_corrections), number);
            if (!tag_can_carry_words(replacement))
                throw Failure(std::string(uncarried_correction), std::string(liste_corrections), number);
            corrections.append(CLE_ALPHA_LONGUEUR(form), form, std::string(replacement));
        }
    }
    const std::string dossier_source = std::string(dossier_liste) + "/SORVEN_TT";
    require_listed_texts(files, dossier_source, tab_liste);
    // The texts as they were, kept in AVANT_CORMAM, and the corrected texts take their places together,
    // as one set: a failure, a full disk or a kill before the set is decided leaves the corpus and
    // AVANT_CORMAM as they were; once decided, the set is whole or completed by the next run.
    FileSetCommit set(files, dossier_source);
    WordByWordCorrection done;
    LineSplit split;
    std::vector<std::string_view> lines;
    std::string mot;
    try {
        // The folder is named after the stamp already: a run within the same second keeps its texts
        // beside the earlier backup ("_2"), never inside it.
        done.backup = unused_folder(files, dossier_source + "/AVANT_CORMAM/" + HORODATAGE(clock));
        stage_listed_texts_backup(set, dossier_source, tab_liste, done.backup);
        rewrite_listed_texts_into(
            files, set, dossier_source, tab_liste, 1, listed_text_sizes(files, dossier_source, tab_liste),
            [](SpareBuffers<std::string>& spare) { return spare.take(); },
            [&](unsigned, const std::string& text, std::string& out) {
                std::int64_t corrected = 0;
                split_lines(text, lines);
                for (const std::string_view line : lines) {
                    if (!line.empty()) {
                        DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
                        out += split.gap(0);
                        for (std::size_t k = 0; k < split.count(); ++k) {
                            const std::string_view balise = split.tags[k];
                            const ParsedTag tag = ANALYSER_BALISE(balise);
                            mot.assign(tag.forme_balise);
                            MINUSCULISER(mot);
                            const BucketKey key = CLE_ALPHA_LONGUEUR(mot);
                            const std::size_t at = corrections.find(key, mot);
                            bool done = false;
                            if (at != BucketTable<std::string>::npos) {
                                const std::string nouveau = case_taken_over(tag.forme_balise, corrections.value(key, at));
                                // A word whose form is already the correction, case included, is left as
                                // it is: a list run again corrects nothing twice. A one-word correction
                                // keeps the tag's fields around its f=; a tag without one (a punctuation
                                // sign given by its code) has none to carry the new form.
                                if (nouveau != tag.forme_balise &&
                                    (nouveau.find(' ') != std::string::npos || balise.find("f=") != std::string_view::npos)) {
                                    out += word_by_word_tag(balise, tag.forme_balise, nouveau);
                                    ++corrected;
                                    done = true;
                                }
                            }
                            if (!done) out += balise;
                            out += split.gap(k + 1);
                        }
                    }
                    out += line_end;
                }
                return corrected;
            },
            [](std::size_t) {}, [&](std::size_t, std::int64_t corrected) { done.corrections += corrected; });
        // No word of the list in the texts: the set is dropped unwritten, and no backup is made of texts
        // that did not change.
        if (done.corrections == 0) {
            done.backup.clear();
            return done;
        }
        set.commit();
    } catch (const Failure& f) {
        throw rewrite_failure(f, set);
    }
    return done;
}

// ---------------------------------------------------------------------------------------------------
// Re-cutting of ligatures, apostrophes and slashes

std::optional<std::string> recut_word_token(std::string_view f) {
    const auto replace_first = [&](std::size_t at, std::string_view by) {
        return "<M f=" + std::string(f.substr(0, at)) + std::string(by) + std::string(f.substr(at + 1)) + " >";
    };
    if (const std::size_t at = f.find(static_cast<char>(156)); at != std::string_view::npos) return replace_first(at, "oe");
    if (const std::size_t at = f.find(static_cast<char>(140)); at != std::string_view::npos) return replace_first(at, "OE");
    if (const std::size_t at = f.find(static_cast<char>(247)); at != std::string_view::npos) return replace_first(at, "oe");
    const std::size_t n = f.size();
    const std::size_t doubled = f.find("''");
    if (n > 2) {
        const std::size_t q = f.find('\'');
        if (doubled == std::string_view::npos && q == n - 2)
            return "<M f=" + std::string(f.substr(0, n - 2)) + " ><P f=' ><P f=" + std::string(f.substr(n - 1)) + " >";
        if (doubled == std::string_view::npos && q == n - 3)
            return "<M f=" + std::string(f.substr(0, n - 3)) + " ><P f=' ><P f=" + std::string(f.substr(n - 2)) + " >";
        if (doubled != std::string_view::npos)
            return "<M f=" + std::string(f.substr(0, doubled)) + "' ><M f=" + std::string(f.substr(doubled + 2)) + " >";
    }
    if (const std::size_t s = f.find('/'); s != std::string_view::npos)
        return "<M f=" + std::string(f.substr(0, s)) + " ><P f=/ ><P f=" + std::string(f.substr(s + 1)) + " >";
    return std::nullopt;
}

std::vector<std::string> recut_glued_words(const FileSystem& files, std::string_view dossier_liste, const std::vector<std::string>& tab_liste) {
    const std::string dossier_source = std::string(dossier_liste) + "/SORVEN_TT";
    require_listed_texts(files, dossier_source, tab_liste);
    // The re-cut texts and the progress record appear together or not at all, beside an earlier run's
    // under one suffix ("SORVEN_TT_NEW_2" with "CONTROLE_2.txt"): an earlier copy is never replaced.
    const std::string suffix = unused_stamp(files, "", {{std::string(dossier_liste) + "/SORVEN_TT_NEW", ""},
                                                        {std::string(dossier_liste) + "/CONTROLE", ".txt"}});
    ResultFolder result(files, std::string(dossier_liste));
    std::string controle;
    LineSplit split;
    std::vector<std::string_view> lines;
    std::string out;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        const std::size_t number = i + 1;
        if (number % 10 == 0)
            controle += format_whole(static_cast<long long>(number)) + "/" +
                        format_whole(static_cast<long long>(tab_liste.size())) + "\r\n";
        const std::string text = files.read_file(text_path(dossier_source, tab_liste[i]));
        split_lines(text, lines);
        out.clear();
        for (const std::string_view line : lines) {
            if (line.starts_with("<VRDN")) {
                out += line;
            } else {
                DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
                out += split.gap(0);
                for (std::size_t k = 0; k < split.count(); ++k) {
                    const std::string_view balise = split.tags[k];
                    std::optional<std::string> recut;
                    if (balise.starts_with("<M ")) recut = recut_word_token(ANALYSER_BALISE(balise).forme_balise);
                    if (recut)
                        out += *recut;
                    else
                        out += balise;
                    out += split.gap(k + 1);
                }
            }
            out += line_end;
        }
        result.write("SORVEN_TT_NEW" + suffix + "/" + tab_liste[i] + ".txt", out);
    }
    result.write("CONTROLE" + suffix + ".txt", controle);
    result.commit();
    return {"SORVEN_TT_NEW" + suffix, "CONTROLE" + suffix + ".txt"};
}

}  // namespace vd
