#include "statistics/collections/index_lines.h"

#include <limits>
#include <string>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/token_tags.h"

namespace vd {

std::int32_t index_count(const IndexLine& line, std::string_view file) {
    const auto value = parse_whole(line.count);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        throw Failure("effectif illisible \"" + std::string(line.count) + "\"", std::string(file), line.number);
    return static_cast<std::int32_t>(*value);
}

bool index_carries_lemmas(const FileSystem& files, const std::vector<std::string>& paths) {
    bool words = false;
    std::string contents;
    for (const std::string& path : paths) {
        files.read_file_into(path, contents);
        bool lemma = false;
        for_each_index_line(contents, [&](const IndexLine& line) {
            if (lemma) return;
            words = true;
            lemma = !ANALYSER_BALISE_FORME_LEMME(line.tag).lemme_balise.empty();
        });
        if (lemma) return true;
    }
    return !words;
}

}  // namespace vd
