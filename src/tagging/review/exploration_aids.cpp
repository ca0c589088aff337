/*
 * Turns the tagged text of a part into context lines or into counts, and builds the paths and
 * report lines that go with them. Texts are split into lines and each non-empty line into tags, so
 * neither a context nor a tag runs over a line end. The functions work on text in memory and leave
 * reading and writing files to their callers. part_path serves both to locate a part and to label
 * its line of counts, which keeps the two in step.
 */
#include "tagging/review/exploration_aids.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

#include <algorithm>
#include <vector>

namespace vd {

namespace {

constexpr std::size_t context_tokens = 5;

}  // namespace

void append_form_contexts(std::string_view text, std::string_view forme1, std::string_view forme2, std::string& out) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    LineSplit split;
    std::vector<std::string_view> forms;
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
        forms.clear();
        for (const std::string_view tag : split.tags) forms.push_back(ANALYSER_BALISE(tag).forme_balise);
        for (std::size_t i = 0; i < forms.size(); ++i) {
            // Every match gives its own context line, so two matches close together appear in each
            // other's context. A token equal to both forms is still written once.
            if (forms[i] != forme1 && forms[i] != forme2) continue;
            // Taking the smaller of i and 5 keeps the unsigned subtraction from wrapping near the
            // start of a line: i = 2 starts at 0, i = 8 starts at 3.
            for (std::size_t j = i - std::min(i, context_tokens); j < i; ++j) {
                out += forms[j];
                out += ' ';
            }
            out += forms[i];
            for (std::size_t j = i + 1; j < forms.size() && j <= i + context_tokens; ++j) {
                out += ' ';
                out += forms[j];
            }
            out += "\r\n";
        }
    }
}

std::string_view punctuation_code(std::string_view tag) {
    if (!tag.starts_with("<PC ")) return {};
    const std::size_t at = tag.find(" l=");
    if (at == std::string_view::npos) return {};
    // The code runs from just after " l=" to the next blank, or to the closing ">" when there is
    // none: both "<PC f=; l=PV >" and "<PC f=; l=PV>" give "PV".
    std::string_view code = tag.substr(at + 3);
    const std::size_t blank = code.find(' ');
    if (blank != std::string_view::npos)
        code = code.substr(0, blank);
    else if (code.ends_with('>'))
        code.remove_suffix(1);
    return code;
}

PartCounts count_part(std::string_view text) {
    // The tests in the order that decides a tag's field.
    struct Test {
        std::string_view code;
        std::size_t field;
    };
    constexpr Test punctuation[] = {{"PT", 1}, {"S", 4}, {"DP", 5}, {"PV", 6}, {"PO", 7}, {"I", 2}, {"E", 3}, {"V", 8}};
    PartCounts counts{};
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    LineSplit split;
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
        for (const std::string_view tag : split.tags) {
            // The blank after "<M" matters: a compound mark "<MK ..." is not counted as a word,
            // whereas the empty word tag "<M >" is.
            if (tag.starts_with("<M ")) {
                ++counts[0];
                continue;
            }
            const std::string_view code = punctuation_code(tag);
            for (const Test& t : punctuation) {
                // Only "S" is matched by its beginning, so "S" and "SX" both go to field 4. The
                // other codes must be equal in full, and an empty or unknown code adds to no
                // field.
                if (t.code == "S" ? code.starts_with('S') : code == t.code) {
                    ++counts[t.field];
                    break;
                }
            }
        }
    }
    return counts;
}

std::string part_path(std::string_view entry) {
    // Only the first slash divides the entry: "A/B" becomes "A/DCP/B", while "B" alone becomes
    // "/DCP/B".
    const std::size_t slash = entry.find('/');
    if (slash == std::string_view::npos) return "/DCP/" + std::string(entry);
    return std::string(entry.substr(0, slash)) + "/DCP/" + std::string(entry.substr(slash + 1));
}

std::string long_part_line(std::string_view entry, const PartCounts& counts) {
    std::string line = part_path(entry);
    for (const std::int64_t n : counts) {
        line += '\t';
        line += format_whole(n);
    }
    line += "\r\n";
    return line;
}

}  // namespace vd
