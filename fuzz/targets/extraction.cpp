// The extractions of the home window over one tagged text: sentences by string and by list, paragraphs,
// expressions, and documents (the input serving as both views of the text).

#include <algorithm>

#include "exploration/views/extraction.h"
#include "exploration/views/extraction_documents.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"

using namespace vd;

namespace {

// Whether every line written ends with CR LF.
bool ends_lines(const std::string& out) { return out.empty() || out.ends_with("\r\n"); }

}  // namespace

VD_FUZZ_ENTRY(extraction) {
    const std::string_view text = fuzz::bytes_of(data, size);
    const ExtractionStrings strings = read_extraction_strings("a/e%ou", true);
    for (const bool by_list : {false, true}) {
        SentenceExtractor sentences(strings, by_list);
        std::string entete, raw;
        sentences.extract_text(text, entete, raw);
        fuzz::check(ends_lines(raw), "sentences end with CR LF");
    }
    std::string entete, paragraphs;
    std::vector<std::string_view> lines;
    extract_paragraphs(text, strings, entete, lines, paragraphs);
    fuzz::check(ends_lines(paragraphs), "paragraphs end with CR LF");

    ExpressionExtractor expressions;
    std::string raw;
    expressions.extract_text(text, raw);
    fuzz::check(ends_lines(raw), "expression sentences end with CR LF");
    fuzz::check(expressions.occurrences() >= 0, "a count is not negative");

    DocumentExtractor documents;
    std::string copied;
    try {
        if (documents.select(text, "a") > 0) documents.append_selected(text, "T.txt", copied);
    } catch (const Failure&) {
        // Views that differ in number are a failure the extraction foresees.
    }
    fuzz::check(ends_lines(copied), "documents end with CR LF");
    return 0;
}
