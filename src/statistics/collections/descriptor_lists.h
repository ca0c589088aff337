#pragma once
// "liste_descripteurs": how many texts carry each value of one attribute of the text headers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

struct DescriptorList {
    std::string texte;                // lines value TAB number of texts, most frequent first
    std::int64_t nb_textes = 0;       // header lines read
    std::int64_t nb_occurrences = 0;  // headers carrying a non-empty value (the filled cases)
    std::int64_t nb_vocables = 0;     // distinct values
};

// The value of `descripteur` in a line holding "<VRDN_ATTR": the pieces between the tag and the
// blank before its first ">", cut at blanks; the first piece that begins with the name gives the
// text after the name and one more character. Empty when no piece does.
std::string_view descriptor_value(std::string_view line, std::string_view descripteur);

// Reads the header lines of `dcp_folder`/<entry>.txt for every entry and counts the texts of each
// value. Values are written by decreasing number of texts, equal numbers in bucket order; a value
// carried by more than 100,000 texts is written with 100000. Throws Failure naming a missing file.
DescriptorList LISTER_DESCRIPTEUR(const FileSystem& files, std::string_view dcp_folder,
                                  const std::vector<std::string>& tab_liste, std::string_view descripteur);

}  // namespace vd
