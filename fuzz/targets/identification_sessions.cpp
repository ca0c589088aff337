// The session files of the identifications, in a scratch folder. The first byte chooses the session:
// the proper nouns (REPERE.txt, whose blocks read_candidates is also checked on by itself, ETAT.txt
// when bit 1 is set, CANDIDATS.txt, CANDIDATS_perso.txt, CANDIDATS_quasi.txt) or the unknown forms of
// list FC or NP (LISTE, the concordances 1 and 2, ETAT, DECISIONS, CORR_SUGGESTIONS.txt, and the other
// list's ETAT and DECISIONS). The files follow, cut at
// NUL bytes; the bytes after the last are the user's decisions. The session runs as its panel runs it,
// saves, and opens again from what it saved: the same state and the same records come back.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/review/proper_noun_session.h"
#include "tagging/unknowns/decision_records.h"
#include "tagging/unknowns/session_files.h"
#include "toolkit/utf8_conversion.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// A list as a resumed session reads it: its non-empty lines, each followed by CR LF.
std::string without_empty_lines(std::string_view list) {
    std::vector<std::string_view> lines;
    split_lines(list, lines);
    std::string out;
    for (const std::string_view line : lines)
        if (!line.empty()) out.append(line).append("\r\n");
    return out;
}

// The blocks of REPERE.txt as read_candidates reads them: a header "name TAB frequency" then its context
// lines, each ended by CR LF, up to an empty line; or a failure naming the file and a header line.
void candidate_blocks(std::string_view repere) {
    std::string text;
    read_as_windows_1252(repere, text);
    std::vector<Candidate> candidates;
    try {
        candidates = read_candidates(text, "REPERE.txt");
    } catch (const Failure& f) {
        fuzz::check(f.file() == "REPERE.txt" && f.line() >= 1, "a refused header is named by its line");
        return;
    }
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::size_t k = 0;
    for (std::size_t n = 0; n < lines.size();) {
        if (lines[n].empty()) {
            ++n;
            continue;
        }
        fuzz::check(k < candidates.size(), "a candidate per block");
        const Candidate& c = candidates[k++];
        fuzz::check(c.nom == lines[n].substr(0, lines[n].find('\t')), "a candidate is named by its header");
        std::string contexts;
        for (++n; n < lines.size() && !lines[n].empty(); ++n) contexts.append(lines[n]).append("\r\n");
        fuzz::check(c.contextes == contexts, "a candidate's contexts are the lines of its block");
    }
    fuzz::check(k == candidates.size(), "no candidate but the blocks");
}

void proper_nouns(const FileSystem& files, const std::string& folder, std::string_view input, bool with_state) {
    candidate_blocks(input.substr(0, input.find('\0')));
    files.write_file(folder + "/REPERE.txt", fuzz::take_piece(input));
    const std::string_view etat = fuzz::take_piece(input);
    if (with_state) files.write_file(folder + "/ETAT.txt", etat);
    for (const char* name : {"/CANDIDATS.txt", "/CANDIDATS_perso.txt", "/CANDIDATS_quasi.txt"})
        files.write_file(folder + name, fuzz::take_piece(input));
    ProperNounSession s;
    try {
        s = read_proper_noun_session(files, folder);
    } catch (const Failure&) {
        return;
    }
    fuzz::check(s.cas_courant >= 1, "the candidate to show is numbered from 1");
    if (s.cas_courant > s.nb_cas_total()) return;  // every candidate filed: the session is over

    ReviewSession rows;
    long saved = 0;
    while (!input.empty()) {
        const Candidate& candidate = s.candidats[static_cast<std::size_t>(s.cas_courant - 1)];
        const std::string pane = present_candidate(candidate.contextes, rows);
        fuzz::check(pane.size() == candidate.contextes.size(), "every context line shown once");
        s.file(static_cast<Filing>(fuzz::take_byte(input) % 4), candidate.nom);
        const long cas = s.cas_courant;
        if (cas % candidates_between_saves == 0 || cas >= s.nb_cas_total()) {
            ENREGISTRER_CANDIDATS(files, s, cas + 1);
            saved = cas + 1;
        }
        if (cas >= s.nb_cas_total()) break;
        ++s.cas_courant;
    }
    if (saved != s.cas_courant + 1) {
        ENREGISTRER_CANDIDATS(files, s, s.cas_courant);  // an interruption: the candidate on screen comes next
        saved = s.cas_courant;
    }
    const ProperNounSession resumed = read_proper_noun_session(files, folder);
    fuzz::check(resumed.cas_courant == saved, "the session resumes where it was saved");
    fuzz::check(resumed.liste_candidats_general == without_empty_lines(s.liste_candidats_general) &&
                    resumed.liste_candidats_perso == without_empty_lines(s.liste_candidats_perso) &&
                    resumed.liste_candidats_quasi == without_empty_lines(s.liste_candidats_quasi),
                "the lists come back as saved");
    fuzz::check(resumed.candidats.size() == s.candidats.size(), "the candidates come back");
}

