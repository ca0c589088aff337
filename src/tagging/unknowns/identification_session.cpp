/*
 * Keeps a cursor over cases numbered from 1 and one record string per case. A decision goes into
 * the record of the case in hand through record or add_complex_line, and advance then moves the
 * cursor. jump_back lowers it and leaves the distance in steps_back_, which the next advance adds
 * back and clears.
 */
#include "tagging/unknowns/identification_session.h"

#include "toolkit/string_split.h"

namespace vd {

namespace {
constexpr std::int32_t review_depth = 10;
}

IdentificationSession::IdentificationSession(std::string suffixe, std::vector<SessionCase> cases, std::int32_t etat,
                                             std::vector<std::string> saved_records)
    : suffixe_session_(std::move(suffixe)), cases_(std::move(cases)), case_in_hand_(etat + 1) {
    decisions_.resize(cases_.size() + 1);
    // Records beyond the last case are ignored, and a case without a saved record keeps an empty
    // one.
    for (std::size_t i = 0; i < saved_records.size() && i + 1 < decisions_.size(); ++i)
        decisions_[i + 1] = std::move(saved_records[i]);
}

void IdentificationSession::record(std::string r) { decisions_[static_cast<std::size_t>(case_in_hand_)] = std::move(r); }

void IdentificationSession::add_complex_line(std::string_view line) {
    std::string& r = decisions_[static_cast<std::size_t>(case_in_hand_)];
    if (!complex_started_) r.clear();
    complex_started_ = true;
    r += line;
}

IdentificationSession::Step IdentificationSession::advance() {
    if (case_in_hand_ == nb_cas_session()) return {true, nb_cas_session()};
    if (steps_back_ != 0) {
        // A revision returns to where it began: from case 12, jump_back(3) goes to 9 and the next
        // advance to 12, not 10.
        case_in_hand_ += steps_back_;
        steps_back_ = 0;
    } else {
        ++case_in_hand_;
    }
    Step step;
    // The case reached is not yet decided, so reaching 20 saves 19; jump_back landing on 20 saves
    // 20, already passed.
    if (case_in_hand_ % 10 == 0) step.save = case_in_hand_ - 1;
    return step;
}

void IdentificationSession::replace_count(std::int32_t n) {
    SessionCase& c = cases_.at(static_cast<std::size_t>(n - 1));
    StringSplit pieces;
    DECOUPER_CHAINE(c.concordance, "\r\n", pieces);
    c.occurrences = static_cast<std::int32_t>(pieces.size());
}

std::vector<std::string_view> IdentificationSession::review_forms() const {
    std::vector<std::string_view> forms;
    for (std::int32_t k = 1; k <= review_depth && k < case_in_hand_; ++k) forms.push_back(case_at(case_in_hand_ - k).forme);
    return forms;
}

std::optional<IdentificationSession::Step> IdentificationSession::jump_back(std::int32_t k) {
    if (k < 1 || k > review_depth || k >= case_in_hand_) return std::nullopt;
    steps_back_ = k;
    case_in_hand_ -= k;
    replace_count(case_in_hand_);
    Step step;
    if (case_in_hand_ % 10 == 0) step.save = case_in_hand_;
    return step;
}

}  // namespace vd
