#pragma once
// The state of a review session without a window: the case engine that applies the ticks of the case
// on screen to the review token table (keeping a change log for "REVISER" and a summary line), and
// the presentation of the next case (occurrence lines, reading columns, the two orders, the ticks).
//
// Cases count from 1 as the reports number them; occurrences, places and columns count from 0 here
// (occurrence i is the (i+1)-th position of the case's list whose cell is not "<M >").

#include "tagging/review/review_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

inline constexpr std::size_t reading_columns = 5;   // check-box columns of the panel
inline constexpr std::size_t rows_shown = 40;       // occurrence rows the pane shows at a time
inline constexpr std::size_t left_part_length = 65;
inline constexpr std::size_t right_part_length = 75;
// Characters of one row of the pane, its CR LF included.
inline constexpr std::size_t pane_row_length = left_part_length + right_part_length + 2;

// A cell the engine changed, as it stood before.
struct ChangeLogEntry {
    std::size_t jeton;  // the token, from 0
    std::string balise;
    std::string intervalle;
};

// The review modes in which the engine applies ticks as readings of simple words.
bool simple_review_mode(std::string_view mode);

class ReviewSession {
public:
    // Empties every session member, as a new session starts.
    void reset();

    // Applies the case on screen (unless a revision was asked), logs its line in the summary, then
    // presents case `table.cas_courant` when one is left; `mode` is the review mode. Throws Failure
    // on a malformed position or a compound member walk that runs past the table.
    void APPLIQUER_ET_PRESENTER_CAS(ReviewTable& table, std::string_view mode);

    // Presents case c (from 1) of the table: occurrences, lines, orders, readings, ticks cleared.
    void present_case(const ReviewTable& table, std::string_view mode, long c);

    std::size_t nb_occurrences_cas() const { return jetons_occurrences.size(); }
    std::size_t nb_interpretations() const { return lectures.size(); }
    // The reading columns that can be ticked: the first five readings.
    std::size_t columns_in_use() const { return std::min(lectures.size(), reading_columns); }
    // The occurrence shown at `place` in the order chosen by `tri_droit_actif`.
    std::size_t occurrence_at(std::size_t place) const {
        return tri_droit_actif ? ordre_tri_droit[place] : ordre_tri[place];
    }
    // The text of the pane from `first_place`: up to 40 occurrence lines in the order shown, each
    // followed by CR LF.
    std::string pane_text(std::size_t first_place) const;
    // The first ticked column (0 to 4) of occurrence i, or -1.
    int ticked_column(std::size_t i) const;

    long cas_affiche = 0;            // the case whose rows are shown
    long dernier_cas_applique = 0;   // the case applied last
    bool revision_demandee = false;  // the next run presents without applying
    std::vector<ChangeLogEntry> modifications;  // the cells the last application changed

    // The case presented.
    std::string forme_cas;                        // the text highlighted in every row
    std::vector<std::size_t> jetons_occurrences;  // token (from 0) of each occurrence
    std::vector<std::string> lignes_occurrences;  // left part, then right part: 140 characters
    std::vector<std::string> contextes_droits;    // right part: 75 characters
    std::vector<std::size_t> ordre_tri;           // place -> occurrence, by left context read backwards
    std::vector<std::size_t> rang_tri;            // occurrence -> place in ordre_tri
    std::vector<std::size_t> ordre_tri_droit;     // place -> occurrence, by right context
    std::vector<std::size_t> rang_tri_droit;      // occurrence -> place in ordre_tri_droit
    std::vector<std::string> lectures;            // column heads "l=lemma_CAT x=code", one per reading
    std::vector<std::array<std::uint8_t, reading_columns>> coches;  // ticks of each occurrence
    bool tri_droit_actif = false;

private:
    // Applies the ticks of the case on screen; false when nothing was applied. Appends the decision
    // string to `decision`.
    bool apply_shown_case(ReviewTable& table, std::string_view mode, std::string& decision);
    void apply_simple(ReviewTable& table, std::size_t i, std::string& decision);
    void apply_compound(ReviewTable& table, std::size_t i, std::string& decision);
    void log_cell(const ReviewTable& table, std::size_t t);
    void clear_presentation();
};

// TRIER_OCCURRENCES: both orders and their inverses, from the left parts (read backwards) and the
// right parts; stable, by character codes.
void TRIER_OCCURRENCES(ReviewSession& session);
// TRIER_OCCURRENCES_DROITE: the right-context order and its inverse only.
void TRIER_OCCURRENCES_DROITE(ReviewSession& session);

// The column head of one dictionary analysis of `forme` ("1er.V:3s" of donne: "l=donner_V x=3s").
std::string reading_caption(std::string_view forme, std::string_view analyse);

// The member count written after "z=" in a compound tag: its two characters read as a leading number
// (blanks skipped); -1 without "z=" or without a digit.
int member_count(std::string_view tag);

}  // namespace vd
