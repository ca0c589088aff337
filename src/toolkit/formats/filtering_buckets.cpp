/*
 * Loads form frequencies from bucket texts into a table, keeping those above a threshold. The
 * folder is read before the first append, but a bad line met later throws with the earlier lines
 * already in the table.
 */
#include "toolkit/formats/filtering_buckets.h"

#include <limits>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

void throw_unreadable_frequency(std::string_view file, long number) {
    throw Failure("nombre illisible", std::string(file), number);
}

std::int64_t checked_frequency(std::string_view frequency, std::string_view file, long number) {
    const std::optional<long long> value = parse_whole(frequency);
    if (!value) throw_unreadable_frequency(file, number);
    return *value;
}

void add_filtering_lines(const BucketTexts& texts, std::string_view folder, std::int64_t above, FrequencyTable& table) {
    for_each_tab_pair(texts, folder, [&](const BucketKey& key, long number, const TabPair& pair) {
        const std::int64_t frequency = checked_frequency(pair.valeur, bucket_path(folder, key), number);
        // Comes before the threshold test, so an out-of-range number is refused even on a line
        // that would be dropped, and the cast below keeps the value.
        if (frequency < std::numeric_limits<std::int32_t>::min() || frequency > std::numeric_limits<std::int32_t>::max())
            throw Failure("nombre hors limites", bucket_path(folder, key), number);
        // Strictly above: with a threshold of 0, a frequency of 0 is left out and 1 is kept.
        if (frequency > above) table.append(key, pair.cle, static_cast<std::int32_t>(frequency));
    });
}

void load_filtering_buckets(const FileReader& files, std::string_view kelmo_res, FrequencyTable& table,
                            std::int64_t above) {
    const std::string folder = resource_file(kelmo_res, resource_paths::filtering);
    add_filtering_lines(read_bucket_folder(files, folder), folder, above, table);
}

}  // namespace vd
