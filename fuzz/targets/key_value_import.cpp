// The import of sources whose documents open with "key : value" blocks: the input is two source files
// one after the other (cut at the first NUL byte), the second reading on with what the first left open;
// each document is read as UTF-8 when its valid UTF-8 sequences outnumber its stray bytes (each stray
// byte then its Windows-1252 character), as Windows-1252 otherwise, so that a source whose documents are
// all in one set reads as that set decided on the whole; the first again in UTF-16 gives nothing. The
// input's first line as a header value and a text line, in a document saved in UTF-8 before the same in
// Windows-1252 (its soft hyphens written "&#173;"), gives one header and one text.

#include "corpus_tools/key_value_import.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/utf8_conversion.h"

#include <algorithm>

using namespace vd;

VD_FUZZ_ENTRY(key_value_import) {
    static const std::vector<std::string> months = fuzz::month_names();
    const std::string_view input = fuzz::bytes_of(data, size);
    const std::size_t nul = input.find('\0');
    const std::string_view sources[] = {input.substr(0, nul),
                                        nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1)};
    KeyValueState state;
    std::string out;
    std::vector<std::string_view> lines;
    for (const std::string_view source : sources) {
        const std::size_t before = out.size();
        const KeyValueSourceRead read = append_key_value_source(source, months, state, out);
        // Documents all in one set are read in the set decided on the whole source; a Windows-1252
        // source keeps its bytes (but a leading byte-order mark, and a NUL byte, which is a blank).
        if (read.mixed) continue;
        fuzz::check(read.charset == source_charset(source), "a source in one set is read in the set decided on the whole");
        std::string text;
        read_as_windows_1252(source, text);
        if (read.charset == SourceCharset::windows_1252) {
            std::string kept(without_byte_order_mark(source));
            std::replace(kept.begin(), kept.end(), '\0', ' ');
            fuzz::check(text == kept, "a Windows-1252 source is read as it is, but a leading mark");
        }
        take_soft_hyphen_references(text);
        // A line that is no "key : value" line is text: it comes out whole, on a line of its own.
        const std::string_view added = std::string_view(out).substr(before);
        std::size_t from = 0;
        split_lines(text, lines);
        for (const std::string_view line : lines) {
            if (line.empty() || line.find(':') < 24) continue;
            const std::size_t at = added.find(std::string(line) + "\r\n", from);
            fuzz::check(at != std::string_view::npos, "a text line is copied whole, in order");
            from = at + line.size() + 2;
        }
    }
    // The first source saved again in UTF-16 (an editor's "Unicode"), with its mark and, when it has
    // characters, without: skipped whole, nothing written and nothing left open.
    std::string marked = "\xFF\xFE", unmarked;
    for (const char c : sources[0]) {
        const char32_t code = to_unicode(c);
        for (std::string* utf16 : {&marked, &unmarked}) {
            *utf16 += static_cast<char>(code & 0xFF);
            *utf16 += static_cast<char>(code >> 8);
        }
    }
    for (const std::string& utf16 : {marked, unmarked}) {
        if (!is_utf16_text(utf16)) continue;
        const std::string before = out;
        const bool was_open = state.in_header;
        fuzz::check(append_key_value_source(utf16, months, state, out).charset == SourceCharset::utf16 && out == before &&
                        state.in_header == was_open,
                    "a UTF-16 source is skipped: nothing written, nothing opened or closed");
    }

    // A document saved in UTF-8 before two in Windows-1252, joined in one source, read each in its own
    // set: the three give one header and one text line, the input's first line (without a ":", which
    // would make it a metadata line) as the value of "Auteur" and as the text; a soft hyphen written as a
    // reference is the one the UTF-8 document holds.
    std::string line(sources[0].substr(0, sources[0].find_first_of("\r\n")));
    std::string referenced;
    for (const char c : line) {
        if (c == '\xAD') referenced += "&#173;";
        else referenced += c;
    }
    if (line.find(':') == std::string::npos && source_charset(referenced) != SourceCharset::utf8) {
        const auto document = [](std::string_view text) {
            return "Source : x\r\nAuteur : " + std::string(text) + "\r\nTexte-article :\r\n" + std::string(text) + "\r\n";
        };
        KeyValueState joined_state;
        std::string joined;
        append_key_value_source(to_utf8(document(line)) + document(referenced) + document(referenced), months,
                                joined_state, joined);
        fuzz::check(joined.size() % 3 == 0 && joined.substr(0, joined.size() / 3) == joined.substr(joined.size() / 3, joined.size() / 3) &&
                        joined.substr(0, joined.size() / 3) == joined.substr(2 * joined.size() / 3),
                    "each document of a joined source is read in its own set");
    }
    return 0;
}
