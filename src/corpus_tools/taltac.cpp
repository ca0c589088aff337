/*
 * Counts the non-empty lines of the dictionary's buckets in one pass, writing each count as a cell
 * while adding it to its column's total and to the grand total, then appends the row of totals.
 */
#include "corpus_tools/taltac.h"

#include <array>

#include "platform/numbers.h"
#include "toolkit/formats/bucket_files.h"

namespace vd {

TaltacTable taltac_table(const FileSystem& files, std::string_view sorven) {
    TaltacTable out;
    std::array<std::int64_t, nb_letter_classes> column_totals{};
    std::string bucket;
    std::vector<std::string_view> lines;
    for (const auto [length, letter] : file_buckets()) {
        files.read_file_into(bucket_path(sorven, {length, letter}), bucket);
        split_lines(bucket, lines);
        std::int64_t count = 0;
        for (std::string_view line : lines) count += line.empty() ? 0 : 1;
        column_totals[static_cast<std::size_t>(letter)] += count;
        out.entries += count;
        append_whole(out.text, count);
        out.text += '\t';
        // Relies on file_buckets() giving the letter classes of one length in order, the last one
        // closing the row.
        if (letter == nb_letter_classes - 1) out.text += "\r\n";  // a row a length class
    }
    out.text += '\t';
    // Length 1 serves only to list the letter classes; the totals cover all lengths.
    for (const BucketKey key : file_buckets_of(1)) {  // the letter classes of a row, one column each
        append_whole(out.text, column_totals[static_cast<std::size_t>(key.classe_lettre)]);
        out.text += '\t';
    }
    return out;
}

}  // namespace vd
