#pragma once
// A tag as the per-text indexer writes it into its token lines, less the offset it puts after the kind:
// the kind and its blank ("<M "), "f=" and the form, " l=" and the l= value when not empty, " x=" and the
// x= value when not empty, then " >". Every other attribute (k=, fz=, fx=, flex= ...) is left out, so a
// corrected word's tag comes back as its uncorrected twin's. A plain tag (read_plain_tag) is its own
// rebuild. The l= value is the one the tag holds: a sign's tag without a form keeps its code there.
//
// The pages of an exploration index hold these tags, and the per-text lexicons key a word as the tagged
// text writes it: what compares the two brings a lexicon key to the pages' tag through this.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/token_tags.h"

namespace vd {

// Appends the rebuilt `tag` to `out`; `parsed` is ANALYSER_BALISE(tag). The offset, when given, is
// written "k=<offset> " after the kind.
void append_rebuilt_tag(std::string& out, std::string_view tag, const ParsedTag& parsed,
                        std::optional<std::int64_t> offset = std::nullopt);

// The rebuilt `tag`: `tag` itself when it is plain, otherwise put together in `scratch` (cleared first).
std::string_view rebuilt_tag(std::string_view tag, std::string& scratch);

}  // namespace vd
