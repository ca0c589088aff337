/*
 * Names the foreign-word lists and moves their texts between a folder and a vector, both ways in
 * the same walk order.
 */
#include "toolkit/formats/foreign_word_files.h"

#include "toolkit/file_set_commit.h"
#include "toolkit/list_run.h"

namespace vd {

std::string foreign_list_name(std::int32_t length_class, std::int32_t language) {
    std::string name = std::to_string(length_class);
    name += '_';
    // Pads to two digits: class 3 gives "3_07.txt" for language 7 and "3_11.txt" for 11.
    if (language < 10) name += '0';
    name += std::to_string(language);
    name += ".txt";
    return name;
}

std::vector<std::string> read_foreign_lists(const FileReader& files, std::string_view folder) {
    std::vector<std::string> texts;
    texts.reserve(nb_foreign_lists);
    // Appending in walk order is what puts each text at its foreign_index.
    for (const auto [length, language] : foreign_lists()) texts.push_back(files.read_file(path_in(folder, foreign_list_name(length, language))));
    return texts;
}

void stage_foreign_lists(FileSetCommit& set, std::string_view folder, const std::vector<std::string>& texts) {
    for (const auto [length, language] : foreign_lists())
        set.stage(path_in(folder, foreign_list_name(length, language)), texts.at(foreign_index(length, language)));
}

}  // namespace vd
