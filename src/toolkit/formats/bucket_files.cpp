/*
 * Reads and stages folders of bucket files by walking file_buckets(), the order that
 * bucket_file_index numbers.
 */
#include "toolkit/formats/bucket_files.h"

#include "toolkit/file_set_commit.h"
#include "toolkit/list_run.h"

namespace vd {

std::string bucket_path(std::string_view folder, const BucketKey& key) { return path_in(folder, FICHIER_SEAU(key)); }

BucketTexts read_bucket_folder(const FileReader& files, std::string_view folder) {
    BucketTexts texts;
    texts.reserve(nb_bucket_files);
    for (const BucketKey key : file_buckets()) texts.push_back(files.read_file(bucket_path(folder, key)));
    return texts;
}

void stage_bucket_folder(FileSetCommit& set, std::string_view folder, const BucketTexts& texts) {
    // at() throws when texts is too short, but the files before it are already staged in the set.
    for (const BucketKey key : file_buckets()) set.stage(bucket_path(folder, key), texts.at(bucket_file_index(key)));
}

}  // namespace vd
