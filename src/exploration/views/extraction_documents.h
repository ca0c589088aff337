#pragma once
// "Extraire Documents": the documents of a text whose plain text holds a key, copied with their markup
// from the tagged text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/string_split.h"

namespace vd {

// Reuses its buffers from one text to the next.
class DocumentExtractor {
public:
    // Selects the documents of a text whose plain view holds `key` (case-sensitive; an empty key is
    // held by every document) and returns how many. `plain` is a per-text index file (TEXTE_NU or
    // TEXTE_MIN): document k is the k-th section after a separator line, empty sections kept.
    std::size_t select(std::string_view plain, std::string_view key);

    // Appends to `out` "<VRDN", the tagged piece and CR LF of each selected document, in text order.
    // `tagged` is the tagged text, cut at every "<VRDN", empty pieces dropped; what stands before its
    // first "<VRDN" belongs to no document. Pieces are matched with sections by position: throws
    // Failure naming `tagged_path` when the two views differ in number.
    void append_selected(std::string_view tagged, std::string_view tagged_path, std::string& out);

private:
    StringSplit cut_;
    std::size_t documents_ = 0;
    std::vector<std::size_t> selected_;
};

}  // namespace vd
