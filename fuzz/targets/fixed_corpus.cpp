// The fixed conversion of a paged text ("Marsolé"): the whole input is the source text.
//
// Promised: every line written ends with CR LF; each page-break line gives one header line, opening with
// the header's mark and closing it, that carries the words of the last "<rg1" and "<mq2" tags and of the
// line's first two tags; the "<rg1" and "<mq2" lines and the empty lines give nothing; every other line is
// written as it stands, in its place, each "*" an apostrophe. Never a crash, whatever the tags hold.

#include "corpus_tools/paged_text.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "toolkit/formats/text_header.h"

using namespace vd;

VD_FUZZ_ENTRY(fixed_corpus) {
    const std::string_view source = fuzz::bytes_of(data, size);
    const std::string out = convert_fixed_corpus(source);
    fuzz::check(out.empty() || out.ends_with("\r\n"), "every line written ends with CR LF");
    const std::vector<std::string_view> written = fuzz::lines_of(out);
    std::size_t k = 0;
    for (const std::string_view line : fuzz::lines_of(source)) {
        if (line.empty() || line.find("<rg1") != std::string_view::npos || line.find("<mq2") != std::string_view::npos)
            continue;
        fuzz::check(k < written.size(), "a line of the text or a page break gives a line");
        const std::string_view got = written[k++];
        if (line.find("<pb") != std::string_view::npos) {
            fuzz::check(got.starts_with(text_header_opening) && got.ends_with(" >"),
                        "a page break becomes a header line");
            continue;
        }
        std::string expected(line);
        for (char& c : expected)
            if (c == '*') c = '\'';
        fuzz::check(got == expected, "a line of the text is written as it stands, each * an apostrophe");
    }
    fuzz::check(k == written.size(), "nothing is written but the text's lines and its headers");
    return 0;
}
