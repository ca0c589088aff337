#pragma once
// The part of a date that a partition by date keeps, as both windows ask it: the home window's opening
// of an index ("&Ouvrir", criterion DATE) and the statistics window's "Macro-distribution" (key DATE).
// The answer is a start and a length, as the question says ("1-4" the year, "2-1" the century's digit,
// "3-2" the year's last two digits); a cut that reaches past the end of a date is refused by both, naming
// the date, rather than making a value of what that date does not hold.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// Whether a metadata name or a typed key names the date ("DATE", "Date" or "date").
bool is_date_name(std::string_view name);

// `longueur` characters from character `debut` (from 1); a start of 0 keeps the whole date.
struct DateCut {
    std::int32_t debut = 0;
    std::int32_t longueur = 0;
};

// The question, with `exemple_date` (the corpus's first date) for the user to count on: "Quelle partie
// de la date est-elle à prendre en compte ? Le format de date est : 1857-03-01. Inscrivez ...".
std::string date_cut_question(std::string_view exemple_date);

// What each window takes of an answer beyond the common checks (only digits and "-", a "-", a length
// above 0). The home window: two numbers on either side of one "-", a start of 0 keeping the whole date.
// The statistics window: an answer of 3 or 4 characters whose start is above 0.
enum class DateCutForm { home, statistics };

// The cut an answer gives, or the message that refuses it. The blanks at the ends of the answer are no
// part of it.
struct DateCutAnswer {
    std::optional<DateCut> cut;
    std::string refusal;  // empty when the answer is accepted
};
DateCutAnswer read_date_cut(std::string_view answer, DateCutForm form);

// Whether `cut` reaches past the end of `date` (never for a start of 0).
bool passes_date_end(const DateCut& cut, std::string_view date);

// "La plage 9-4 dépasse la fin de la date « 2001-03 » (7 caractères)" then `consequence`
// (" : rien n'a été écrit. Recommencez").
std::string date_cut_refusal(const DateCut& cut, std::string_view date, std::string_view consequence);

}  // namespace vd
