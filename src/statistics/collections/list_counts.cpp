#include "statistics/collections/list_counts.h"

#include <limits>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/bucket_lexicon.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/ligatures.h"

namespace vd {

std::string frequencies_on_list(std::string_view lexique, std::string_view lexicon_file, std::string_view liste) {
    LexiqueSeaux seaux2;
    std::vector<std::string_view> lines;
    split_lines(lexique, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto [mot, effectif] = checked_tab_pair(lines[i], lexicon_file, static_cast<long>(i + 1));
        const std::int32_t frequency = checked_count32(effectif, lexicon_file, static_cast<long>(i + 1));
        // Case kept: the comparison is exact but for the spelling of the ligatures.
        const std::string item = fold_typed_word(mot, false);
        seaux2.find_or_append(CLE_INITIALE_LONGUEUR(item), item, frequency);
    }
    split_lines(liste, lines);
    std::string out;
    for (std::string_view line : lines) {
        // The item as the user meant it: blanks typed around it are no part of it, in the table either.
        const std::string_view typed = trim_typed_blanks(line);
        out += typed;
        out += '\t';
        const std::string item = fold_typed_word(typed, false);
        const BucketKey key = CLE_INITIALE_LONGUEUR(item);
        const std::size_t at = seaux2.find(key, item);
        if (at == LexiqueSeaux::npos) out += "INCONNU";
        else append_whole(out, seaux2.value(key, at));
        out += "\r\n";
    }
    return out;
}

std::string quant_path(std::string_view list_path) {
    std::string path(list_path.substr(0, list_path.size() >= 4 ? list_path.size() - 4 : 0));
    path += "_QUANT.txt";
    return path;
}

}  // namespace vd
