#include "tagging/autotag/compound_table.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/formats/compound_files.h"
#include "toolkit/formats/resource_paths.h"

namespace vd {

void CompoundTable::load(const FileSystem& files, std::string_view lettre_lecteur) {
    clear();
    const std::string compounds = resource_file(resource_prefix(lettre_lecteur), resource_paths::compounds);
    const std::string folder = compound_half_folder(compounds, CompoundHalf::namb);
    std::vector<std::string_view> lines;
    for (const auto [words, letter] : BucketWalk{max_compound_words, min_compound_words, 1}) {
        const std::string path = compound_bucket_path(folder, words, letter);
        const std::string text = files.read_file(path);
        split_lines(text, lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty()) add_line(lines[i], path, static_cast<long>(i + 1));
    }
}

void CompoundTable::add_line(std::string_view line, std::string_view file, long line_number) {
    // The check every command that writes compound lines applies; a line holding "/" or "|" is quoted.
    const CompoundFault fault = compound_line_fault(line);
    if (fault != CompoundFault::none) {
        std::string what(compound_fault_message(fault));
        if (fault == CompoundFault::slash_or_bar) what += " : " + std::string(line);
        throw Failure(std::move(what), std::string(file), line_number);
    }
    const CompoundLine parts = *parse_compound_line(line);
    const std::string_view mots = parts.mots;
    const CompoundAnalysis analysis = *decode_compound_analysis(parts.analyse);

    CompoundEntry entry;
    entry.mots = mots;
    // Without a lemma the lemma is the words joined by "_". A lemma written out ("cartes bleues,carte
    // bleue.SF:p") has its blanks joined the same way: a value of a tag never holds a blank.
    entry.lemme_categorie = analysis.lemme.empty() ? mots : analysis.lemme;
    for (char& c : entry.lemme_categorie)
        if (c == ' ') c = '_';
    entry.lemme_categorie += '_';
    entry.lemme_categorie += analysis.categorie;
    entry.code_flexion = analysis.code_flexion;

    std::size_t words = 1;
    for (char c : mots)
        if (c == ' ') ++words;
    if (words > max_words_) max_words_ = words;

    // Every line's words go into the tree; only the first line of given words can ever be found.
    std::uint32_t node = root;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t blank = mots.find(' ', begin);
        const std::size_t end = blank == std::string_view::npos ? mots.size() : blank;
        node = add_child(node, add_word(mots.substr(begin, end - begin)));
        if (blank == std::string_view::npos) break;
        nodes_[node].continued = true;
        begin = blank + 1;
    }
    if (nodes_[node].entry != no_entry) return;
    nodes_[node].entry = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(std::move(entry));
}

namespace {

// The words are short, most of a few letters: eight bytes at a time, with one multiply each, so that
// the chain of multiplies stays short; the length goes in too, so that trailing zero bytes count.
std::uint64_t hash_word(std::string_view mot) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15u;
    std::uint64_t h = (mot.size() + 1) * 0xC2B2AE3D27D4EB4Fu;
    const auto* p = reinterpret_cast<const unsigned char*>(mot.data());
    std::size_t n = mot.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t v = 0;
        for (int b = 0; b < 8; ++b) v |= std::uint64_t{p[b]} << (8 * b);
        h = (h ^ v) * k;
        h ^= h >> 29;
    }
    if (n > 0) {
        std::uint64_t v = 0;
        for (std::size_t b = 0; b < n; ++b) v |= std::uint64_t{p[b]} << (8 * b);
        h = (h ^ v) * k;
        h ^= h >> 29;
    }
    h *= 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 31);
}

// The slot a hash starts from in a table of `mask` + 1 slots (a multiply spreads the bits).
std::size_t first_slot(std::uint64_t hash, std::size_t mask) {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

}  // namespace

std::string_view CompoundTable::word(std::uint32_t number) const {
    const std::uint32_t begin = number == 0 ? 0 : word_ends_[number - 1];
    return std::string_view(word_bytes_).substr(begin, word_ends_[number] - begin);
}

