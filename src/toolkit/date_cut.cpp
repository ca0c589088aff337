/*
 * Turns a typed answer such as "1-4" into a start and a length, and tests such a cut against a
 * date. read_date_cut trims the answer and makes the checks both forms share, then splits: the
 * statistics form bounds the answer's size, the home form accepts numbers of any size and
 * saturates them. It sees no date, so a cut it accepts may still run past one; passes_date_end
 * tells, and date_cut_refusal words the message.
 */
#include "toolkit/date_cut.h"

#include <charconv>
#include <limits>

#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"

namespace vd {

namespace {

// The digits as a number, the largest 32-bit one for a number past it.
std::int32_t saturated(std::string_view digits) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Both tests are needed: past 64 bits from_chars reports an error and leaves value at 0, while
    // 3000000000 parses without error yet does not fit the result.
    if (error == std::errc::result_out_of_range || value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool is_date_name(std::string_view name) { return name == "DATE" || name == "Date" || name == "date"; }

std::string date_cut_question(std::string_view exemple_date) {
    std::string question("Quelle partie de la date est-elle à prendre en compte ? Le format de date est : "_w);
    question += exemple_date;
    question += ". Inscrivez le n° du 1er caractère  pertinent, un tiret puis le nombre de caractères à retenir."_w;
    return question;
}

DateCutAnswer read_date_cut(std::string_view typed, DateCutForm form) {
    const std::string_view answer = trim_typed_blanks(typed);
    if (answer.find_first_not_of("0123456789-") != std::string_view::npos)
        return {std::nullopt, "Vous ne devez saisir que des chiffres. Recommencez"};
    const std::size_t dash = answer.find('-');
    const std::string_view dash_message = "Vous devez séparer les deux rubriques de votre réponse par un tiret. Recommencez"_w;
    if (dash == std::string_view::npos) return {std::nullopt, std::string(dash_message)};
    const std::string_view debut = answer.substr(0, dash);
    const std::string_view longueur = answer.substr(dash + 1);
    const std::string_view zero_message = "Le nombre de caractères pertinents ne peut être égal à zéro. Recommencez"_w;
    if (form == DateCutForm::statistics) {
        // Checked in this order: a length of 0, then the answer's size, then two numbers whose start names a
        // character ("1--4" holds none).
        const auto start = parse_whole(debut);
        const auto length = parse_whole(longueur);
        // Tested before the size, so that "123-0", five characters long, is told of its zero
        // length and not of its format.
        if (length && *length == 0) return {std::nullopt, std::string(zero_message)};
        const std::string_view format = "Vérifiez le format de cette saisie. Recommencez"_w;
        // Room for "1-4", "10-2" or "1-10"; with one character taken by the dash, the numbers are
        // short enough for the 32-bit casts below.
        if (answer.size() != 3 && answer.size() != 4) return {std::nullopt, std::string(format)};
        if (!start || !length || *start == 0 || *length < 0) return {std::nullopt, std::string(format)};
        return {DateCut{static_cast<std::int32_t>(*start), static_cast<std::int32_t>(*length)}, {}};
    }
    // The split is at the first dash, so only the second part can hold another: "1-2-3" gives
    // "2-3" and is refused.
    if (debut.empty() || longueur.empty() || longueur.find('-') != std::string_view::npos)
        return {std::nullopt, std::string(dash_message)};
    const DateCut cut{saturated(debut), saturated(longueur)};
    if (cut.longueur == 0) return {std::nullopt, std::string(zero_message)};
    return {cut, {}};
}

bool passes_date_end(const DateCut& cut, std::string_view date) {
    if (cut.debut <= 0) return false;
    // Counted in 64 bits, since both numbers may be saturated and their sum would overflow 32. On
    // "2001-03" (7 characters), 6-2 ends at 5 + 2 = 7 and fits; 9-4 ends at 12 and does not.
    return static_cast<std::int64_t>(cut.debut) - 1 + cut.longueur > static_cast<std::int64_t>(date.size());
}

std::string date_cut_refusal(const DateCut& cut, std::string_view date, std::string_view consequence) {
    std::string refusal("La plage "_w);
    append_whole(refusal, cut.debut);
    refusal += '-';
    append_whole(refusal, cut.longueur);
    refusal += " dépasse la fin de la date « "_w;
    refusal += date;
    refusal += " » ("_w;
    append_count(refusal, static_cast<long long>(date.size()), "caractère"_w, "caractères"_w);
    refusal += ')';
    refusal += consequence;
    return refusal;
}

}  // namespace vd
