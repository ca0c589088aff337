/*
 * Turns the candidate file into memory, collects the names the user files, and writes the result
 * back so that a later session can go on. Reading gives the candidates and, when a state file
 * exists, the candidate number and the lists already filled. Filing changes memory only, so
 * nothing reaches the folder until ENREGISTRER_CANDIDATS stages the three lists and the state file
 * and commits them together. Showing a candidate is separate: it fills the rows of a ReviewSession
 * and leaves the ProperNounSession alone.
 */
#include "tagging/review/proper_noun_session.h"

#include "members/window_members.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/user_text.h"

namespace vd {

std::vector<Candidate> read_candidates(std::string_view text, std::string_view path) {
    std::vector<Candidate> candidates;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    bool in_block = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (line.empty()) {
            in_block = false;
            continue;
        }
        // in_block is set only after a header has been pushed, so candidates.back() exists here.
        // The lines "Paris TAB 2", "a", "b", "" and "Rome TAB 1" give two candidates, the first
        // with contexts "a" and "b", the second with none.
        if (in_block) {
            std::string& contexts = candidates.back().contextes;
            contexts += line;
            contexts += crlf;
            continue;
        }
        const TabPair header = checked_tab_pair(line, path, static_cast<long>(n + 1));
        candidates.push_back({std::string(header.cle), checked_count(header.valeur, path, static_cast<long>(n + 1)), {}});
        in_block = true;
    }
    return candidates;
}

void ProperNounSession::file(Filing choice, std::string_view nom) {
    std::string* list = choice == Filing::general ? &liste_candidats_general
                        : choice == Filing::perso ? &liste_candidats_perso
                        : choice == Filing::quasi ? &liste_candidats_quasi
                                                  : nullptr;
    // Set even when the choice is to pass: no list grows, but the user has moved on, and closing
    // the window must still offer to save that progress.
    modifie_depuis_sauvegarde = true;
    if (!list) return;
    *list += nom;
    *list += crlf;
}

namespace {

constexpr std::string_view list_files[] = {"CANDIDATS.txt", "CANDIDATS_perso.txt", "CANDIDATS_quasi.txt"};

}  // namespace

ProperNounSession read_proper_noun_session(const FileSystem& files, std::string_view dossier_cible) {
    ProperNounSession s;
    s.dossier_cible = dossier_cible;
    const std::string folder = s.dossier_cible + "/";
    std::string* lists[] = {&s.liste_candidats_general, &s.liste_candidats_perso, &s.liste_candidats_quasi};
    s.cas_courant = 1;
    // Without ETAT.txt the list files are not even opened: the lists start empty, and the next
    // save replaces whatever those files held.
    if (files.file_exists(folder + "ETAT.txt")) {
        const std::string etat = files.read_file(folder + "ETAT.txt");
        // The upper bound keeps the number within a 32-bit long. A number past the last candidate
        // is accepted here, because a finished session saves its count plus one; the caller tests
        // for that.
        const std::optional<long long> number = parse_whole(etat);
        if (!number || *number < 1 || *number > 1'000'000'000)
            throw Failure(std::string("numéro de candidat illisible : "_w) + etat, folder + "ETAT.txt", 1);
        s.cas_courant = static_cast<long>(*number);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string path = folder + std::string(list_files[k]);
            if (!files.file_exists(path)) continue;
            for (const std::string& line : files.read_lines(path)) {
                // A save adds one more CR LF after each list, which leaves an empty line at its
                // end; skipping it keeps the lists from gaining a blank line at each resume.
                if (line.empty()) continue;
                *lists[k] += line;
                *lists[k] += crlf;
            }
        }
    }
    const std::string repere = folder + "REPERE.txt";
    // The candidates are the user's list, read as saved (UTF-8 or Windows-1252).
    s.candidats = read_candidates(read_user_text(files, repere), repere);
    return s;
}

void ENREGISTRER_CANDIDATS(const FileSystem& files, const ProperNounSession& session, long etat) {
    const std::string folder = session.dossier_cible + "/";
    const std::string* lists[] = {&session.liste_candidats_general, &session.liste_candidats_perso,
                                  &session.liste_candidats_quasi};
    // The lists and the next candidate as one set: a session resumed from lists newer than its
    // ETAT.txt would file names twice.
    FileSetCommit set(files, session.dossier_cible);
    for (std::size_t k = 0; k < 3; ++k) set.stage(folder + std::string(list_files[k]), *lists[k] + std::string(crlf));
    set.stage(folder + "ETAT.txt", format_whole(etat));
    set.commit();
}

std::string present_candidate(std::string_view contextes, ReviewSession& session) {
    session.reset();
    std::vector<std::string_view> lines;
    split_lines(contextes, lines);
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        session.lignes_occurrences.emplace_back(line);
        // The min handles short lines: a line of 60 characters is cut from 14, one of 30 is kept
        // whole. Without it the unsigned subtraction would wrap and substr would throw.
        session.contextes_droits.emplace_back(
            line.substr(line.size() - std::min(line.size(), candidate_key_length)));
    }
    TRIER_OCCURRENCES_DROITE(session);
    std::string pane;
    for (const std::size_t o : session.ordre_tri_droit) {
        pane += session.lignes_occurrences[o];
        pane += crlf;
    }
    return pane;
}

}  // namespace vd
