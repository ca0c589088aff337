#pragma once
// The text chooser OPT_Combo1 of the full-text tab: the short titles of the open corpus, resting
// on "TABLE".

#include "exploration/index/open_corpus.h"
#include "members/form1_members.h"

namespace vd {

inline constexpr std::string_view chooser_resting_text = "TABLE";

// A title chosen: the first text of that short title is shown on its first occurrence (the text
// shown before stays when no title matches), the box reads "TABLE" again and the text arrows are set
// for the text's place.
void OPT_Combo1_Click(Form1Members& form, const OpenCorpus& corpus);

}  // namespace vd
