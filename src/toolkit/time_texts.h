#pragma once
// Time stamps for the names of backup folders and result files, and the elapsed-time texts of the end
// messages ("Segmenté et indexé en 2 minutes, 5 secondes").
//
// Stamps are made from the clock's local date and time in fixed French shapes, whatever the machine's
// locale: two-digit month, day, hours, minutes and seconds, four-digit year. Elapsed times are
// measured on the monotonic clock, so they neither wrap at midnight nor at 24 hours.

#include <chrono>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vd {

// Year, month, day, "_", hours, minutes, seconds: "20261213_063845" (15 characters).
std::string HORODATAGE(const Clock& clock);

// Two-digit year, month, day, "_", hours, minutes: "261213_0638" (11 characters).
std::string HORODATAGE_COURT(const Clock& clock);

// The time of day as the windows print it: "06:38:45".
std::string time_of_day(const Clock& clock);

// The text of a duration in whole seconds (what is below a second is dropped): hours " heures",
// minutes " minutes", seconds " secondes", parts of zero left out, joined by ", ", with no singular
// ("1 heures, 1 minutes, 1 secondes"); a duration below one second reads "1 secondes".
std::string texte_duree(std::chrono::steady_clock::duration duree);

// The time since `heure_debut`, a reading of clock.monotonic() that the caller took when the work
// began.
std::string DUREE_ECOULEE(const Clock& clock, std::chrono::steady_clock::time_point heure_debut);

// An elapsed-time text of DUREE_ECOULEE with one blank in front, as the statistics window's result box
// prints it. Its end messages take the text without the blank ("Terminé en 3 secondes").
std::string DUREE_ECOULEE_AFFICHEE(std::string_view texte_duree);

}  // namespace vd
