/*
 * Scores the words of a specific lexicon against a reference lexicon held in a bucketed table.
 * SPECIFICITES receives both totals from its caller and does not compute them, so the reference
 * total has to be compared with 0 before the call. It reads the specific lexicon in file order and
 * relies on decreasing frequencies to stop early.
 */
#include "statistics/analyses/specificities.h"

#include <cmath>
#include <limits>

#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/lexicon_reading.h"
#include "platform/failure.h"

namespace vd {

ReferenceLexicon load_reference_lexicon(std::string_view text, std::string_view file) {
    ReferenceLexicon reference;
    for (const LexiconLine& line : lexicon_lines(text, file)) {
        const std::int64_t frequency = lexicon_frequency(line, file);
        // The table stores 32-bit values, so a larger frequency is refused before the cast could
        // alter it; the total stays in 64 bits.
        if (frequency < std::numeric_limits<std::int32_t>::min() || frequency > std::numeric_limits<std::int32_t>::max())
            throw Failure(std::string("fréquence hors limites"_w), std::string(file), line.number);
        reference.table.append(CLE_INITIALE_LONGUEUR(line.item), line.item, static_cast<std::int32_t>(frequency));
        reference.nb_occurrences += frequency;
    }
    return reference;
}

std::int64_t specific_lexicon_total(std::string_view text, std::string_view file) {
    // The overflow test adds and checks in one step, so a wrapped sum leads to the failure and is
    // never returned.
    std::int64_t n = 0;
    for (const LexiconLine& line : lexicon_lines(text, file))
        if (__builtin_add_overflow(n, lexicon_frequency(line, file), &n))
            throw Failure(std::string("total des fréquences hors limites"_w), std::string(file), line.number);
    return n;
}

std::string_view specificities_refusal_empty_reference() {
    return "Le lexique de référence ne compte aucune occurrence (N = 0) : les spécificités ne peuvent être calculées."_w;
}

std::string SPECIFICITES(const ReferenceLexicon& reference, std::int64_t n_ref, std::string_view specific_text,
                         std::string_view file, double n) {
    std::string out;
    for (const LexiconLine& line : lexicon_lines(specific_text, file)) {
        const std::int64_t f = lexicon_frequency(line, file);
        // The lexicon comes by decreasing frequency: no later line can pass the threshold.
        if (f <= 5) break;
        // The key must come from the same function as in load_reference_lexicon, or the search
        // would look in another bucket.
        const BucketKey key = CLE_INITIALE_LONGUEUR(line.item);
        const std::size_t at = reference.table.find(key, line.item);
        if (at == LexiqueSeaux::npos) continue;
        const double big_f = reference.table.value(key, at);
        // F = 50 in a reference of 10000 with n = 2000 gives E = 10; f = 20 then gives z = 10 /
        // sqrt(10), about 3.16.
        const double effectif_theorique = (big_f / static_cast<double>(n_ref)) * n;
        // Frequencies may carry a sign, so E can be 0 or negative, where the division or the
        // square root has no usable result.
        if (effectif_theorique <= 0) continue;
        const double z = (static_cast<double>(f) - effectif_theorique) / std::sqrt(effectif_theorique);
        out += line.item;
        out.push_back('\t');
        out += line.frequency;
        out.push_back('\t');
        append_double(out, effectif_theorique);
        out.push_back('\t');
        append_double(out, z);
        out += "\r\n";
    }
    return out;
}

}  // namespace vd
