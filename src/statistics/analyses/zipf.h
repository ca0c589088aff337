#pragma once
// The frequency spectrum of a lexicon: for each frequency below a threshold, the number of items that
// have exactly that frequency.

#include <cstdint>
#include <string>
#include <string_view>

namespace vd {

// The largest threshold the spectrum holds, as its question states it.
inline constexpr std::int32_t max_seuil_zipf = 10000;

// The text of the _ZIPF file: lines f TAB count for f from `seuil` (1 to max_seuil_zipf) down to 1.
// Throws Failure naming `file` and the line for a line without TAB or whose frequency is not a whole
// number from 0.
std::string ZIPF(std::string_view lexicon_text, std::string_view file, std::int32_t seuil);

}  // namespace vd
