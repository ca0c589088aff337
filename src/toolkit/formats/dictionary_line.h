#pragma once
// Lines of the simple-form dictionary: the form, ",", then one or more analyses joined by "/". An
// analysis is a cut count (decimal digits, possibly none) and a suffix that rebuild the lemma from
// the form, ".", the category code, and optionally ":" and the inflection code:
// "chevaux,2l.SM:p" is the form chevaux with the lemma cheval, the category SM and the code p.
//
// Results are views into the line handed in. Every reader of such lines checks them through here, so that
// one fault gives one message whichever command meets it; every command that writes such lines passes
// each through dictionary_line_fault, the loader's own check, so that none is written that the
// dictionary loader of the automatic pass would refuse.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/formats/bucket_files.h"
#include "toolkit/token_tags.h"

namespace vd {

// What is wrong with a dictionary line or one of its analyses.
enum class DictionaryFault {
    none,
    no_comma,              // a non-empty line without ","
    analysis_without_dot,  // an analysis without "."
    cut_beyond_form,       // a cut count larger than the form's length
    control_in_form,       // a control character (code 0 to 31 or 127) in the form
    sign_in_form,          // a blank, "<", ">", "=" or '"' in the form
    sign_in_analysis,      // a control character, blank, "<", ">", "=" or '"' in the analyses
};

// The message of a fault: "ligne de dictionnaire sans virgule", "analyse sans point", "coupe plus longue
// que la forme", "caractère de contrôle dans la forme", "blanc, "<", ">", "=" ou guillemet dans la
// forme", "caractère de contrôle, blanc, "<", ">", "=" ou guillemet dans l'analyse"; empty text for none.
std::string_view fault_message(DictionaryFault fault);
// Throws vd::Failure with the message of `fault`, naming line `number` (from 1) of `file`.
[[noreturn]] void throw_dictionary_fault(DictionaryFault fault, std::string_view file, long number);

struct DictionaryLine {
    std::string_view forme;
    std::string_view analyses;  // everything after the first ",", the analyses joined by "/"
};

// The form and the analyses of a line; nothing when it holds no "," (an empty line included).
std::optional<DictionaryLine> parse_dictionary_line(std::string_view line);
// The form of a line as the commands that match lines by their form take it: the text before its first
// ",", the whole line when it holds none.
constexpr std::string_view form_before_comma(std::string_view line) { return line.substr(0, line.find(',')); }
// The same for a non-empty line read from line `number` of `file`: a line without "," throws vd::Failure.
DictionaryLine checked_dictionary_line(std::string_view line, std::string_view file, long number);

struct DictionaryAnalysis {
    std::int32_t nb_car_coupes = 0;  // final characters of the form that the lemma drops
    std::string_view code_lemme;     // the suffix appended after the cut
    std::string_view categorie;
    std::string_view code_x;         // the inflection code, empty when there is none
};

// Decodes one analysis of `forme`. Nothing when the analysis holds no "." or cuts more characters
// than the form has (a cut count too large for 32 bits included): a damaged line, for the caller to
// report with its file and line.
std::optional<DictionaryAnalysis> decode_analysis(std::string_view forme, std::string_view analyse);
// What keeps an analysis of `forme` from decoding; DictionaryFault::none when it decodes.
DictionaryFault analysis_fault(std::string_view forme, std::string_view analyse);
// decode_analysis of an analysis read from line `number` of `file`; a damaged one throws vd::Failure.
DictionaryAnalysis checked_analysis(std::string_view forme, std::string_view analyse, std::string_view file,
                                    long number);
// CLE_LEMME of an analysis read from line `number` of `file`; a damaged one throws vd::Failure.
LemmaParts checked_lemma_key(std::string_view forme, std::string_view analyse, std::string& lemme_balise,
                             std::string_view file, long number);

// One non-empty line of a dictionary's bucket texts, with its bucket, its number from 1 in its file, and
// its form and analyses (views into the text).
struct DictionaryBucketLine {
    BucketKey key;
    long number = 0;
    std::string_view text;
    std::string_view forme;
    std::string_view analyses;
};

// Calls f(const DictionaryBucketLine&) for each non-empty line of the 300 bucket texts of the dictionary
// folder `folder`, in file order. A line without "," throws vd::Failure naming its bucket file and line.
template <class F>
void for_each_dictionary_line(const BucketTexts& texts, std::string_view folder, F&& f) {
    for_each_bucket_line(texts, [&](const BucketKey& key, long number, std::string_view line) {
        const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
        if (!parsed) throw_dictionary_fault(DictionaryFault::no_comma, bucket_path(folder, key), number);
        f(DictionaryBucketLine{key, number, line, parsed->forme, parsed->analyses});
    });
}

// Calls f(piece) for each analysis of `analyses` (an analyses field, or an l= value of a tag) cut at "/",
// empty pieces included, in order; stops early when f returns false.
template <class F>
constexpr void for_each_analysis(std::string_view analyses, F&& f) {
    for (std::size_t start = 0;;) {
        const std::size_t slash = analyses.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? analyses.size() : slash;
        if (!f(analyses.substr(start, end - start))) return;
        if (slash == std::string_view::npos) return;
        start = slash + 1;
    }
}

// What keeps `forme` from being a dictionary form, one that a tag carries (tag_can_carry):
// DictionaryFault::control_in_form, sign_in_form, or none.
DictionaryFault form_fault(std::string_view forme);

// The dictionary loader's check of one line, handing each analysis it decodes to
// f(std::string_view piece, const DictionaryAnalysis&) in order: the first fault met (no ",", a form or
// analyses that a tag cannot carry, an analysis that does not decode, an empty one included), or none
// when the line reads. `parts` receives the form and analyses of a line that holds a ",". An empty line
// reads: it is an entry that matches nothing.
template <class F>
DictionaryFault read_dictionary_line(std::string_view line, DictionaryLine& parts, F&& f) {
    parts = DictionaryLine{};
    if (line.empty()) return DictionaryFault::none;
    const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
    if (!parsed) return DictionaryFault::no_comma;
    parts = *parsed;
    if (const DictionaryFault fault = form_fault(parts.forme); fault != DictionaryFault::none) return fault;
    // The analyses become the l= and x= values of the tags the automatic pass writes.
    if (!tag_can_carry(parts.analyses)) return DictionaryFault::sign_in_analysis;
    DictionaryFault fault = DictionaryFault::none;
    for_each_analysis(parts.analyses, [&](std::string_view piece) {
        const std::optional<DictionaryAnalysis> decoded = decode_analysis(parts.forme, piece);
        if (!decoded) {
            fault = analysis_fault(parts.forme, piece);
            return false;
        }
        f(piece, *decoded);
        return true;
    });
    return fault;
}

// The same check with nothing done with the analyses: what the loader says of `line`.
DictionaryFault dictionary_line_fault(std::string_view line);

// The lemma of a decoded analysis: the form without its last nb_car_coupes characters, then the
// suffix. Written into `lemme`, cleared first.
void lemma_of(std::string_view forme, const DictionaryAnalysis& analysis, std::string& lemme);

}  // namespace vd
