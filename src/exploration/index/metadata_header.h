#pragma once
// The metadata of a text header ("<VRDN_ATTR JOURNAL=La_Gazette DATE=2001-05-01 >").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

// The NAME=value pairs of a header line, in line order (a name may come twice). The first 11
// characters ("<VRDN_ATTR" and its blank) are dropped and the rest is cut at every "=", empty pieces
// dropped; each piece after the first gives a pair: the name is the text of the piece before it after
// its last blank (all of it when it has none), the value the text of the piece before its first blank
// (all of it when it has none, less a final ">" when it ends the line). A value of more than one
// character that begins and ends with a double quote loses both quotes. Views into `header`.
void read_header(std::string_view header, std::vector<std::pair<std::string_view, std::string_view>>& out);

// The metadata names of a corpus and the value of each for each text.
class MetadataTable {
public:
    static constexpr std::size_t max_names = 10;

    // Records the pairs of the header of text `texte` (from 1). A name not met before takes the next
    // number while there are fewer than max_names; past that, new names and their values are dropped,
    // each such name noted once in left_out().
    // A name repeated in one header keeps its last value. A new name that metadata_name_refusal
    // refuses stops the recording: its refusal is returned (empty when every pair was recorded).
    std::string add_header(std::int32_t texte, std::string_view header);

    const std::vector<std::string>& names() const { return names_; }
    // The names met after max_names others, in the order met, for the command to say so.
    const std::vector<std::string>& left_out() const { return left_out_; }
    // The value of name `number` (from 0) for text `texte` (from 1); empty when the header lacked it.
    std::string_view value(std::size_t number, std::int32_t texte) const;

private:
    std::vector<std::string> names_;
    std::vector<std::string> left_out_;
    std::vector<std::vector<std::string>> values_;  // values_[name][texte - 1]
    std::vector<std::pair<std::string_view, std::string_view>> pairs_;
};

// The file of metadata name `name` in METADONNEES_VRDN: the name, with "/", "\", ":" and control
// characters replaced by "_" so that it stays one file of that folder, followed by ".txt".
std::string metadata_file_name(std::string_view name);

// Why `name`, new to `names`, cannot be a metadata name of an index: it is empty (an "=" after a blank:
// its file would be the hidden ".txt"), its file in METADONNEES_VRDN would be the list of the names
// (index.txt), or the file of a name of `names` (names that differ only in letter case, or in a
// character that file names replace). Empty when it can.
std::string metadata_name_refusal(std::string_view name, const std::vector<std::string>& names);

// What "Indexer" says of the names left out: "Seules les dix premières métadonnées sont retenues ;
// non retenues : " and the names joined by ", ". Empty when none was left out.
std::string left_out_names_message(const std::vector<std::string>& left_out);

}  // namespace vd
