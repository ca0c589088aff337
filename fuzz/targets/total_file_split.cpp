// The splitters of a total file: the first byte chooses "CLASSIQUE" (parts cut at lines "%%%"), "RELEVE
// GRUVAL" (the short-title table, a NUL byte, then the total file; parts cut at lines holding "%%%"),
// "REL_PDF" (the note normaliser) or "RELEVE MONDE DIPLOMATIQUE" (the archive cut by period); the rest
// is the input. Every line read is counted; parts hold the lines between separators, each ended by
// CR LF; names are one file name each and the list names the parts in order.

#include <algorithm>

#include "corpus_tools/paged_text.h"
#include "corpus_tools/total_file_split.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/list_choice.h"

using namespace vd;

namespace {

// Whether every CR of `text` is followed by a LF and every LF follows a CR.
bool crlf_only(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) return false;
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) return false;
    }
    return true;
}

void check_split(const SplitResult& split, std::size_t lines_in) {
    fuzz::check(split.lines_read == static_cast<long long>(lines_in), "every line read is counted");
    for (const NamedText& file : split.files) {
        fuzz::check(file.name.ends_with(".txt") && is_plain_file_name(file.name), "a part is one file name");
        fuzz::check(crlf_only(file.bytes), "a part's lines end with CR LF");
    }
    fuzz::check(crlf_only(split.repertoire) && (split.repertoire.empty() || split.repertoire.ends_with("\r\n")),
                "the list's lines end with CR LF");
    // What the list names, the next command reads as a list: one file name a line.
    std::vector<std::string_view> names;
    split_lines(split.repertoire, names);
    for (const std::string_view name : names) fuzz::check(is_plain_file_name(name), "the list names plain file names");
}

}  // namespace

VD_FUZZ_ENTRY(total_file_split) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned mode = fuzz::take_byte(input) % 4;
    std::vector<std::string_view> lines;
    if (mode == 0 || mode == 1) {
        std::vector<std::string> titles;
        if (mode == 1) {
            const std::size_t nul = input.find('\0');
            std::vector<std::string_view> title_lines;
            split_lines(input.substr(0, nul), title_lines);
            titles.assign(title_lines.begin(), title_lines.end());
            input = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
        }
        split_lines(input, lines);
        const SeparatorRule rule = mode == 0 ? SeparatorRule::whole_line : SeparatorRule::anywhere;
        SplitResult split;
        try {
            split = split_total_file(input, rule, mode == 1 ? &titles : nullptr);
        } catch (const Failure&) {
            fuzz::check(mode == 1, "only a short-title table refuses a part");
            return 0;
        }
        check_split(split, lines.size());
        const auto separators = static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](std::string_view l) {
            return rule == SeparatorRule::whole_line ? l == "%%%" : l.find("%%%") != std::string_view::npos;
        }));
        fuzz::check(split.files.size() == separators + 1, "one part more than separator lines");
        std::size_t part_lines = 0;
        std::string list;
        for (std::size_t i = 0; i < split.files.size(); ++i) {
            const NamedText& part = split.files[i];
            part_lines += static_cast<std::size_t>(std::count(part.bytes.begin(), part.bytes.end(), '\n'));
            const std::string name = part.name.substr(0, part.name.size() - 4);
            fuzz::check(mode == 0 ? name == std::to_string(i + 1) : name == as_file_name(titles[i]), "a part's name");
            list += name;
            list += "\r\n";
        }
        fuzz::check(part_lines + separators == lines.size(), "every other line goes to a part");
        fuzz::check(list == split.repertoire, "the list names the parts in order");
    } else if (mode == 2) {
        split_lines(input, lines);
        const NormalisedText normal = normalise_noted_text(input);
        fuzz::check(normal.lines_read == static_cast<long long>(lines.size()), "every line read is counted");
        fuzz::check(crlf_only(normal.bytes) && normal.bytes.ends_with("\r\n"), "NORMAL.txt is made of CR LF lines");
        fuzz::check(static_cast<std::size_t>(std::count(normal.bytes.begin(), normal.bytes.end(), '\n')) <= lines.size() + 1,
                    "at most one line out for each line in, and the closing empty line");
        // A line that does not open with a digit is no note: it reaches the text, in order.
        std::size_t from = 0;
        for (const std::string_view line : lines) {
            if (line.empty() || (line.front() >= '0' && line.front() <= '9')) continue;
            const std::size_t at = normal.bytes.find(line, from);
            fuzz::check(at != std::string::npos, "a line that is no note reaches the text in order");
            from = at + line.size();
        }
    } else {
        split_lines(input, lines);
        SplitResult split;
        try {
            split = split_archive_by_period(input);
        } catch (const Failure& failure) {
            fuzz::check(fuzz::failed_line(failure, input).starts_with("<DATE="),
                        "only a date line without a period is refused, with its line");
            return 0;
        }
        check_split(split, lines.size());
        fuzz::check(split.files.size() % 2 == 0, "a text file and a document list a period");
    }
    return 0;
}
