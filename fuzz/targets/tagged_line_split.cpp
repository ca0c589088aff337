// The tagged-line splitters of the three windows: the input is one line, cut by every rule.

#include "fuzz/fuzz_support.h"
#include "toolkit/tagged_line_split.h"

using namespace vd;

namespace {

constexpr LineSplitRule rules[] = {line_split_tagging, line_split_compound_review, line_split_home,
                                   line_split_statistics};

}  // namespace

VD_FUZZ_ENTRY(tagged_line_split) {
    const std::string_view line = fuzz::bytes_of(data, size);
    LineSplit split;
    std::string joined;
    for (const LineSplitRule& rule : rules) {
        split_tagged_line(line, rule, split);
        fuzz::check(split.gaps.size() == split.tags.size() + 1, "one gap more than tags");
        for (std::string_view tag : split.tags) {
            fuzz::check(fuzz::views_into(tag, line), "a tag views into the line");
            fuzz::check(tag.size() >= 2 && tag.front() == '<' && tag.back() == '>', "a tag runs from < to >");
            fuzz::check(tag.find('>') == tag.size() - 1, "a tag holds one >");
        }
        for (std::string_view gap : split.gaps)
            fuzz::check(gap.empty() || fuzz::views_into(gap, line), "a gap views into the line");
        fuzz::check(split.trailing.empty() || fuzz::views_into(split.trailing, line), "the tail views into the line");
        joined.clear();
        append_joined(split, joined);
        if (rule.tail_in_last_gap) {
            fuzz::check(joined == line, "gaps and tags give back the line");
        } else {
            // A consuming rule leaves the tail out of the gaps unless it opens a piece.
            fuzz::check(joined == line || joined + std::string(split.trailing) == line,
                        "gaps, tags and tail give back the line");
        }
    }
    return 0;
}
