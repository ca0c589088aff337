#pragma once
// The state of an identification session over one list of unknown forms (NP or FC), without any
// window: its cases, the case in hand, the return point of a revision and the decision records.
// The handlers show what it says; the session files are read and written apart (session_files.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct SessionCase {
    std::string forme;                 // as the list writes it
    std::int32_t occurrences = 0;      // the number shown before " occurrences."
    std::string concordance;           // the whole concordance file, "" without one
};

class IdentificationSession {
public:
    // The records are those of cases 1 to `etat` saved before; the session resumes at case etat + 1.
    // Requires etat < the number of cases.
    IdentificationSession(std::string suffixe, std::vector<SessionCase> cases, std::int32_t etat,
                          std::vector<std::string> saved_records);

    const std::string& suffixe_session() const { return suffixe_session_; }
    std::int32_t nb_cas_session() const { return static_cast<std::int32_t>(cases_.size()); }
    std::int32_t cas_session() const { return case_in_hand_; }
    std::int32_t ecart_retour() const { return steps_back_; }
    const SessionCase& case_at(std::int32_t n) const { return cases_.at(static_cast<std::size_t>(n - 1)); }
    const SessionCase& current() const { return case_at(case_in_hand_); }
    // Records indexed by case number (entry 0 unused), "" while undecided.
    const std::vector<std::string>& decisions_session() const { return decisions_; }

    // The case in hand is on screen: the next complex line starts its record afresh.
    void case_shown() { complex_started_ = false; }
    // Replaces the record of the case in hand.
    void record(std::string r);
    // A complex-correction line: the first after the case was shown replaces its record, later ones
    // are appended.
    void add_complex_line(std::string_view line);

    struct Step {
        bool ends = false;                 // the last case was decided: save, then end
        std::optional<std::int32_t> save;  // save the cases 1 to n
    };
    // After a decision: the next case, or the case left before a revision; a save before every case
    // whose number is a multiple of ten.
    Step advance();
    // The occurrences shown for case n become the number of pieces of its concordance cut at CR LF.
    void replace_count(std::int32_t n);

    // The forms of the up to ten cases before the one in hand, the nearest first.
    std::vector<std::string_view> review_forms() const;
    // Back `k` cases (1 to 10, and fewer than the case in hand), whose count is replaced; a save of
    // the cases up to the one reached when its number is a multiple of ten. Nothing when `k` is out
    // of range.
    std::optional<Step> jump_back(std::int32_t k);
    // The number of cases the end of the session saves: those before the case in hand, or before
    // the case left for a revision.
    std::int32_t end_count() const { return case_in_hand_ + steps_back_ - 1; }

private:
    std::string suffixe_session_;
    std::vector<SessionCase> cases_;
    std::vector<std::string> decisions_;
    std::int32_t case_in_hand_ = 1;
    std::int32_t steps_back_ = 0;
    bool complex_started_ = false;
};

}  // namespace vd
