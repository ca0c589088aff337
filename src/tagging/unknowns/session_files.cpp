/*
 * Loads an identification session from its folder and saves it back as one set of files. The link
 * between the two is the pair DECISIONS and ETAT: a save writes one escaped record per line and
 * their number, and the next opening reads that many lines back. The decision files are output
 * only: each save rebuilds them whole by sorting the records of both lists by status. Reading
 * starts by finishing an interrupted set, so it has to come before any other use of these files.
 */
#include "tagging/unknowns/session_files.h"

#include <array>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/list_run.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

namespace {

// Shared by the opening and the save so that both name the same file: suffix "_NP" gives
// DECISIONS_NP.txt.
std::string decisions_path(std::string_view dossier_cible, std::string_view suffixe) {
    return path_in(dossier_cible, std::string("DECISIONS") + std::string(suffixe) + ".txt");
}

// The folder that holds MANQUANTS and the trace beside it: the root of a save's set.
std::string session_root(std::string_view dossier_cible) { return std::string(folder_of(dossier_cible)); }

// The range is checked before the cast, so the narrowing to 32 bits cannot change the value; the
// failure carries the path and line for the user.
std::int32_t whole(std::string_view text, const std::string& path, long line, std::string_view what) {
    const auto value = parse_whole(text);
    if (!value || *value < 0 || *value > INT32_MAX) throw Failure(std::string(what), path, line);
    return static_cast<std::int32_t>(*value);
}

// The saved records of a session: the lines of its DECISIONS file, unescaped, `count` at most.
std::vector<std::string> saved_records(const FileSystem& files, const std::string& path, std::size_t count) {
    std::vector<std::string> records;
    if (!files.file_exists(path)) return records;
    for (const std::string& line : files.read_lines(path)) {
        // The saved state, not the length of the file, decides how many records count: with a
        // state of 12, a thirteenth line is ignored. A shorter file gives fewer records.
        if (records.size() == count) break;
        records.push_back(unescape_record(line));
    }
    return records;
}

// Collects the text of each decision file in memory, in the order the records are filed, so that
// nothing is written until all of them are sorted.
struct DecisionFiles {
    std::string dico_gen, dico_partic, corrections, incorrections, etrangers, complexes;

    // Sorts one record by the number before its TAB: "0", TAB, "chat" adds "chat" and CR LF to
    // dico_gen. A record without a TAB, such as the empty one of an undecided case, or with a
    // status not listed below, adds nothing.
    void file(std::string_view record) {
        const std::optional<TabPair> pair = split_tab_pair(record);
        if (!pair) return;
        const auto status = parse_whole(pair->cle);
        if (!status) return;
        const std::string_view payload = pair->valeur;
        std::string* out = nullptr;
        switch (*status) {
            case 0: out = &dico_gen; break;
            case 1: out = &dico_partic; break;
            case 2: out = &corrections; break;
            case 3:
                // Status 3 covers two kinds of record; the complex kind can hold several lines,
                // each with its own "3", so it is cut up by line instead of being added as one
                // payload.
                if (is_complex_record(record)) {
                    complex(record);
                    return;
                }
                out = &incorrections;
                break;
            case 5: out = &etrangers; break;
            default: return;
        }
        *out += payload;
        *out += "\r\n";
    }

    // Each line "3" TAB taken TAB edited becomes taken TAB edited.
    void complex(std::string_view record) {
        // With a, b, c and d as words, the record "3 TAB a TAB b CR LF 3 TAB c TAB d" gives the
        // two lines "a TAB b" and "c TAB d", each closed by CR LF.
        std::size_t from = 0;
        while (from < record.size()) {
            std::size_t end = record.find("\r\n", from);
            if (end == std::string_view::npos) end = record.size();
            std::string_view line = record.substr(from, end - from);
            if (line.starts_with("3\t")) line.remove_prefix(2);
            if (!line.empty()) {
                complexes += line;
                complexes += "\r\n";
            }
            // Steps over the CR LF; after a last line without one, this passes the end of the
            // record and stops the loop.
            from = end + 2;
        }
    }
};

}  // namespace

