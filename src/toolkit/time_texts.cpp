/*
 * Turns clock readings and durations into text, every number passing through one padding helper.
 * Each stamp reads the clock once and builds all its parts from that reading, so that a minute or
 * a day turning over meanwhile cannot mix two instants.
 */
#include "toolkit/time_texts.h"

namespace vd {

namespace {

// At least `width` digits, zeros in front; a negative value (which no clock gives) is written as 0.
void append_padded(std::string& out, long long value, int width) {
    if (value < 0) value = 0;
    char digits[24];
    int n = 0;
    // Digits come out last first (45 is kept as "5", "4") and are written back from the end;
    // testing after the first turn gives 0 its one digit.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += digits[--n];
}

std::string year_text(const LocalTime& t) {
    std::string year;
    append_padded(year, t.year, 4);
    return year;
}

}  // namespace

std::string HORODATAGE(const Clock& clock) {
    const LocalTime t = clock.now();
    std::string stamp = year_text(t);
    append_padded(stamp, t.month, 2);
    append_padded(stamp, t.day, 2);
    stamp += '_';
    append_padded(stamp, t.hour, 2);
    append_padded(stamp, t.minute, 2);
    append_padded(stamp, t.second, 2);
    return stamp;
}

std::string HORODATAGE_COURT(const Clock& clock) {
    const LocalTime t = clock.now();
    const std::string year = year_text(t);
    // The padding to four digits keeps this subtraction from going below zero: year 7 is "0007"
    // and gives "07".
    std::string stamp = year.substr(year.size() - 2);
    append_padded(stamp, t.month, 2);
    append_padded(stamp, t.day, 2);
    stamp += '_';
    append_padded(stamp, t.hour, 2);
    append_padded(stamp, t.minute, 2);
    return stamp;
}

std::string time_of_day(const Clock& clock) {
    const LocalTime t = clock.now();
    std::string text;
    append_padded(text, t.hour, 2);
    text += ':';
    append_padded(text, t.minute, 2);
    text += ':';
    append_padded(text, t.second, 2);
    return text;
}

std::string texte_duree(std::chrono::steady_clock::duration duree) {
    long long total = std::chrono::duration_cast<std::chrono::seconds>(duree).count();
    // A duration is never shown as nothing.
    if (total < 1) total = 1;
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds.
    const long long heures = total / 3600;
    const long long minutes = total / 60 % 60;
    const long long secondes = total % 60;
    std::string text;
    const auto part = [&text](long long count, const char* unit) {
        // With the total at least 1, some part is not zero, so the text is never empty.
        if (count == 0) return;
        if (!text.empty()) text += ", ";
        append_padded(text, count, 1);
        text += unit;
    };
    part(heures, " heures");
    part(minutes, " minutes");
    part(secondes, " secondes");
    return text;
}

std::string DUREE_ECOULEE(const Clock& clock, std::chrono::steady_clock::time_point heure_debut) {
    // A start later than the present reading gives a negative duration, which reads as "1
    // secondes".
    return texte_duree(clock.monotonic() - heure_debut);
}

std::string DUREE_ECOULEE_AFFICHEE(std::string_view texte_duree) {
    std::string text(1, ' ');
    text += texte_duree;
    return text;
}

}  // namespace vd
