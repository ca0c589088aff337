/*
 * Picks the documents of a text by searching a key in its plain view, then copies the matching
 * pieces out of its tagged view. select must run first: it leaves the document count and the
 * chosen positions, which append_selected checks and uses. Both methods cut into the same buffer,
 * so the positions, not the pieces, carry the choice across.
 */
#include "exploration/views/extraction_documents.h"

#include "platform/failure.h"
#include "platform/text.h"

namespace vd {

namespace {

constexpr std::string_view separator_line = "<---------->\r\n";
constexpr std::string_view header_mark = "<VRDN";
constexpr const std::string_view& views_differ = "nombre de documents différent dans le texte étiqueté ("_w;

}  // namespace

std::size_t DocumentExtractor::select(std::string_view plain, std::string_view key) {
    selected_.clear();
    DECOUPER_CHAINE(plain, separator_line, cut_);
    // Piece 0 stands before the first separator: it belongs to no text.
    documents_ = cut_.empty() ? 0 : cut_.size() - 1;
    for (std::size_t k = 0; k < documents_; ++k)
        if (cut_[k + 1].find(key) != std::string_view::npos) selected_.push_back(k);
    return selected_.size();
}

void DocumentExtractor::append_selected(std::string_view tagged, std::string_view tagged_path, std::string& out) {
    const std::size_t documents = documents_;
    DECOUPER_SANS_VIDES(tagged, header_mark, cut_);
    // Leading text shifts the pieces by one: "x<VRDNa<VRDNb" gives x, a, b and skipped 1, so
    // document 0 is piece 1.
    const std::size_t skipped = !cut_.empty() && !tagged.starts_with(header_mark) ? 1 : 0;
    if (cut_.size() - skipped != documents) {
        // Thrown before out is touched, even when nothing was selected.
        std::string what(views_differ);
        what += std::to_string(cut_.size() - skipped) + ") et dans son index (" + std::to_string(documents) + ")";
        throw Failure(std::move(what), std::string(tagged_path));
    }
    for (const std::size_t k : selected_) {
        out += header_mark;
        out += cut_[k + skipped];
        out += "\r\n";
    }
}

}  // namespace vd
