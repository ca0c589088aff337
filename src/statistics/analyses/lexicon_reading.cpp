/*
 * Turns lexicon and memo texts into fields and whole numbers for the analyses. Lines keep their
 * fields as views, so the text passed in must outlive them. A frequency is parsed only when
 * lexicon_frequency is called on its line, so a caller that stops early never checks the later
 * ones.
 */
#include "statistics/analyses/lexicon_reading.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

std::vector<LexiconLine> lexicon_lines(std::string_view text, std::string_view file) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::vector<LexiconLine> out;
    out.reserve(lines.size());
    long number = 0;
    for (std::string_view line : lines) {
        ++number;
        const TabPair pair = checked_tab_pair(line, file, number);
        out.push_back({pair.cle, before_tab(pair.valeur), number});
    }
    return out;
}

std::int64_t lexicon_frequency(const LexiconLine& line, std::string_view file) {
    return checked_count(line.frequency, file, line.number);
}

std::int64_t memo_count(std::string_view memo_text, std::string_view file) {
    std::vector<std::string_view> lines;
    split_lines(memo_text, lines);
    const std::string_view first = lines.empty() ? std::string_view{} : lines.front();
    // The size is tested first because substr(4) throws on a shorter line; "N = 12" leaves "12".
    const auto value = first.size() < 4 ? std::nullopt : parse_whole(first.substr(4));
    if (!value) throw Failure(std::string("mémo sans effectif N lisible"_w), std::string(file), 1);
    return *value;
}

}  // namespace vd
