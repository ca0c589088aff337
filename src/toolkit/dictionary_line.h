#pragma once
// Lines of the simple-form dictionary: the form, ",", then one or more analyses joined by "/". An
// analysis is a cut count (decimal digits, possibly none) and a suffix that rebuild the lemma from
// the form, ".", the category code, and optionally ":" and the inflection code:
// "chevaux,2l.SM:p" is the form chevaux with the lemma cheval, the category SM and the code p.
//
// Results are views into the line handed in. Every reader of such lines checks them through here, so that
// one fault gives one message whichever command meets it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/bucket_files.h"
#include "toolkit/token_tags.h"

namespace vd {

// What is wrong with a dictionary line or one of its analyses.
enum class DictionaryFault {
    none,
    no_comma,              // a non-empty line without ","
    analysis_without_dot,  // an analysis without "."
    cut_beyond_form,       // a cut count larger than the form's length
};

// The message of a fault: "ligne de dictionnaire sans virgule", "analyse sans point", "coupe plus longue
// que la forme"; empty text for none.
std::string_view fault_message(DictionaryFault fault);
// Throws vd::Failure with the message of `fault`, naming line `number` (from 1) of `file`.
[[noreturn]] void throw_dictionary_fault(DictionaryFault fault, std::string_view file, long number);

struct DictionaryLine {
    std::string_view forme;
    std::string_view analyses;  // everything after the first ",", the analyses joined by "/"
};

// The form and the analyses of a line; nothing when it holds no "," (an empty line included).
std::optional<DictionaryLine> parse_dictionary_line(std::string_view line);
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

// The lemma of a decoded analysis: the form without its last nb_car_coupes characters, then the
// suffix. Written into `lemme`, cleared first.
void lemma_of(std::string_view forme, const DictionaryAnalysis& analysis, std::string& lemme);

}  // namespace vd
