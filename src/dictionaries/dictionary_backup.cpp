#include "dictionaries/dictionary_backup.h"

#include "dictionaries/simple_form_dictionary.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "toolkit/backup_folder.h"

namespace vd {

std::string bucket_path(std::string_view folder, const BucketKey& key) {
    std::string path(folder);
    path += '/';
    path += FICHIER_SEAU(key);
    return path;
}

DictionaryTexts read_dictionary(const FileSystem& files, std::string_view folder) {
    DictionaryTexts texts;
    texts.reserve(nb_dictionary_buckets);
    for_each_dictionary_bucket([&](const BucketKey& key) { texts.push_back(files.read_file(bucket_path(folder, key))); });
    return texts;
}

void write_dictionary(const FileSystem& files, std::string_view folder, const DictionaryTexts& texts) {
    std::size_t i = 0;
    for_each_dictionary_bucket([&](const BucketKey& key) { files.write_file(bucket_path(folder, key), texts.at(i++)); });
}

std::string backup_dictionary(const FileSystem& files, std::string_view base, std::string_view texte_horodatage,
                              const DictionaryTexts& texts) {
    const std::string folder = unused_folder(files, std::string(base) + "_" + std::string(texte_horodatage));
    files.create_folder(folder);
    write_dictionary(files, folder, texts);
    return folder;
}

}  // namespace vd
