#include "toolkit/formats/partition_files.h"

#include <optional>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"

namespace vd {

std::vector<std::string> partition_files(const FileSystem& files, std::string_view text_folder) {
    const std::string count_path = std::string(text_folder) + "NOMBRE_PARTITIONS.txt";
    if (!files.file_exists(count_path)) throw Failure("fichier absent", count_path);
    const std::vector<std::string> first = files.read_lines(count_path);
    const std::optional<long long> k = first.empty() ? std::nullopt : parse_whole(first.front());
    if (!k || *k < 0) throw Failure("nombre de partitions illisible", count_path, 1);
    std::vector<std::string> paths;
    for (long long j = 1; j <= *k; ++j) {
        std::string path = std::string(text_folder) + format_whole(j) + ".txt";
        // A count beyond the files there stops at the first one missing, not after naming them all.
        if (!files.file_exists(path)) throw Failure("fichier absent", path);
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace vd
