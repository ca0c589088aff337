#pragma once
// The state of a review session without a window: the case engine that applies the ticks of the case
// on screen to the review token table (keeping a change log for "REVISER" and a summary line), and
// the presentation of the next case (occurrence lines, reading columns, the two orders, the ticks).
//
// Cases count from 1 as the reports number them; occurrences, places and columns count from 0 here
// (occurrence i is the (i+1)-th position of the case's list whose cell is not "<M >").

#include "tagging/review/review_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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
inline constexpr std::size_t lemma_row_width = 25;  // lemma rows of the priority choice, right-aligned
inline constexpr int cases_between_saves = 10;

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

    // --- The flow of the session (the next-case command, the revision, the priority choice) ---
    // Chooses the case that the next-case command presents in `mode` ("levcon_s1", "levcon_s2",
    // "levcon_comp") into `table.cas_courant`: after a revision the case revised, else the next
    // pending case in index order (s2), the next queue entry (s1) or the next case (comp). In s1 the
    // press that presents a revised case steps the queue back one entry, so that the case that was
    // on screen comes next.
    void choose_next_case(ReviewTable& table, std::string_view mode);
    // Builds the priority queue from the ticked lemma rows: for each, its case keys in order, the
    // first case of each key that is not yet reviewed, duplicates kept.
    void build_priority_queue(const ReviewTable& table);
    // "REVISER": puts back the tag and the gap of every cell the last application changed, marks the
    // case applied last as pending, and asks the next run to present without applying.
    void revise(ReviewTable& table);
    // Counts a presented case; true every tenth, when the session saves.
    bool count_presented_case();

    // --- The check boxes of the case on screen (occurrences and places from 0, columns 0 to 4) ---
    // A left click has set box `column` of occurrence i to `ticked`; in the "levcon_" modes the other
    // boxes of that occurrence are cleared.
    void left_click(std::size_t i, std::size_t column, bool ticked, bool single_reading);
    // A right click on the occurrence at `place`: starts a range, or ends it ticking `column` of the
    // occurrences at the places from the start down to it (nothing when it lies above the start).
    void right_click(std::size_t place, std::size_t column);
    // Ticks column `column` of every occurrence, or clears it when occurrence 0 has it ticked.
    void toggle_column(std::size_t column);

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

    std::vector<long> file_prioritaire;       // the priority queue: case numbers
    std::size_t indice_file_prioritaire = 0;  // queue entries taken
    int compteur_sauvegarde = 0;              // cases presented since the last automatic save
    std::vector<std::uint8_t> coches_lemmes;  // ticks of the lemma rows of the priority choice
    std::optional<std::size_t> debut_plage;   // place of the right click that started a range
    // Whether a case was applied or revised since the last save (the end of the application then
    // asks to save).
    bool modifie_depuis_sauvegarde = false;

private:
    // Applies the ticks of the case on screen; false when nothing was applied. Appends the decision
    // string to `decision`.
    bool apply_shown_case(ReviewTable& table, std::string_view mode, std::string& decision);
    void apply_simple(ReviewTable& table, std::size_t i, std::string& decision);
    void apply_compound(ReviewTable& table, std::size_t i, std::string& decision);
    void log_cell(ReviewTable& table, std::size_t t);
    void clear_presentation();
};

// TRIER_OCCURRENCES: both orders and their inverses, from the left parts (read backwards) and the
// right parts; stable, by character codes.
void TRIER_OCCURRENCES(ReviewSession& session);
// TRIER_OCCURRENCES_DROITE: the right-context order and its inverse only.
void TRIER_OCCURRENCES_DROITE(ReviewSession& session);

// The column head of one dictionary analysis of `forme` ("1er.V:3s" of donne: "l=donner_V x=3s").
std::string reading_caption(std::string_view forme, std::string_view analyse);

// The case keys of a lemma line: its text cut at every "-" that stands between ">" and "<", so that a
// key holding a hyphen ("<M f=peut-être ...>") stays whole. Clears and fills `keys`.
void split_case_keys(std::string_view cles, std::vector<std::string_view>& keys);

// A lemma row of the priority choice: blanks in front up to 25 characters; a longer lemma as it is.
std::string lemma_row(std::string_view lemme);

// The member count written after "z=" in a compound tag: its two characters read as a leading number
// (blanks skipped); -1 without "z=" or without a digit.
int member_count(std::string_view tag);

}  // namespace vd
