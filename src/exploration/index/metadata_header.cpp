/*
 * Cuts a text's header line into name and value pairs and gathers them, header after header, into
 * a table with one column per name and one slot per text. Each new name is vetted through the file
 * name it would take, since two names that differ can still meet in one file. Names that find the
 * table full go to a separate list, from which a message is composed.
 */
#include "exploration/index/metadata_header.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/string_split.h"

namespace vd {

void read_header(std::string_view header, std::vector<std::pair<std::string_view, std::string_view>>& out) {
    out.clear();
    StringSplit pieces;
    // The cap at the header's size keeps substr from throwing on a line shorter than 11
    // characters.
    DECOUPER_SANS_VIDES(header.substr(std::min<std::size_t>(11, header.size())), "=", pieces);
    for (std::size_t t = 1; t < pieces.size(); ++t) {
        // A middle piece serves twice: "JOURNAL=La_Gazette DATE=2001-05-01 >" is cut into
        // "JOURNAL", "La_Gazette DATE" and "2001-05-01 >", and the second gives the value of
        // JOURNAL, then the name DATE.
        std::string_view name = pieces[t - 1];
        if (const std::size_t blank = name.rfind(' '); blank != std::string_view::npos) name.remove_prefix(blank + 1);
        std::string_view value = pieces[t];
        if (const std::size_t blank = value.find(' '); blank != std::string_view::npos) {
            value = value.substr(0, blank);
        } else if (t + 1 == pieces.size() && value.ends_with('>')) {
            // A last value written against the closing ">" (no blank between) is read without it.
            value.remove_suffix(1);
        }
        // A lone quote is both front and back; without the size test, size() - 2 would wrap
        // around. A quoted value holding a blank was cut above, so it keeps its opening quote.
        if (value.size() > 1 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        out.emplace_back(name, value);
    }
}

std::string MetadataTable::add_header(std::int32_t texte, std::string_view header) {
    // The pairs are views into `header`, good only during this call; what the table keeps is
    // copied below.
    read_header(header, pairs_);
    for (const auto& [name, value] : pairs_) {
        auto it = std::find(names_.begin(), names_.end(), name);
        if (it == names_.end()) {
            if (names_.size() == max_names) {
                if (std::find(left_out_.begin(), left_out_.end(), name) == left_out_.end()) left_out_.emplace_back(name);
                continue;
            }
            // Vetted before it joins names_, or it would clash with itself. Pairs recorded before
            // a refusal stay in the table.
            if (std::string refusal = metadata_name_refusal(name, names_); !refusal.empty()) return refusal;
            names_.emplace_back(name);
            values_.emplace_back();
            it = names_.end() - 1;
        }
        std::vector<std::string>& column = values_[static_cast<std::size_t>(it - names_.begin())];
        const auto slot = static_cast<std::size_t>(texte - 1);
        // A name first met in text 3 gets two empty slots before its own. Columns may end short of
        // the last text, which value() allows for.
        if (column.size() <= slot) column.resize(slot + 1);
        column[slot].assign(value);
    }
    return {};
}

std::string_view MetadataTable::value(std::size_t number, std::int32_t texte) const {
    const std::vector<std::string>& column = values_.at(number);
    const auto slot = static_cast<std::size_t>(texte - 1);
    return texte >= 1 && slot < column.size() ? std::string_view(column[slot]) : std::string_view{};
}

std::string metadata_file_name(std::string_view name) {
    std::string file(name);
    for (char& c : file) {
        // Unsigned, so that bytes above 127 do not turn negative and pass for control characters.
        const auto code = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || code < 32 || code == 127) c = '_';
    }
    file += ".txt";
    return file;
}

namespace {
constexpr std::size_t max_file_name_bytes = 255;
}  // namespace

std::string metadata_name_refusal(std::string_view name, const std::vector<std::string>& names) {
    // An "=" after a blank names nothing; its file would be the hidden ".txt".
    if (name.empty()) return std::string("nom de métadonnée vide (« = » après un blanc)"_w);
    const std::string file = metadata_file_name(name);
    // The resolver matches names without regard to case: "INDEX" would be index.txt as well.
    if (same_name(file, "index.txt"))
        return std::string("nom de métadonnée « "_w) + std::string(name) +
               std::string(" » réservé à l'index, qui y range la liste des noms"_w);
    // The system takes a file name of at most 255 bytes, in UTF-8 on disk; a longer name would only
    // fail when its file is written, as a write that the reason does not explain.
    if (to_utf8(file).size() > max_file_name_bytes)
        return std::string("nom de métadonnée « "_w) + std::string(name.substr(0, 40)) +
               std::string("... » trop long pour nommer un fichier de l'index"_w);
    for (const std::string& other : names)
        if (same_name(file, metadata_file_name(other)))
            return std::string("nom de métadonnée « "_w) + std::string(name) + std::string(" » confondu avec « "_w) +
                   other + std::string(" » dans les fichiers de l'index"_w);
    return {};
}

std::string left_out_names_message(const std::vector<std::string>& left_out) {
    if (left_out.empty()) return {};
    const std::string_view& head = "Seules les dix premières métadonnées sont retenues ; non retenues : "_w;
    std::string message(head);
    for (std::size_t i = 0; i < left_out.size(); ++i) {
        if (i > 0) message += ", ";
        message += left_out[i];
    }
    return message;
}

}  // namespace vd
