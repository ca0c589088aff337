#include "tagging/segmentation/raw_header.h"

#include "toolkit/tagged_line_split.h"
#include "toolkit/formats/text_header.h"

namespace vd {

namespace {

// The end of the word that starts at `p` (not a blank): the next blank outside markup. `closed_by_markup`
// tells whether the word's last character is the ">" of a piece of markup.
std::size_t word_end(std::string_view rest, std::size_t p, bool& closed_by_markup) {
    closed_by_markup = false;
    while (p < rest.size() && rest[p] != ' ') {
        if (rest[p] == '<' && opens_markup(rest, p)) {
            const std::size_t close = rest.find('>', p);
            if (close == std::string_view::npos) return rest.size();
            p = close + 1;
            closed_by_markup = true;
            continue;
        }
        closed_by_markup = false;
        ++p;
    }
    return p;
}

void append_word(std::string& out, std::string_view word) {
    const std::size_t equals = word.find('=');
    append_header_name(out, word.substr(0, equals));
    if (equals == std::string_view::npos) return;
    out += '=';
    // A value ends at its first blank for every reader: the blanks of a piece of markup become "_", as
    // an importer whose source holds blanks in a value writes them.
    append_header_value(out, word.substr(equals + 1), ValueBlanks::joined);
}

}  // namespace

void append_raw_header(std::string& out, std::string_view line) {
    begin_text_header(out);
    const std::string_view rest = line.substr(text_header_opening.size());
    bool closed = false;
    for (std::size_t p = 0; p < rest.size();) {
        if (rest[p] == ' ') {
            out += ' ';
            ++p;
            continue;
        }
        bool closed_by_markup = false;
        const std::size_t end = word_end(rest, p, closed_by_markup);
        std::string_view word = rest.substr(p, end - p);
        const bool last = rest.find_first_not_of(' ', end) == std::string_view::npos;
        // The closing ">", alone or written against the last value.
        if (last && !closed_by_markup && word.ends_with('>')) {
            word.remove_suffix(1);
            closed = true;
        }
        if (!word.empty()) append_word(out, word);
        if (closed) out += '>';
        p = end;
    }
    if (!closed) {
        if (!out.ends_with(' ')) out += ' ';
        out += '>';
    }
}

}  // namespace vd
