#include "corpus_tools/taltac.h"

#include <array>

#include "platform/numbers.h"
#include "toolkit/bucket_keys.h"

namespace vd {

TaltacTable taltac_table(const FileSystem& files, std::string_view sorven) {
    TaltacTable out;
    std::array<std::int64_t, 21> column_totals{};
    std::string bucket;
    std::vector<std::string_view> lines;
    for (std::int32_t length = 1; length <= 15; ++length) {
        for (std::int32_t letter = 1; letter <= 20; ++letter) {
            files.read_file_into(std::string(sorven) + "/" + FICHIER_SEAU(length, letter), bucket);
            split_lines(bucket, lines);
            std::int64_t count = 0;
            for (std::string_view line : lines) count += line.empty() ? 0 : 1;
            column_totals[static_cast<std::size_t>(letter)] += count;
            out.entries += count;
            append_whole(out.text, count);
            out.text += '\t';
        }
        out.text += "\r\n";
    }
    out.text += '\t';
    for (std::size_t letter = 1; letter <= 20; ++letter) {
        append_whole(out.text, column_totals[letter]);
        out.text += '\t';
    }
    return out;
}

}  // namespace vd
