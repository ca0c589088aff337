#pragma once
// Repair of tagged texts in which the apostrophe of the source was read as "ï", so that an elided word
// and the next one were segmented as one word: such a token is cut into two word tokens, the first
// ending with the apostrophe. The real words with "ï" are listed in dico/sorven/TREMAS.txt.

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "toolkit/bucket_table.h"

namespace vd {

// The real words with "ï", keyed by CLE_ALPHA_LONGUEUR.
using DiaeresisWords = BucketTable<NoValue>;
DiaeresisWords read_diaeresis_words(const FileSystem& files, std::string_view kelmo_res);

// The tagged text repaired: header lines ("<VRDN_ATTR ") and lines without tokens as they were; in the
// others, every token whose form holds "ï" and is not a listed word becomes "<M f=X' ><M f=Y >", X and
// Y the form before and after its first "ï" (the other attributes dropped), the gaps kept. Every line
// ends with CR LF.
std::string repair_apostrophes(std::string_view text, const DiaeresisWords& words);

// Copies the tagged texts of the list into SORVEN_TT/AVANT_CORRECTION_CARACTERE/<time stamp>/ of
// `dossier_liste`, then rewrites each repaired, one after the other. A missing text stops the run
// before any copy (vd::Failure).
void repair_apostrophes_in_texts(const FileSystem& files, const Clock& clock, const DiaeresisWords& words,
                        std::string_view dossier_liste, const std::vector<std::string>& tab_liste);

}  // namespace vd
