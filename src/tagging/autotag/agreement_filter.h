#pragma once
// The agreement filter: which readings of an ambiguous word can stand after the words on its left?
//
// The left context lists the preceding words, nearest last, joined by single blanks: each word as
// itself when the context lists know it, otherwise a category code ("D", "DS", "P", "B", "CS"...). The
// longest tail of the context that is a context entry decides: an entry that comes before a noun keeps
// the nominal readings (noun, adjective, noun-adjective) of the gender and number it requires, filling in
// a gender or number the dictionary left open; an entry that comes before a verb keeps the verb forms it
// allows, unless the verb list puts the verb in a class the entry excludes. After "à", "de" or a
// preposition code, the readings that are neither nominal nor verbal are kept as well.

#include <string>
#include <string_view>
#include <vector>

#include "tagging/autotag/context_resources.h"
#include "tagging/autotag/token_window.h"

namespace vd {

// Fills `kept` (cleared first) with the readings kept after `contexte_gauche` (not empty, no final
// blank): first those of the preposition rule, then the nominal ones, then the verbal ones, each in
// reading order. A kept nominal reading may end with a gender or number filled in ("...:xs" kept as
// "...:ms"); the others are kept as written.
void FILTRER_ACCORDS(std::string_view contexte_gauche, const Readings& readings, const ContextResources& resources,
                     std::vector<std::string>& kept);

}  // namespace vd
