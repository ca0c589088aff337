#pragma once
// The header line that opens every text of a raw-text file: "<VRDN_ATTR", then for each attribute a
// blank, its name, "=" and its value, then a blank and ">" (<VRDN_ATTR JOURNAL=Le_Monde DATE=2012_05_16 >).
// Every value is followed by exactly one blank, so a reader takes a value up to the next blank; an
// empty value is the name and "=" directly followed by that blank.

#include <string>
#include <string_view>
#include <vector>

namespace vd {

inline constexpr std::string_view text_header_opening = "<VRDN_ATTR";

// Whether a line opens a text, as segmentation and the indexes read it: "<VRDN_ATTR " and at least one
// character more.
inline bool is_text_header(std::string_view line) noexcept {
    return line.size() >= 12 && line.starts_with("<VRDN_ATTR ");
}

// A header name or value never holds "<" or ">" (a reader would take the header for markup, or close
// it early), "=" (a reader that cuts the line at "=" would take the text after the value's last blank
// for the next name) or a line end; a name holds no blank or TAB either. Each such character is
// written "_". A value ends at its first blank for every reader: a value taken from a source whose
// values can hold blanks (a table cell "Paris Nord") is written with each blank as "_" (Paris_Nord,
// ValueBlanks::joined); values the importer builds itself keep theirs (ValueBlanks::kept).
constexpr bool breaks_header_value(char c) noexcept {
    return c == '<' || c == '>' || c == '=' || c == '\r' || c == '\n';
}
constexpr bool breaks_header_name(char c) noexcept { return breaks_header_value(c) || c == ' ' || c == '\t'; }
constexpr bool breaks_joined_header_value(char c) noexcept { return breaks_header_value(c) || c == ' '; }

enum class ValueBlanks { kept, joined };

void append_header_name(std::string& out, std::string_view name);
void append_header_value(std::string& out, std::string_view value, ValueBlanks blanks = ValueBlanks::kept);
// Replaces in place what a header value may not hold, for a value that also names a file.
void clean_header_value(std::string& value);

// Builds a header line into a caller-owned buffer: begin_text_header, then one add per attribute in
// order, then end_text_header.
inline void begin_text_header(std::string& out) { out += text_header_opening; }
inline void add_header_attribute(std::string& out, std::string_view name, std::string_view value,
                                 ValueBlanks blanks = ValueBlanks::kept) {
    out += ' ';
    append_header_name(out, name);
    out += '=';
    append_header_value(out, value, blanks);
}
// A blank, then `words` taken as attributes as they stand in a source's tag (rg1 n=2): each word cut at
// blanks is a name, or a name, "=" and a value; the blanks between words stay as they are.
void add_header_words(std::string& out, std::string_view words);
inline void end_text_header(std::string& out) { out += " >"; }

struct HeaderAttribute {
    std::string_view name;
    std::string_view value;
};

// The attributes of a header line, in order: each blank-separated word after "<VRDN_ATTR" up to the
// closing ">" is a name, "=" and a value (a word without "=" is a name with an empty value). Views into
// `line`; `out` is cleared first. Nothing for a line that does not open with "<VRDN_ATTR".
void read_header_attributes(std::string_view line, std::vector<HeaderAttribute>& out);

}  // namespace vd
