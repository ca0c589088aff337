// The session files of the reviews, driving a session over a small token table as the case panel
// does. The first byte chooses the review and its order: the simple review in type order or in the
// order of the lemmas ticked first, reading #F_ETAT.txt, #INDEX_ms.txt and #INDEX_LEMMES.txt; or the
// compound review, reading #ETAT.txt and #INDEX_MK.txt. The files follow, cut at NUL bytes; the bytes
// after the last file are the user's ticks, one case after the other.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/review/compound_index.h"
#include "tagging/review/review_grid.h"
#include "tagging/review/review_reports.h"
#include "tagging/review/review_session.h"

using namespace vd;

namespace {

// One text of two lines: ambiguous words, a compound mark with its members, an empty cell.
ReviewTable token_table() {
    ReviewTable t;
    t.balises_table = {"<M f=Le l=le_D >", "<M f=la l=1e.P:fs/0.SM >", "<M f=ferme l=0.SF/1er.V:3s >",
                       "<MK f=au_lieu_du z=03 >", "<M f=au >", "<M f=lieu >", "<M f=du >", "<M >",
                       "<MK f=a_b z=2 >", "<M f=a >", "<M f=b >", "<M f=la l=1e.P:fs/0.SM >",
                       "<MK f=le_long z= >", "<M f=le >"};
    t.intervalles_table = {" ", "la ", "ferme ", "", "au ", "lieu ", "du\r\n", "", "", "a ", "b ", "la", "", "le"};
    t.premier_jeton_fichier = {0};
    t.tab_textes = {""};
    t.premiere_ligne_fichier = {0, 2};
    t.premier_jeton_ligne = {0, 7};
    return t;
}

std::string_view next_piece(std::string_view& input) {
    const std::size_t nul = input.find('\0');
    const std::string_view piece = input.substr(0, nul);
    input = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
    return piece;
}

}  // namespace

VD_FUZZ_ENTRY(review_sessions) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    ReviewTable table = token_table();
    const std::size_t tokens = table.balises_table.size();
    ReviewSession session;
    std::string mode;
    try {
        if (choice % 3 == 2) {
            mode = "levcon_comp";
            table.cas_courant = read_last_case_reviewed(next_piece(input), "#ETAT.txt");
            read_report(next_piece(input), "#INDEX_MK.txt", table.cles_cas, table.positions_cas, ReportValues::after_last_tab);
            check_compound_positions(table.positions_cas, table.balises_table, table.cas_courant, "#INDEX_MK.txt");
            if (table.cas_courant > static_cast<long>(table.cles_cas.size())) return 0;  // refused by the command
            table.statuts_cas.assign(table.cles_cas.size(), "0");
        } else {
            // Read and checked as the start of a session does.
            const std::string_view f_etat = next_piece(input);
            read_report(next_piece(input), "#INDEX_ms.txt", table.cles_cas, table.positions_cas);
            read_report(next_piece(input), "#INDEX_LEMMES.txt", table.lemmes_index, table.cles_par_lemme);
            table.statuts_cas = read_case_statuses(f_etat, "#F_ETAT.txt", table.cles_cas.size());
            for (std::size_t k = 0; k < table.positions_cas.size(); ++k)
                check_positions(table.positions_cas[k], tokens, "#INDEX_ms.txt", static_cast<long>(k + 1));
            check_case_occurrences(table.cles_cas, table.positions_cas, table.statuts_cas, table.balises_table, "#INDEX_ms.txt");
            mode = "levcon_s2";
            if (choice % 3 == 1) {
                // The lemmas ticked first, by the next bytes.
                session.coches_lemmes.assign(table.lemmes_index.size(), 0);
                for (std::size_t j = 0; j < session.coches_lemmes.size(); ++j)
                    session.coches_lemmes[j] = static_cast<std::uint8_t>(fuzz::take_byte(input) & 1);
                session.build_priority_queue(table);
                for (const long c : session.file_prioritaire)
                    fuzz::check(c >= 1 && c <= static_cast<long>(table.cles_cas.size()), "the queue holds cases of the index");
                mode = "levcon_s1";
            }
        }
    } catch (const Failure&) {
        return 0;
    }
    const auto nb_cas = static_cast<long>(table.cles_cas.size());

    // The presses of "PROCHAIN CAS", with a revision now and then, as long as the ticks last.
    for (int press = 0; press < 64; ++press) {
        session.choose_next_case(table, mode);
        try {
            session.APPLIQUER_ET_PRESENTER_CAS(table, mode);
        } catch (const Failure&) {
            break;  // a position outside the corpus: the command stops there
        }
        fuzz::check(table.balises_table.size() == tokens && table.intervalles_table.size() == tokens,
                    "the table keeps its tokens");
        fuzz::check(table.statuts_cas.size() == table.cles_cas.size(), "a status a case");
        if (table.cas_courant > nb_cas) break;
        fuzz::check(table.cas_courant >= 1, "the case presented is numbered from 1");
        fuzz::check(session.coches.size() == session.nb_occurrences_cas() &&
                        session.lignes_occurrences.size() == session.nb_occurrences_cas(),
                    "ticks and rows for each occurrence");
        for (std::size_t place = 0; place < session.nb_occurrences_cas(); ++place)
            fuzz::check(session.occurrence_at(place) < session.nb_occurrences_cas(), "a place shows an occurrence");
        session.pane_text(0);
        session.count_presented_case();
        if (input.empty()) break;
        const unsigned tick = fuzz::take_byte(input);
        if (tick == 0xFF) {
            session.revise(table);
            continue;
        }
        for (std::size_t i = 0; i < session.nb_occurrences_cas(); ++i)
            session.left_click(i, (tick + i) % reading_columns, true, mode != "levcon_comp");
        if (tick & 0x80 && session.nb_occurrences_cas() > 0) {
            session.right_click(0, tick % reading_columns);
            session.right_click(session.nb_occurrences_cas() - 1, tick % reading_columns);
        }
        if (tick & 0x40) session.toggle_column(tick % reading_columns);
    }
    return 0;
}
