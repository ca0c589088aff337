#include "toolkit/formats/partition_files.h"

#include <optional>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "toolkit/list_run.h"

namespace vd {

std::vector<std::string> partition_files(const FileSystem& files, std::string_view text_folder) {
    const std::string count_path = path_in(text_folder, "NOMBRE_PARTITIONS.txt");
    const std::vector<std::string> first = files.read_lines(count_path);
    const std::optional<long long> k = first.empty() ? std::nullopt : parse_whole(first.front());
    if (!k || *k < 0) throw Failure("nombre de partitions illisible", count_path, 1);
    std::vector<std::string> paths;
    for (long long j = 1; j <= *k; ++j) {
        const std::string name = format_whole(j);
        // A count beyond the files there stops at the first one missing, not after naming them all.
        require_listed_texts(files, text_folder, {name});
        paths.push_back(text_path(text_folder, name));
    }
    return paths;
}

}  // namespace vd
