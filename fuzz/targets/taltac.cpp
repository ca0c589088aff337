// "Extraction Taltac" over the 300 bucket files of a scratch simple-form dictionary. The first byte
// chooses a bucket (modulo 300) that the input starts from; the rest, cut at NUL bytes, gives that
// bucket and the ones after it. With bit 0 of a second byte set, the first bucket given is removed
// instead of written.
//
// Promised: a missing bucket is a failure naming it; otherwise fifteen rows of twenty counts, each
// count the non-empty lines of its bucket followed by TAB, each row ended by CR LF, then a TAB and the
// twenty column totals, each followed by TAB; the entries are every non-empty line.

#include "corpus_tools/taltac.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "toolkit/formats/bucket_files.h"

using namespace vd;
namespace fs = std::filesystem;

VD_FUZZ_ENTRY(taltac) {
    static fuzz::ScratchFolder scratch("taltac");
    static const FileSystem files{DriveTable{}};
    static const fs::path sorven = [] {
        const fs::path folder = scratch.path() / "sorven";
        fs::create_directories(folder);
        for (const BucketKey key : file_buckets()) fuzz::put_file(folder / FICHIER_SEAU(key), "");
        return folder;
    }();
    std::string_view input = fuzz::bytes_of(data, size);
    const std::size_t first = fuzz::take_byte(input) % nb_bucket_files;
    const bool remove_first = fuzz::take_byte(input) & 1;

    std::vector<std::int64_t> counts(nb_bucket_files, 0);
    std::vector<std::size_t> given;
    for (std::size_t i = first; i < nb_bucket_files && (!input.empty() || i == first); ++i) {
        const std::string_view bucket = fuzz::take_piece(input);
        fuzz::put_file(sorven / FICHIER_SEAU(bucket_of_file(i)), bucket);
        counts[i] = static_cast<std::int64_t>(fuzz::non_empty_lines(bucket));
        given.push_back(i);
    }
    const fs::path removed = sorven / FICHIER_SEAU(bucket_of_file(first));
    if (remove_first) fs::remove(removed);

    try {
        const TaltacTable table = taltac_table(files, sorven.string());
        fuzz::check(!remove_first, "a missing bucket fails");
        std::string expected;
        std::int64_t entries = 0;
        std::vector<std::int64_t> totals(20, 0);
        for (std::size_t i = 0; i < nb_bucket_files; ++i) {
            append_whole(expected, counts[i]);
            expected += '\t';
            if (i % 20 == 19) expected += "\r\n";
            totals[i % 20] += counts[i];
            entries += counts[i];
        }
        expected += '\t';
        for (const std::int64_t total : totals) {
            append_whole(expected, total);
            expected += '\t';
        }
        fuzz::check(table.text == expected, "a count a bucket, a row a length class, then the column totals");
        fuzz::check(table.entries == entries, "the entries are every non-empty line");
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(remove_first && name_of(f.file()) == FICHIER_SEAU(bucket_of_file(first)),
                    "the failure names the missing bucket");
    }
    for (const std::size_t i : given) fuzz::put_file(sorven / FICHIER_SEAU(bucket_of_file(i)), "");
    return 0;
}