void unknown_forms(const FileSystem& files, const std::string& folder, std::string_view input, bool np) {
    const std::string suffixe = np ? "_NP" : "_FC";
    const std::string other = np ? "_FC" : "_NP";
    files.write_file(folder + "/LISTE" + suffixe + ".txt", fuzz::take_piece(input));
    files.create_folder(folder + "/CONC" + suffixe);
    files.write_file(folder + "/CONC" + suffixe + "/1.txt", fuzz::take_piece(input));
    files.write_file(folder + "/CONC" + suffixe + "/2.txt", fuzz::take_piece(input));
    files.write_file(folder + "/ETAT" + suffixe + ".txt", fuzz::take_piece(input));
    files.write_file(folder + "/DECISIONS" + suffixe + ".txt", fuzz::take_piece(input));
    files.write_file(folder + "/CORR_SUGGESTIONS.txt", fuzz::take_piece(input));
    files.write_file(folder + "/ETAT" + other + ".txt", fuzz::take_piece(input));
    files.write_file(folder + "/DECISIONS" + other + ".txt", fuzz::take_piece(input));

    SessionOpening opening;
    try {
        opening = read_session(files, folder, suffixe);
    } catch (const Failure&) {
        return;
    }
    fuzz::check(opening.records.size() <= static_cast<std::size_t>(opening.etat), "no more records than cases saved");
    if (opening.etat >= static_cast<std::int32_t>(opening.cases.size())) return;  // every case examined

    IdentificationSession s(suffixe, opening.cases, opening.etat, opening.records);
    const auto save = [&](std::int32_t n) { ENREGISTRER_SESSION(files, folder, s, n, "comp\r\n", ""); };
    while (!input.empty()) {
        s.case_shown();
        const SessionCase& c = s.current();
        correction_proposal(c.forme, opening.suggestions);
        const unsigned decision = fuzz::take_byte(input);
        const std::string line = take_line(c.concordance, decision * 7 % (c.concordance.size() + 1));
        switch (decision % 8) {
            case 0: s.record(record_nothing(c.forme)); break;
            case 1: s.record(record_proper_noun(decision & 8, c.forme)); break;
            case 2: s.record(record_foreign(static_cast<int>(decision >> 3) % 10, c.forme)); break;
            case 3: s.record(record_word_correction(c.forme, line, decision & 8)); break;
            case 4:
                s.add_complex_line(complex_line(line, c.forme));
                s.add_complex_line(complex_line(c.forme, line));
                break;
            case 5:
                if (const auto step = s.jump_back(static_cast<std::int32_t>(decision >> 3) % 11))
                    if (step->save) save(*step->save);
                continue;
            default: break;
        }
        const IdentificationSession::Step step = s.advance();
        if (step.ends) {
            save(*step.save);
            break;
        }
        if (step.save) save(*step.save);
    }
    const std::int32_t n = s.end_count();
    save(n);

    const SessionOpening resumed = read_session(files, folder, suffixe);
    fuzz::check(resumed.etat == n, "the state counts the cases saved");
    fuzz::check(resumed.records.size() == static_cast<std::size_t>(n), "a record for each case saved");
    for (std::int32_t i = 1; i <= n; ++i)
        fuzz::check(resumed.records[static_cast<std::size_t>(i - 1)] == s.decisions_session()[static_cast<std::size_t>(i)],
                    "a record comes back as it was decided");
}

}  // namespace

VD_FUZZ_ENTRY(identification_sessions) {
    static fuzz::ScratchFolder scratch("identification");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    const std::string folder = (scratch.path() / "MANQUANTS").string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (choice & 1) unknown_forms(files, folder, input, choice & 2);
    else proper_nouns(files, folder, input, choice & 2);
    return 0;
}
