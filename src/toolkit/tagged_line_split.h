#pragma once
// Cutting a tagged line into its token tags and the gaps between them.
//
// A piece runs from a "<" to the next ">", the "<" followed by a letter, "/", "!" or "?" as in HTML: any
// other "<" is text of a gap. It is a token when it begins with one of the kinds its rule
// counts ("<M ", "<MN ", "<MC ", "<PC ", "<MK ", blank included, case-sensitive); every other piece
// ("<br>", a text header, "<cw fx=... >") and all text outside pieces goes to the gaps.
//
// Numbering is from 0: tags[i] is the (i+1)-th token, gaps[0] what precedes the first token and
// gaps[i + 1] what follows tags[i] up to the next token; gaps.size() == tags.size() + 1 always.
// With the tagging rule, gaps[0] + tags[0] + gaps[1] + ... + tags[n-1] + gaps[n] gives back the line
// exactly. The consuming rules leave out the text after the last piece when it holds no "<": it is in
// `trailing` only. Every view points into the line handed in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// Kinds of token tags, combined in a rule.
enum TagKind : std::uint8_t {
    tag_m = 1 << 0,   // "<M "  word
    tag_mn = 1 << 1,  // "<MN "
    tag_mc = 1 << 2,  // "<MC " compound
    tag_pc = 1 << 3,  // "<PC " punctuation
    tag_mk = 1 << 4,  // "<MK "
};

// Every kind: what some splitter of the system reads as a token.
inline constexpr std::uint8_t every_tag_kind = tag_m | tag_mn | tag_mc | tag_pc | tag_mk;

// Whether the "<" at `p` can open markup: it is followed by an ASCII letter, "/", "!" or "?".
bool opens_markup(std::string_view line, std::size_t p) noexcept;

// Whether a piece of markup (from its "<") reads as a token tag of one of `kinds`.
bool reads_as_token(std::string_view piece, std::uint8_t kinds) noexcept;

struct LineSplitRule {
    std::uint8_t token_kinds;
    // The text after the last piece goes into the last gap (true), or is left out of the gaps (false,
    // the splitters that consume their input).
    bool tail_in_last_gap;
};

// The tagging window's splitter, the one every rewriter of tagged texts uses.
inline constexpr LineSplitRule line_split_tagging{tag_m | tag_mn | tag_mc | tag_pc, true};
// The tagging window's splitter for the launch of the compound review.
inline constexpr LineSplitRule line_split_compound_review{tag_m | tag_mc | tag_pc | tag_mk, false};
// The home window's splitter.
inline constexpr LineSplitRule line_split_home{tag_m | tag_mc | tag_pc, false};
// The statistics window's splitter.
inline constexpr LineSplitRule line_split_statistics{tag_m | tag_mn | tag_mc | tag_pc, false};

struct LineSplit {
    std::vector<std::string_view> tags;
    std::vector<std::string_view> gaps;
    // The text after the last complete piece: what a consuming splitter leaves of its input (empty when
    // the line ends with ">"). It also ends the last gap when the rule puts the tail there, or when it
    // begins with an unclosed "<".
    std::string_view trailing;

    std::size_t count() const noexcept { return tags.size(); }
    // Token i / gap i; an empty view beyond the count.
    std::string_view tag(std::size_t i) const noexcept { return i < tags.size() ? tags[i] : std::string_view{}; }
    std::string_view gap(std::size_t i) const noexcept { return i < gaps.size() ? gaps[i] : std::string_view{}; }
};

// The one cut behind every splitter: clears and refills `out` (no allocation once its vectors are warm).
void split_tagged_line(std::string_view line, const LineSplitRule& rule, LineSplit& out);

// Window splitters. DECOUPER_LIGNE_BALISEE is carried by the tagging window (line_split_tagging) and by
// the home window (line_split_home); the caller names its rule.
inline void DECOUPER_LIGNE_BALISEE(std::string_view line, LineSplit& out, const LineSplitRule& rule) {
    split_tagged_line(line, rule, out);
}
inline void DECOUPER_LIGNE_BALISEE_MK(std::string_view line, LineSplit& out) {
    split_tagged_line(line, line_split_compound_review, out);
}
inline void DECOUPER_BALISES(std::string_view line, LineSplit& out) {
    split_tagged_line(line, line_split_statistics, out);
}

// Appends gaps and tags joined again in line order (gap 0, tag 0, gap 1, ...) to `out`; a rewriter that
// replaced some tags writes the line back with it.
void append_joined(const LineSplit& split, std::string& out);

}  // namespace vd
