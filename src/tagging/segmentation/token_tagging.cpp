#include "tagging/segmentation/token_tagging.h"

#include <array>
#include <cstdint>

#include "toolkit/case_rules.h"

namespace vd {

namespace {

constexpr std::array<bool, 256> make_word_chars() {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = (c >= '0' && c <= '9') || is_capital(static_cast<unsigned char>(c)) ||
                   is_small_letter(static_cast<unsigned char>(c)) || c >= 192;
    return table;
}
constexpr std::array<bool, 256> word_chars = make_word_chars();

// Characters a word's form writes as "-" (ranks 0 to 5) or as "'" (ranks 6 to 11); the lowest rank present
// is repaired, at its first occurrence. 12: none.
constexpr std::uint8_t no_repair = 12;
constexpr std::array<std::uint8_t, 256> make_repair_ranks() {
    std::array<std::uint8_t, 256> table{};
    for (auto& r : table) r = no_repair;
    constexpr unsigned char order[] = {30, 150, 151, 172, 173, 175, 96, 145, 146, 147, 148, 180};
    for (std::uint8_t i = 0; i < sizeof order; ++i) table[order[i]] = i;
    return table;
}
constexpr std::array<std::uint8_t, 256> repair_ranks = make_repair_ranks();

struct Punctuation {
    std::string_view code;  // empty: not a punctuation sign
    bool blank_after = false;
};

constexpr std::array<Punctuation, 256> make_punctuation() {
    std::array<Punctuation, 256> table{};
    constexpr unsigned char dashes[] = {30, '-', '_', 150, 151, 172, 173, 175};
    constexpr unsigned char quotes[] = {'"', 132, 139, 155, 171, 187, '\'', 146, 145, '`'};
    for (unsigned char c : dashes) table[c] = {"T", true};
    for (unsigned char c : quotes) table[c] = {"Q", true};
    table['.'] = {"PT", false};
    table[133] = {"S", true};
    table['!'] = {"E", true};
    table['?'] = {"I", true};
    table['('] = {"PO", false};
    table[')'] = {"PF", false};
    table['{'] = {"AO", false};
    table['}'] = {"AF", false};
    table['['] = {"CO", false};
    table[']'] = {"CF", false};
    table[191] = {"Is", false};
    table[161] = {"Es", false};
    table[','] = {"V", true};
    table[':'] = {"DP", false};
    table[';'] = {"PV", false};
    return table;
}
constexpr std::array<Punctuation, 256> punctuation = make_punctuation();

void append_word_tag(std::string_view form, std::string& out) {
    out += "<M f=";
    out += form;
    out += " >";
}

}  // namespace

void append_tag(std::string_view text, std::string& out) {
    // One pass finds both whether the token is a word and which character its form repairs.
    bool word = false;
    std::uint8_t best = no_repair;
    std::size_t at = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        word |= word_chars[c];
        if (repair_ranks[c] < best) {
            best = repair_ranks[c];
            at = i;
        }
    }
    if (word) {
        out += "<M f=";
        if (best == no_repair) {
            out += text;
        } else {
            out += text.substr(0, at);
            out += best < 6 ? '-' : '\'';
            out += text.substr(at + 1);
        }
        out += " >";
        return;
    }
    Punctuation p;
    if (text.size() == 1)
        p = punctuation[static_cast<unsigned char>(text[0])];
    else if (text.starts_with(".."))
        p = {"S", true};
    if (p.code.empty()) return append_word_tag(text, out);
    out += "<PC f=";
    out += text;
    out += " l=";
    out += p.code;
    out += p.blank_after ? " > " : " >";
}

void append_tagged_line(const TokenRecord& record, std::string& out, std::vector<TagPlace>* places) {
    bool after_markup = false;
    for (const Token& t : record.tokens) {
        const std::string_view text = record.text(t);
        // A separator is dropped after markup unless it holds a "<" or ">" of the text, which
        // only a gap can carry.
        const std::string_view separator = record.separator(t);
        if (!after_markup || separator.find_first_of("<>") != std::string_view::npos) out += separator;
        if (text.front() == '<') {
            out += text;
            after_markup = true;
            continue;
        }
        after_markup = false;
        const std::size_t begin = out.size();
        append_tag(text, out);
        // A punctuation tag may be followed by a blank: its ">" ends the tag.
        if (places) places->push_back({begin, out.find('>', begin) + 1});
        out += text;
    }
    out += record.trailing();
}

}  // namespace vd
