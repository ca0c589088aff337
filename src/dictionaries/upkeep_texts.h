#pragma once
// The texts the dictionary commands build to write: log lines, bucket texts, and the lines they refuse
// because the loader of the dictionary would refuse them (LIGNES_REFUSEES.txt). Reading a line's format
// is the toolkit's (toolkit/formats/dictionary_line.h, toolkit/formats/compound_files.h); this is what the commands write.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/dictionary_backup.h"
#include "dictionaries/simple_form_dictionary.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/dictionary_line.h"

namespace vd {


// Appends `line` and CR LF to a log or bucket text being built.
inline void append_line(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

// Appends `a`, TAB, `b` and CR LF: a line of two fields.
inline void append_line(std::string& out, std::string_view a, std::string_view b) {
    out += a;
    out += '\t';
    out += b;
    out += "\r\n";
}

// The log of the lines a run refused because the loader of the dictionary it writes would refuse them,
// each followed by TAB and the loader's message, in the folder of that dictionary's logs.
inline constexpr std::string_view refused_lines_file = "LIGNES_REFUSEES.txt";

// Appends `line`, TAB, `reason` and CR LF to `refused`.
void refuse_line(std::string& refused, std::string_view line, std::string_view reason);

// Whether the simple-form dictionary loader reads `line`; if not, the line goes to `refused` with the
// loader's message. An empty line reads.
bool accept_dictionary_line(std::string_view line, std::string& refused);
// The same, with `shown` going to `refused` in place of `line`: a contribution is refused as the user
// wrote it, not as the dictionary line made of it.
bool accept_dictionary_line(std::string_view line, std::string_view shown, std::string& refused);

// The same for a line of the compound dictionary and its loader.
bool accept_compound_line(std::string_view line, std::string& refused);

// Takes out of the texts (CR LF lines) every line the loader of their dictionary refuses, into
// `refused` with its message, so that nothing written is refused on reading: carried lines too, left
// there by hand or by an earlier version. Texts of lines that all read are left as they are. Returns
// the number of lines taken out.
std::int64_t take_out_refused_dictionary_lines(std::vector<std::string>& texts, std::string& refused);
std::int64_t take_out_refused_compound_lines(std::vector<std::string>& texts, std::string& refused);

}  // namespace vd
