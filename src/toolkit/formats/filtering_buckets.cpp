#include "toolkit/formats/filtering_buckets.h"

#include <limits>
#include <string>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

void add_filtering_lines(const BucketTexts& texts, std::string_view folder, std::int64_t above, FrequencyTable& table) {
    for_each_tab_pair(texts, folder, [&](const BucketKey& key, long number, const TabPair& pair) {
        const std::optional<long long> frequency = parse_whole(pair.valeur);
        if (!frequency) throw Failure("nombre illisible", bucket_path(folder, key), number);
        if (*frequency < std::numeric_limits<std::int32_t>::min() || *frequency > std::numeric_limits<std::int32_t>::max())
            throw Failure("nombre hors limites", bucket_path(folder, key), number);
        if (*frequency > above) table.append(key, pair.cle, static_cast<std::int32_t>(*frequency));
    });
}

void load_filtering_buckets(const FileReader& files, std::string_view kelmo_res, FrequencyTable& table,
                            std::int64_t above) {
    const std::string folder = resource_file(kelmo_res, resource_paths::filtering);
    add_filtering_lines(read_bucket_folder(files, folder), folder, above, table);
}

}  // namespace vd
