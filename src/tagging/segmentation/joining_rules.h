#pragma once
// The joining rules: one scan over the tokens of a line that joins again what French text writes as
// one token (ordinals, addresses, hyphenated words and post-clitics, elisions, words with an
// apostrophe, numbers with a decimal comma or an operator) and settles every full stop (decimals,
// ellipses, initials, civilities, abbreviations, domain extensions).
//
// The scan works in place and in one pass: joining neighbours widens a token over the texts that
// follow it, and tokens that disappear are simply not kept, so a line costs time in proportion to its
// tokens whatever it holds.

#include <string>

#include "tagging/segmentation/segmentation_tables.h"
#include "tagging/segmentation/token_record.h"

namespace vd {

// Applies the rules to `record`. `mot` is scratch for the lower-cased look-ups (reused between calls).
void join_tokens(TokenRecord& record, const SegmentationTables& tables, std::string& mot);

}  // namespace vd
