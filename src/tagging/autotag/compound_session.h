#pragma once
// The state of a compound identification session, without a window: the candidates, the case in
// hand, the answers not yet saved and the batch rule (a batch is confirmed after cases 9, 19, 29 ...,
// after the last case, and at once on "INTERROMPRE").
//
// An addition line is "form,analysis", TAB, "2", CR LF, the analysis in the dictionary's own form (an
// optional lemma, ".", the category, optionally ":" and the inflection code), so that the compound
// integration and compound marking read it as any dictionary line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The options of the frame "Morphologie", by their index in ONGLET_COMP_OPT.
enum class MorphologyOption { sf = 0, sm = 1, r = 2, j = 3 };

// The analyses of the one-click answers 0 to 6 ("SFS" ... "EXPRESS"); "DIVERS" (7) takes "." and the
// category typed, "PASSER" (8) rejects the candidate.
inline constexpr std::array<std::string_view, 7> one_click_analyses = {".SF:s", ".SF:p", ".SM:s", ".SM:p",
                                                                       ".N",    ".A",    ".M"};

// One addition: the form and its analysis. `forme` points into the forms handed in.
struct Addition {
    std::string_view forme;
    std::string analyse;
};

// The additions of a validated morphology from the lines of the forms pane (F1 .. Fn, at least one):
// SM and SF give F1 ",.SM:x" for one line, else F1 ".SM:s" and F2 with the lemma F1 ".SM:p"; R and J give
// ".R:x" for one line, ".R:xs" / ".R:xp" for two, and ".R:ms" ".R:mp" ".R:fs" ".R:fp" on F1 to F4 for
// three or more (F4 empty with three lines). Lines beyond those used are ignored.
std::vector<Addition> morphology_additions(MorphologyOption option, const std::vector<std::string_view>& forms);

// Whether a text can stand as the form or the category of an addition line: it holds no ",", TAB, CR
// or LF, which separate the fields and the lines of the file.
bool fits_addition_line(std::string_view text);

// The addition lines of additions, each "form,analysis" TAB "2" CR LF; nothing when a form does not
// fit an addition line.
std::optional<std::string> addition_lines(const std::vector<Addition>& additions);

class CompoundSession {
public:
    // Starts on `candidates` after `saved_case` cases already saved and moves to the next case. False
    // when no case is left to answer.
    bool start(std::vector<std::string> candidates, std::int32_t saved_case);

    std::int32_t nb_cas_session() const { return static_cast<std::int32_t>(formes_session.size()); }
    // Whether a case is left to answer: cas_session lies within the candidates.
    bool case_in_hand() const { return cas_session >= 1 && cas_session <= nb_cas_session(); }
    // The candidate of the case in hand; empty when none is.
    std::string_view candidate() const;
    // "cas n°" case " sur " count.
    std::string case_label() const;

    // Records the answer of the case in hand and moves to the next case. True when a batch must now
    // be confirmed: then `batch_saved` or `batch_refused` follows, or `undo_answer` when the
    // confirmation failed.
    bool record_answer(std::string_view additions, std::string_view rejection, bool save_now);
    void undo_answer();
    // The batch up to the last case answered is in the files.
    void batch_saved();
    // The batch is answered anew from its first case.
    void batch_refused();
    // Whether every case has been answered.
    bool finished() const { return cas_session > nb_cas_session(); }
    // Whether answers wait to be saved.
    bool pending() const { return !texte_sortie.empty() || !rejets_en_attente.empty(); }

    std::vector<std::string> formes_session;  // the candidates, case 1 first
    std::int32_t cas_session = 0;             // the case on screen, from 1
    std::string texte_sortie;                 // additions not yet saved, each ended by CR LF
    std::string rejets_en_attente;            // rejected candidates not yet saved, each ended by CR LF
    std::int32_t dernier_cas_sauve = 0;       // the number the state file holds

private:
    struct Before {
        std::size_t additions = 0;
        std::size_t rejections = 0;
        std::int32_t cas = 0;
    } before_;
};

}  // namespace vd
