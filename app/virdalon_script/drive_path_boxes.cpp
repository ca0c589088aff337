/*
 * Looks through a Windows-1252 text for a drive path, byte by byte. Before the scan, an opening
 * path is matched against a small table of markers; a marker found on the first line moves the
 * start of the scan past it. The rest of the text is judged like any other, so a second path after
 * the marker is still reported.
 */
#include "drive_path_boxes.h"

#include <algorithm>
#include <iterator>

namespace vd::script {

namespace {

constexpr KeptSpelling kept_spellings_table[] = {
    {"  Termin\xE9",
     "Europresse's end box opens with the corpus folder as the list's folder names it, then two blanks and its "
     "end word: the window's own text; the files it names after that are shown as \"~/...\""},
    {"----Il n'existe pas de dossier de compos\xE9s ambigus",
     "the compound review's missing-folder box is the folder as the program holds it, then \"----Il n'existe "
     "pas ...\": the window's own text, naming nothing written"},
};

// Bytes from 0x80 count too, so an accented letter just before "d:/" prevents a match.
bool word_byte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

bool ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool drive_path_at(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && ascii_letter(static_cast<unsigned char>(text[i])) && text[i + 1] == ':' &&
           (text[i + 2] == '/' || text[i + 2] == '\\') &&
           (i == 0 || !word_byte(static_cast<unsigned char>(text[i - 1])));
}

// Where the judged part of `text` begins: past a kept spelling's opening path and marker.
std::size_t judged_from(std::string_view text, std::set<std::size_t>* met) {
    if (!drive_path_at(text, 0)) return 0;
    // npos is the largest value, so a text of one line gives npos and the marker may stand
    // anywhere.
    const std::size_t line_end = std::min(text.find('\r'), text.find('\n'));
    for (std::size_t k = 0; k < std::size(kept_spellings_table); ++k) {
        const KeptSpelling& kept = kept_spellings_table[k];
        const std::size_t at = text.find(kept.marker);
        if (at != std::string_view::npos && at < line_end) {
            if (met) met->insert(k);
            return at + kept.marker.size();
        }
    }
    return 0;
}

}  // namespace

std::span<const KeptSpelling> kept_spellings() { return kept_spellings_table; }

std::optional<std::string> drive_path_named(std::string_view text, std::set<std::size_t>* met) {
    for (std::size_t i = judged_from(text, met); i < text.size(); ++i) {
        if (drive_path_at(text, i)) return std::string(text.substr(0, 300));
    }
    return std::nullopt;
}

}  // namespace vd::script
