#include "corpus_tools/paged_text.h"

#include "platform/files.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/text_header.h"

#include <vector>

namespace vd {

namespace {

// Whether the ASCII digits that open `line` are the number `expected` (no digit reads 0). A run of
// digits too long for any note number is simply not equal.
bool opens_with_note_number(std::string_view line, long long expected) {
    long long value = 0;
    std::size_t i = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + (line[i] - '0');
        if (value > expected) {
            // Leading zeros never make it grow; once above, it stays above.
            return false;
        }
    }
    return value == expected;
}

// The content of the first tag that `opening` (its "<" included) begins: from after the "<" to the next
// ">", empty when no ">" follows.
std::string_view tag_content(std::string_view line, std::size_t at) {
    const std::size_t close = line.find('>', at);
    if (close == std::string_view::npos) return {};
    return line.substr(at + 1, close - at - 1);
}

}  // namespace

NormalisedText normalise_noted_text(std::string_view source) {
    NormalisedText result;
    std::vector<std::string_view> lines;
    split_lines(source, lines);
    std::string notes;
    long long expected = 1;
    std::string& out = result.bytes;
    out.reserve(source.size() + source.size() / 16);
    for (const std::string_view line : lines) {
        ++result.lines_read;
        if (line.empty()) {
            out += "\r\n";
        } else if (line.front() == '<') {
            out += line;
            out += "\r\n";
        } else if (!opens_with_note_number(line, expected)) {
            out += line;
            out += ' ';
        } else {
            notes += "<NOTE NUM=";
            notes += std::to_string(expected);
            notes += '>';
            if (line.size() > 4) notes += line.substr(4);
            notes += " </NOTE>\r\n";
            ++expected;
        }
    }
    out += notes;
    out += "\r\n";
    return result;
}

std::string convert_fixed_corpus(std::string_view source) {
    std::vector<std::string_view> lines;
    split_lines(source, lines);
    std::string out;
    out.reserve(source.size());
    std::string_view rg1, mq2;
    StringSplit pieces;
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        if (const std::size_t at = line.find("<rg1"); at != std::string_view::npos) {
            rg1 = tag_content(line, at);
        } else if (const std::size_t at2 = line.find("<mq2"); at2 != std::string_view::npos) {
            mq2 = tag_content(line, at2);
        } else if (line.find("<pb") != std::string_view::npos) {
            begin_text_header(out);
            add_header_words(out, rg1);
            add_header_words(out, mq2);
            split_string(line, "<", true, pieces);
            for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
                const std::string_view piece = pieces[i];
                const std::size_t close = piece.find('>');
                add_header_words(out, close == std::string_view::npos ? std::string_view{} : piece.substr(0, close));
            }
            end_text_header(out);
            out += "\r\n";
        } else {
            for (const char c : line) out += c == '*' ? '\'' : c;
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace vd
