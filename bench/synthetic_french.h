#pragma once
// Raw French-like prose for the kernel benchmarks, in Windows-1252: paragraphs of frequent words (drawn
// with a Zipf-like law), generated rarer words, elisions (l', qu'), post-clitics (dit-il), hyphenated
// words, numbers, guillemets with their no-break spaces and the usual punctuation. The same seed gives
// the same text, so that runs compare.

#include <cstddef>
#include <string>
#include <vector>

namespace vd::bench {

// `count` paragraphs (raw lines without line end) of about `words_per_line` words each.
std::vector<std::string> french_lines(std::size_t count, std::size_t words_per_line, unsigned seed);

// The lines joined by CR LF, each ended by one, as a raw text file holds them.
std::string french_text(const std::vector<std::string>& lines);

}  // namespace vd::bench
