#include "corpus_tools/key_value_import.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/text_header.h"

namespace vd {

namespace {

// A metadata line has its first ":" within its first 24 characters.
constexpr std::size_t metadata_colon_limit = 24;

void append_joined(std::string& out, const StringSplit& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += '_';
        out += pieces[i];
    }
}

std::string zero_padded(std::string_view piece) {
    std::string out;
    if (piece.size() == 1) out += '0';
    out += piece;
    return out;
}

// "Date" values read day, month name, year; they are written year, month number, day. A value of fewer
// than three words is left as it stands.
void append_date(std::string& out, const StringSplit& words, const std::vector<std::string>& month_names) {
    if (words.size() < 3) {
        append_joined(out, words);
        return;
    }
    std::vector<std::string> w(words.begin(), words.end());
    for (std::size_t m = 0; m < month_names.size() && m < 12; ++m) {
        if (w[1] == month_names[m]) {
            w[1] = (m + 1 < 10 ? "0" : "") + std::to_string(m + 1);
            break;
        }
    }
    // The first of the month is written "1er".
    std::string day = w[0];
    if (day.size() > 2 && day.ends_with("er") && std::all_of(day.begin(), day.end() - 2, is_digit)) day.resize(day.size() - 2);
    w[0] = zero_padded(w[2]);
    w[2] = zero_padded(day);
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (i) out += '_';
        out += w[i];
    }
}

// Whether `line` is a metadata line that opens a document's header.
bool opens_header(std::string_view line) {
    const std::size_t colon = line.find(':');
    return colon != std::string_view::npos && colon < metadata_colon_limit && line.starts_with("Source");
}

// `bytes` cut before each line that opens a header: the documents, each read in its own set.
std::vector<std::string_view> documents_of(std::string_view bytes) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    std::vector<std::string_view> documents;
    std::size_t start = 0;
    for (std::size_t line = 0; line < bytes.size();) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", line), bytes.size());
        // The line is judged on its bytes: a "Source" line is ASCII up to its ":" in either set. A file
        // joined after another may open with an editor's mark, which its document drops as it is read.
        std::string_view text = bytes.substr(line, end - line);
        if (text.starts_with(mark)) text.remove_prefix(mark.size());
        if (line > start && opens_header(text)) {
            documents.push_back(bytes.substr(start, line - start));
            start = line;
        }
        line = end + (bytes.substr(end).starts_with("\r\n") ? 2 : 1);
    }
    documents.push_back(bytes.substr(start));
    return documents;
}

}  // namespace

KeyValueSourceRead append_key_value_source(std::string_view bytes, const std::vector<std::string>& month_names,
                                           KeyValueState& state, std::string& out, ConversionLosses* losses) {
    KeyValueSourceRead read;
    if (is_utf16_text(bytes)) {
        read.charset = SourceCharset::utf16;
        return read;
    }
    const std::vector<std::string_view> documents = documents_of(bytes);
    const std::vector<PieceRead> sets = read_in_runs(documents, std::vector<bool>(documents.size(), true));
    bool utf8 = false, windows_1252 = false;
    std::string source, document;
    for (std::size_t d = 0; d < documents.size(); ++d) {
        read_in_charset(documents[d], sets[d].charset, document, losses);
        source += document;
        utf8 = utf8 || sets[d].charset == SourceCharset::utf8;
        windows_1252 = windows_1252 || sets[d].charset == SourceCharset::windows_1252;
    }
    read.charset = windows_1252 ? SourceCharset::windows_1252 : utf8 ? SourceCharset::utf8 : SourceCharset::ascii;
    read.mixed = utf8 && windows_1252;
    take_soft_hyphen_references(source);
    std::vector<std::string_view> lines;
    split_lines(source, lines);
    StringSplit pieces;
    std::string value;
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon >= metadata_colon_limit) {
            out += line;
            out += "\r\n";
        } else if (line.starts_with("Source")) {
            out += "<VRDN_ATTR ";
            state.in_header = true;
        } else if (line.starts_with("texte-article") || line.starts_with("Texte-article")) {
            out += ">\r\n";
            state.in_header = false;
        } else if (!state.in_header) {
            out += line;
            out += "\r\n";
        } else {
            // The key stops before the blank that precedes the ":" (a line opening with ":" has none);
            // the value starts after the blank that follows it, and needs two characters at least.
            const std::size_t p = colon + 1;  // position from 1
            if (p + 2 >= line.size()) continue;
            // Keys and values are cut into words at blanks and at the no-break spaces of French
            // typography alike ("1er" no-break space "décembre 2012" is a date of three words).
            split_at_blanks(line.substr(0, p >= 2 ? p - 2 : 0), true, pieces);
            value.clear();
            append_joined(value, pieces);
            const bool date = value == "Date";
            append_header_name(out, value);
            split_at_blanks(line.substr(p + 1), true, pieces);
            out += '=';
            value.clear();
            if (date)
                append_date(value, pieces, month_names);
            else
                append_joined(value, pieces);
            append_header_value(out, value);
            out += ' ';
        }
    }
    return read;
}

}  // namespace vd
