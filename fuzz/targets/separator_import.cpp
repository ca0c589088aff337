// The import of a source file cut by separator lines: the first byte gives the separator's length (1 to
// 4), the next bytes the separator; the rest is TABLEAU.txt and the source file, cut at the first NUL
// byte (no NUL: no table). Every line of the source comes out as one line, a separator line as the
// header of its part, which reads back as one attribute for the number and one for each column. The
// input's small ASCII letters, with a soft hyphen written as a reference ("&#173;", "&shy;", "&#xAD;") between
// every two of them, come out as the word alone: no reference is left as text.

#include "corpus_tools/separator_import.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "toolkit/formats/text_header.h"

#include <algorithm>

using namespace vd;

VD_FUZZ_ENTRY(separator_import) {
    std::string_view input = fuzz::bytes_of(data, size);
    // The byte is taken before the size is read: the order of a call's arguments is the compiler's.
    const unsigned length_byte = fuzz::take_byte(input);
    const std::size_t length = std::min<std::size_t>(length_byte % 4 + 1, input.size());
    const std::string_view separator = input.substr(0, length);
    input.remove_prefix(length);
    const std::size_t nul = input.find('\0');
    const bool has_table = nul != std::string_view::npos;
    const std::string_view source = has_table ? input.substr(nul + 1) : input;
    PartTable table;
    if (has_table) table = read_part_table(input.substr(0, nul));
    if (separator.empty()) return 0;

    long long parts = 0;
    const std::string out = cut_into_parts(source, separator, has_table ? &table : nullptr, parts);
    std::vector<std::string_view> in_lines, out_lines;
    split_lines(source, in_lines);
    fuzz::check(parts >= 0 && static_cast<std::size_t>(parts) <= in_lines.size(), "at most one part a line");
    split_lines(out, out_lines);
    fuzz::check(out.empty() || out.ends_with("\r\n"), "every line ends with CR LF");
    fuzz::check(static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) == in_lines.size(),
                "one line out for each line in");
    std::vector<HeaderAttribute> attributes;
    long long part = 0;
    for (std::size_t i = 0; i < in_lines.size(); ++i) {
        if (!in_lines[i].starts_with(separator)) continue;
        ++part;
        const std::string_view header = out_lines[i];
        fuzz::check(header.starts_with("<VRDN_ATTR ") && header.ends_with(" >"), "a separator line becomes a header");
        read_header_attributes(header, attributes);
        fuzz::check(!attributes.empty() && attributes[0].value == std::to_string(part), "a header numbers its part");
        // A cell's blanks are written "_": every column reads back as one attribute.
        fuzz::check(attributes.size() == 1 + (has_table ? table.columns : 0), "one attribute a column");
    }

    std::string word, hyphenated;
    constexpr std::string_view references[] = {"&#173;", "&shy;", "&#xAD;"};
    for (const char c : source.substr(0, 64)) {
        if (c < 'a' || c > 'z') continue;
        if (!word.empty()) hyphenated += references[word.size() % 3];
        word += c;
        hyphenated += c;
    }
    if (!word.empty()) {
        long long one = 0;
        const std::string cut = cut_into_parts("@@\r\n" + hyphenated + "\r\n", "@@", nullptr, one);
        fuzz::check(cut == "<VRDN_ATTR N\xB0=1 >\r\n" + word + "\r\n", "a soft hyphen reference inside a word leaves nothing");
    }
    return 0;
}
