// The file tools of the tagging window's technical panel, over a file the user chooses. The first byte
// chooses: "LEFFF" (even), check_line_lengths over the rest as it is on disk; "MORPHALOU" (odd),
// missing_lexicon_forms over the rest read as every file from the user is read (read_as_windows_1252),
// against a small simple-form dictionary.
//
// Promised: the length check counts every byte, and its two numbers agree exactly when the file is
// empty or every CR is followed by an LF and the file ends with CR LF; the lexicon check gives, in
// order, the form of each "<orthography>" line (the text between its first ">" and the next "<") that
// the dictionary lacks, or fails naming the lexicon and the first such line that has no form.

#include "corpus_tools/system_panel.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "toolkit/utf8_conversion.h"

using namespace vd;

namespace {

void length_check(std::string_view input) {
    const LengthCheck check = check_line_lengths(input);
    fuzz::check(check.bytes == static_cast<std::int64_t>(input.size()), "every byte of the file is counted");
    bool crlf_ends = input.empty() || input.ends_with("\r\n");
    for (std::size_t i = 0; i < input.size(); ++i)
        if (input[i] == '\r' && (i + 1 == input.size() || input[i + 1] != '\n')) crlf_ends = false;
    fuzz::check((check.bytes == check.lines_and_ends) == crlf_ends,
                "the two numbers agree exactly when every line ends with CR LF");
}

void lexicon_check(std::string_view input) {
    static const KnownForms known = [] {
        KnownForms k;
        for (const std::string_view form : {"chat", "maison", "coeur", "\xE9t\xE9"}) AJOUTER_FORME(k, CLE_ALPHA_LONGUEUR(form), form);
        return k;
    }();
    std::string lexicon;
    read_as_windows_1252(input, lexicon);
    // The forms the dictionary lacks, taken line by line.
    std::string expected;
    long failing_line = 0;
    const std::vector<std::string_view> lines = fuzz::lines_of(lexicon);
    for (std::size_t i = 0; i < lines.size() && failing_line == 0; ++i) {
        const std::string_view line = lines[i];
        if (line.find("<orthography>") == std::string_view::npos) continue;
        const std::size_t open = line.find('>');
        const std::size_t close = line.find('<', open + 1);
        if (close == std::string_view::npos) {
            failing_line = static_cast<long>(i + 1);
            break;
        }
        const std::string_view form = line.substr(open + 1, close - open - 1);
        if (known.find(CLE_ALPHA_LONGUEUR(form), form) == KnownForms::npos) expected.append(form).append("\r\n");
    }
    try {
        const std::string report = missing_lexicon_forms(lexicon, known, "LEXIQUE.xml");
        fuzz::check(failing_line == 0, "a line without a form is refused");
        fuzz::check(report == expected, "the forms the dictionary lacks, in order, each on its line");
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(f.file() == "LEXIQUE.xml" && f.line() == failing_line, "the failure names the first line without a form");
    }
}

}  // namespace

VD_FUZZ_ENTRY(system_panel) {
    std::string_view input = fuzz::bytes_of(data, size);
    if (fuzz::take_byte(input) % 2 == 0) length_check(input);
    else lexicon_check(input);
    return 0;
}
