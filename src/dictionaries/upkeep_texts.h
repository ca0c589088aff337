#pragma once
// What the dictionary commands build to write (their logs and bucket texts), beside the reading of one
// line format in toolkit/dictionary_line.h.

#include <string>
#include <string_view>

#include "dictionaries/dictionary_backup.h"
#include "dictionaries/simple_form_dictionary.h"
#include "toolkit/bucket_files.h"
#include "toolkit/dictionary_line.h"

namespace vd {

// Appends `line` and CR LF to a log or bucket text being built.
inline void append_line(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

}  // namespace vd
