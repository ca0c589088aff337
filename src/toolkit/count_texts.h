#pragma once
// Counts in the messages and captions that the windows show: the number in digits, then its noun (and
// whatever agrees with it) in the number French gives it: the singular below two ("0 fichier",
// "1 fichier", "1 cas reconnu."), the plural from two on ("2 fichiers", "2 cas reconnus.").
// Elapsed times keep their own text (time_texts.h).

#include <string>
#include <string_view>

namespace vd {

// Appends `count`, a blank, and `singular` or `plural` as the count asks. Texts are Windows-1252.
void append_count(std::string& out, long long count, std::string_view singular, std::string_view plural);

// The same as a new string: count_text(3, "fichier", "fichiers") is "3 fichiers".
std::string count_text(long long count, std::string_view singular, std::string_view plural);

}  // namespace vd