SessionOpening read_session(const FileSystem& files, std::string_view dossier_cible, std::string_view suffixe) {
    // A save killed after it had decided its set is completed first: what is read below is then all
    // of one save.
    const std::string root = session_root(dossier_cible);
    finish_file_set(files, root);
    SessionOpening opening;
    const std::string suggestions_path = path_in(dossier_cible, "CORR_SUGGESTIONS.txt");
    if (files.file_exists(suggestions_path)) {
        for (const std::string& line : files.read_lines(suggestions_path)) {
            const std::optional<TabPair> pair = split_tab_pair(line);
            // A line without a TAB is kept as a key with an empty suggestion.
            const std::string_view key = pair ? pair->cle : std::string_view(line);
            const std::string_view info = pair ? pair->valeur : std::string_view{};
            opening.suggestions.append(CLE_ALPHA_LONGUEUR(key), key, std::string(info));
        }
    }
    const std::string liste = path_in(dossier_cible, std::string("LISTE") + std::string(suffixe) + ".txt");
    long line_number = 0;
    for (const std::string& line : files.read_lines(liste)) {
        ++line_number;
        const TabPair pair = checked_tab_pair(line, liste, line_number);
        SessionCase c;
        c.forme = pair.cle;
        c.occurrences = checked_count32(pair.valeur, liste, line_number);
        // A negative number is refused in the same way as an unreadable one.
        if (c.occurrences < 0) throw_unreadable_count(pair.valeur, liste, line_number);
        std::string conc = path_in(dossier_cible, std::string("CONC") + std::string(suffixe) + "/");
        // Each list line becomes one case or stops the reading, so the line number is also the
        // case number: case 7 takes its concordance from "7.txt".
        conc += format_whole(line_number);
        conc += ".txt";
        if (files.file_exists(conc)) c.concordance = files.read_file(conc);
        opening.cases.push_back(std::move(c));
        // Tested after the case is added, so a list of exactly 5000 lines sets the flag too.
        if (opening.cases.size() == static_cast<std::size_t>(max_session_cases)) {
            opening.limit_reached = true;
            break;
        }
    }
    const std::string etat = path_in(dossier_cible, std::string("ETAT") + std::string(suffixe) + ".txt");
    const std::vector<std::string> state = files.read_lines(etat);
    // An empty state file has no first line to take, so an empty text is passed on for whole to
    // judge.
    opening.etat = whole(state.empty() ? std::string_view{} : std::string_view(state.front()), etat, 1,
                         "nombre de cas illisible");
    opening.records = saved_records(files, decisions_path(dossier_cible, suffixe), static_cast<std::size_t>(opening.etat));
    return opening;
}

void create_trace_files(const FileSystem& files, std::string_view dossier_cible) {
    // The missing files appear together: a full disk half-way leaves none of them, not the first few.
    FileSetCommit set(files, session_root(dossier_cible));
    for (int i = 0; i <= 5; ++i) {
        const std::string path = path_in(dossier_cible, "MNQVUS" + format_whole(i) + ".txt");
        // Only missing files are staged, since staging an existing one would empty it.
        if (!files.file_exists(path)) set.stage(path, "");
    }
    set.commit();
}

std::vector<std::string> read_inflection_labels(const FileSystem& files, const std::string& path, std::size_t count) {
    std::vector<std::string> lines = files.read_lines(path);
    if (lines.size() < count + 1) throw Failure(std::string("libellés de flexion manquants"_w), path);
    return {lines.begin() + 1, lines.begin() + 1 + static_cast<std::ptrdiff_t>(count)};
}

