/*
 * Builds the text records of identification decisions and takes them apart again. status_record
 * lays down the status digit and the TAB that every builder starts from, and under status "3" a
 * further TAB in the payload tells complex corrections from a form left as it is. Escaping lets a
 * record with line ends sit on one file line, and unescaping restores it. The functions share no
 * state but a constant code table.
 */
#include "tagging/unknowns/decision_records.h"

#include <array>

#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

namespace {

// The position is the label index, so the order follows the labels and not the codes: index 3
// gives "01_".
constexpr std::array<std::string_view, 10> language_codes = {"02_", "06_", "09_", "01_", "03_",
                                                             "07_", "08_", "05_", "10_", "04_"};

std::string status_record(char status, std::string_view payload) {
    std::string r(1, status);
    r += '\t';
    r += payload;
    return r;
}

}  // namespace

std::string_view language_code(int index) {
    // An index out of range gives an empty code, and record_foreign then writes the form alone
    // after the TAB.
    return index >= 0 && index < static_cast<int>(language_codes.size()) ? language_codes[static_cast<std::size_t>(index)]
                                                                         : std::string_view{};
}

std::string record_nothing(std::string_view mot) { return status_record('3', mot); }

std::string record_proper_noun(bool general, std::string_view mot) {
    std::string r = status_record(general ? '0' : '1', mot);
    r += ",N";
    return r;
}

std::string record_foreign(int language, std::string_view displayed) {
    std::string r = status_record('5', language_code(language));
    r += displayed;
    return r;
}

std::string record_word_correction(std::string_view displayed, std::string_view correction, bool validated) {
    std::string r = status_record('2', displayed);
    r += '\t';
    // Blanks typed around the word are no part of it: the correction goes into the texts and resources.
    r += trim_typed_blanks(correction);
    if (validated) r += "\r\n";
    return r;
}

std::string complex_line(std::string_view taken, std::string_view edited) {
    std::string r = status_record('3', taken);
    r += '\t';
    r += edited;
    r += "\r\n";
    return r;
}

CorrectionProposal correction_proposal(std::string_view mot, const SuggestionTable& suggestions) {
    const BucketKey key = CLE_ALPHA_LONGUEUR(mot);
    if (const std::size_t at = suggestions.find(key, mot); at != SuggestionTable::npos) {
        const std::string& suggestion = suggestions.value(key, at);
        // An entry stored with an empty suggestion counts as none and falls through to the hyphen
        // rule.
        if (!suggestion.empty()) return {suggestion, true};
    }
    const std::size_t hyphen = mot.find('-');
    if (hyphen == std::string_view::npos) return {std::string(mot), false};
    // Only the first hyphen goes: "arc-en-ciel" becomes "arcen-ciel".
    std::string text(mot.substr(0, hyphen));
    text += mot.substr(hyphen + 1);
    return {text, true};
}

std::string take_line(std::string_view text, std::size_t p) {
    // An offset past the end is taken as the end, which keeps both scans inside the text. In "ab",
    // CR, LF, "cd", offset 4 gives "cd".
    p = std::min(p, text.size());
    std::size_t begin = p;
    while (begin > 0 && text[begin - 1] != '\n') --begin;
    std::size_t end = p;
    while (end < text.size() && text[end] != '\r') ++end;
    return std::string(text.substr(begin, end - begin));
}

bool is_complex_record(std::string_view record) {
    // The status and its own TAB are cut off first, or every record of status "3" would look
    // complex.
    return record.starts_with("3\t") && split_tab_pair(record.substr(2)).has_value();
}

std::string escape_record(std::string_view record) {
    std::string out;
    out.reserve(record.size());
    for (const char c : record) {
        // The backslash is escaped too, so that a typed backslash followed by "r" does not come
        // back as a CR.
        if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::string unescape_record(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A backslash that ends the line has nothing to escape and is kept as it is.
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char next = line[++i];
        // Any character other than "r" and "n" stands for itself, which is how a doubled backslash
        // becomes one.
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return out;
}

}  // namespace vd
