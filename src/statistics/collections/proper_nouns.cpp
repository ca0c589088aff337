#include "statistics/collections/proper_nouns.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "statistics/collections/substring_index.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

std::string select_proper_nouns(std::string_view lexique, std::string_view lexicon_file) {
    const SubstringIndex index(lexique);
    std::vector<std::string_view> lines;
    split_lines(lexique, lines);
    StringSplit fields;
    std::string lowered;
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        checked_tab_pair(lines[i], lexicon_file, static_cast<long>(i + 1));
        DECOUPER_CHAINE(lines[i], "\t", fields);
        const std::string_view mot = fields[0];
        if (ANALYSER_CASSE(mot) != 1) continue;
        lowered.assign(mot);
        const auto initial = static_cast<unsigned char>(lowered[0]);
        lowered[0] = static_cast<char>(initial == 140 ? 156 : initial + 32);
        const auto lower_at = index.first(lowered);
        if (lower_at && *lower_at < *index.first(mot)) continue;
        out += mot;
        out += '\t';
        out += fields[1];
        out += '\t';
        append_whole(out, static_cast<long long>(mot.size()));
        out += "\r\n";
    }
    return out;
}

}  // namespace vd