void ENREGISTRER_SESSION(const FileSystem& files, std::string_view dossier_cible, const IdentificationSession& session,
                         std::int32_t n, std::string_view candidats_comp, std::string_view candidats_nomp) {
    const std::vector<std::string>& decisions = session.decisions_session();
    // A negative n saves no case and an n past the last case saves them all. Entry 0 is always
    // present in the session's records, so the subtraction cannot wrap.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), decisions.size() - 1);

    std::string trace, saved;
    for (std::size_t i = 1; i <= count; ++i) {
        // The trace takes the record as it stands, possibly over several lines; the saved copy is
        // escaped because the opening reads one record per line.
        trace += decisions[i];
        trace += "\r\n";
        saved += escape_record(decisions[i]);
        saved += "\r\n";
    }

    // Both sessions' saved records, FC then NP: a sitting of one list does not drop the other's.
    DecisionFiles out;
    for (const std::string_view suffixe : {"_FC", "_NP"}) {
        // This session's records come from memory, as its file on disk still holds the previous
        // save.
        if (suffixe == session.suffixe_session()) {
            for (std::size_t i = 1; i <= count; ++i) out.file(decisions[i]);
            continue;
        }
        const std::string path = decisions_path(dossier_cible, suffixe);
        const std::string other_etat = path_in(dossier_cible, std::string("ETAT") + std::string(suffixe) + ".txt");
        // Stays 0 when the other list has no state file, or one whose first line is not a positive
        // number; that list then files nothing.
        std::size_t other_count = 0;
        if (files.file_exists(other_etat)) {
            const std::vector<std::string> state = files.read_lines(other_etat);
            if (!state.empty())
                if (const auto v = parse_whole(state.front()); v && *v > 0) other_count = static_cast<std::size_t>(*v);
        }
        for (const std::string& r : saved_records(files, path, other_count)) out.file(r);
    }

    // Builds the new content without writing it: an existing "a" and a box "b" give "a CR LF b",
    // while a missing or empty file starts directly with the box.
    const auto appended = [&](std::string_view name, std::string_view box) {
        const std::string path = path_in(dossier_cible, name);
        std::string text = files.file_exists(path) ? files.read_file(path) : std::string();
        if (!text.empty()) text += "\r\n";
        text += box;
        return std::pair{path, text};
    };
    const auto comp = appended("CANDIDATS_COMP.txt", candidats_comp);
    const auto nomp = appended("CANDIDATS_NOMP.txt", candidats_nomp);

    // Everything is read before the first write; the files then take their new bytes as one set, so
    // that the state never counts records that the decision files lack, nor the other way round.
    FileSetCommit set(files, session_root(dossier_cible));
    // The suffix is joined to the folder's own name, which puts the trace beside the folder; this
    // is why the set is rooted one level up. The path must therefore not end in a slash.
    set.stage(std::string(dossier_cible) + "_TRX.txt", trace);
    set.stage(decisions_path(dossier_cible, session.suffixe_session()), saved);
    // These files are replaced, not extended, so a revised decision leaves its former file: a form
    // changed from status 0 to 5 moves from DICO_GEN to ETRANGERS.
    set.stage(path_in(dossier_cible, "DICO_GEN.txt"), out.dico_gen);
    set.stage(path_in(dossier_cible, "DICO_PARTIC.txt"), out.dico_partic);
    set.stage(path_in(dossier_cible, "CORRECTIONS.txt"), out.corrections);
    set.stage(path_in(dossier_cible, "INCORRECTIONS.txt"), out.incorrections);
    set.stage(path_in(dossier_cible, "ETRANGERS.txt"), out.etrangers);
    set.stage(path_in(dossier_cible, "CORRECTIONS_COMPLEXES.txt"), out.complexes);
    // The state is the bounded count, not n, so it equals the number of records staged in
    // DECISIONS.
    set.stage(path_in(dossier_cible, std::string("ETAT") + session.suffixe_session() + ".txt"),
              format_whole(static_cast<long long>(count)));
    set.stage(comp.first, comp.second);
    set.stage(nomp.first, nomp.second);
    set.commit();
}

}  // namespace vd
