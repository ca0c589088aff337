// The import of sources whose documents open with "key : value" blocks: the input is two source files
// one after the other (cut at the first NUL byte), the second reading on with what the first left open;
// each is read as UTF-8 when its valid UTF-8 sequences outnumber its stray bytes (each stray byte then
// its Windows-1252 character), as Windows-1252 otherwise; the first again in UTF-16 gives nothing.

#include "corpus_tools/key_value_import.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/utf8_conversion.h"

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
        const SourceCharset charset = append_key_value_source(source, months, state, out);
        // The source is read in one set, decided on the whole: a Windows-1252 source keeps its bytes (but a
        // leading byte-order mark).
        fuzz::check(charset == source_charset(source), "the set is the one decided on the whole source");
        std::string text;
        read_as_windows_1252(source, text);
        if (charset == SourceCharset::windows_1252)
            fuzz::check(text == without_byte_order_mark(source), "a Windows-1252 source is read as it is, but a leading mark");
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
        fuzz::check(append_key_value_source(utf16, months, state, out) == SourceCharset::utf16 && out == before &&
                        state.in_header == was_open,
                    "a UTF-16 source is skipped: nothing written, nothing opened or closed");
    }
    return 0;
}
