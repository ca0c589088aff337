/*
 * Tallies the items of a lexicon in a vector indexed by frequency, then writes the tallies from
 * the highest frequency down.
 */
#include "statistics/analyses/zipf.h"

#include <vector>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/lexicon_reading.h"

namespace vd {

std::string ZIPF(std::string_view lexicon_text, std::string_view file, std::int32_t seuil) {
    // Slot seuil exists for the writing loop but is never incremented: with seuil 3, frequencies
    // 1, 1, 2 and 5 give counts 0, 1, 2.
    std::vector<std::int64_t> spectre(static_cast<std::size_t>(seuil) + 1, 0);
    for (const LexiconLine& line : lexicon_lines(lexicon_text, file)) {
        const std::int64_t f = lexicon_frequency(line, file);
        // A negative value would become a huge index once cast.
        if (f < 0) throw Failure(std::string("fréquence négative : "_w) + std::string(line.frequency), std::string(file), line.number);
        if (f >= seuil) continue;
        ++spectre[static_cast<std::size_t>(f)];
    }
    std::string out;
    for (std::int32_t f = seuil; f >= 1; --f) {
        append_whole(out, f);
        out.push_back('\t');
        append_whole(out, spectre[static_cast<std::size_t>(f)]);
        out += "\r\n";
    }
    return out;
}

}  // namespace vd