std::uint32_t CompoundTable::word_number(std::string_view mot) const {
    if (word_slots_.empty()) return unknown_word;
    const std::uint64_t hash = hash_word(mot);
    // Most words of a text are in no compound: a bit of the filter, which stays in the cache, turns
    // nearly all of them away before a slot is read.
    if (!seen_.test(hash >> (64 - seen_bits))) return unknown_word;
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t i = first_slot(hash, word_mask_);; i = (i + 1) & word_mask_) {
        const WordSlot slot = word_slots_[i];
        if (slot.number == unknown_word) return unknown_word;
        if (slot.check == check && word(slot.number) == mot) return slot.number;
    }
}

std::uint32_t CompoundTable::add_word(std::string_view mot) {
    if (const std::uint32_t known = word_number(mot); known != unknown_word) return known;
    const auto number = static_cast<std::uint32_t>(word_ends_.size());
    word_bytes_ += mot;
    word_ends_.push_back(static_cast<std::uint32_t>(word_bytes_.size()));
    if (2 * word_ends_.size() > word_slots_.size()) {
        // Built again from the words, twice as large.
        word_slots_.assign(word_slots_.empty() ? 64 : 2 * word_slots_.size(), WordSlot{});
        word_mask_ = word_slots_.size() - 1;
        for (std::uint32_t w = 0; w < word_ends_.size(); ++w) place_word(w);
    } else {
        place_word(number);
    }
    return number;
}

void CompoundTable::place_word(std::uint32_t number) {
    const std::uint64_t hash = hash_word(word(number));
    std::size_t i = first_slot(hash, word_mask_);
    while (word_slots_[i].number != unknown_word) i = (i + 1) & word_mask_;
    word_slots_[i] = {static_cast<std::uint32_t>(hash >> 32), number};
    seen_.set(hash >> (64 - seen_bits));
}

std::uint32_t CompoundTable::next_below_root(std::uint32_t node, std::uint32_t word) const {
    if (edge_slots_.empty()) return no_node;
    const std::uint64_t key = std::uint64_t{node} << 32 | word;
    for (std::size_t i = first_slot(key, edge_mask_);; i = (i + 1) & edge_mask_) {
        const EdgeSlot& slot = edge_slots_[i];
        if (slot.key == key) return slot.child;
        if (slot.key == free_edge) return no_node;
    }
}

std::uint32_t CompoundTable::add_child(std::uint32_t node, std::uint32_t word) {
    if (const std::uint32_t known = next(node, word); known != no_node) return known;
    if (2 * (edge_count_ + 1) > edge_slots_.size()) grow_edges();
    const std::uint64_t key = std::uint64_t{node} << 32 | word;
    const std::size_t mask = edge_slots_.size() - 1;
    std::size_t i = first_slot(key, mask);
    while (edge_slots_[i].key != free_edge) i = (i + 1) & mask;
    const auto child = static_cast<std::uint32_t>(nodes_.size());
    edge_slots_[i] = {key, child};
    if (node == root) {
        if (first_nodes_.size() <= word) first_nodes_.resize(word + 1, no_node);
        first_nodes_[word] = child;
    }
    ++edge_count_;
    nodes_.emplace_back();
    return child;
}

void CompoundTable::grow_edges() {
    std::vector<EdgeSlot> old = std::move(edge_slots_);
    edge_slots_.assign(old.empty() ? 64 : 2 * old.size(), EdgeSlot{});
    const std::size_t mask = edge_slots_.size() - 1;
    edge_mask_ = mask;
    for (const EdgeSlot& slot : old) {
        if (slot.key == free_edge) continue;
        std::size_t i = first_slot(slot.key, mask);
        while (edge_slots_[i].key != free_edge) i = (i + 1) & mask;
        edge_slots_[i] = slot;
    }
}

const CompoundEntry* CompoundTable::find(std::string_view sequence) const {
    std::uint32_t node = root;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t blank = sequence.find(' ', begin);
        const std::size_t end = blank == std::string_view::npos ? sequence.size() : blank;
        node = next(node, word_number(sequence.substr(begin, end - begin)));
        if (node == no_node) return nullptr;
        if (blank == std::string_view::npos) return entry_at(node);
        begin = blank + 1;
    }
}

void CompoundTable::clear() {
    entries_.clear();
    nodes_.assign(1, Node{});
    word_slots_.clear();
    word_mask_ = 0;
    seen_.reset();
    word_bytes_.clear();
    word_ends_.clear();
    edge_slots_.clear();
    edge_mask_ = 0;
    first_nodes_.clear();
    edge_count_ = 0;
    max_words_ = 0;
}

}  // namespace vd
