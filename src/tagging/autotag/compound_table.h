#pragma once
// The dictionary of non-ambiguous compounds (folder dico/comp/namb of the resource folder) as a tree of
// exact word sequences.
//
// A dictionary line is the words of a compound separated by blanks, ",", then the analysis: an optional
// lemma, ".", the category, optionally ":" and the inflection code; without a lemma (the analysis begins
// with ".") the lemma is the words joined by "_"; a lemma written out has its blanks joined by "_" too,
// since it becomes the value of a tag. A look-up gives, for a sequence of words joined by
// single blanks, the first entry in load order whose words are exactly that sequence: the entry that a
// search of "|" + sequence + "/" in the information of the sequence's first word would reach.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSystem;

struct CompoundEntry {
    std::string mots;             // the words as the line writes them
    std::string lemme_categorie;  // lemma, "_", category (LEMME_CATEGORIE)
    std::string code_flexion;     // the inflection code, empty when the line has none
};

class CompoundTable {
public:
    // Reads the 140 bucket files of the half namb of the compound dictionary on drive `lettre_lecteur`
    // (toolkit/formats/compound_files.h): word counts 8 down to 2, and for each the letters a to t; empty lines are
    // skipped. A missing file throws vd::Failure, and so does a malformed line (see add_line), naming the
    // file and the line.
    void load(const FileSystem& files, std::string_view lettre_lecteur);

    // Adds one non-empty dictionary line. Throws vd::Failure naming `file` and `line_number` for a fault of
    // compound_line_fault (with the messages of compound_files.h): a line holding "/" or "|" (the
    // information texts of the table use those two characters as separators, so such a line would be found
    // where it should not), without ",", whose analysis has no ".", or whose words hold a control character.
    void add_line(std::string_view line, std::string_view file, long line_number);

    // The entry whose words are exactly `sequence`; nullptr when there is none.
    const CompoundEntry* find(std::string_view sequence) const;

    // The search walks a tree of the entries' words: it numbers each word of a text once
    // (word_number), then goes from word to word with numbers alone, so that a position costs a few
    // integer look-ups however long the sequence grows. A node stands for the first words of some
    // entry (pieces between blanks, empty pieces counted); the root for none.
    static constexpr std::uint32_t unknown_word = 0xFFFFFFFEu;  // a word no entry holds
    static constexpr std::uint32_t no_node = 0xFFFFFFFFu;
    static constexpr std::uint32_t root = 0;

    // The number of the word `mot`, or unknown_word.
    std::uint32_t word_number(std::string_view mot) const;
    // The node of the words of `node` followed by the word numbered `word`; no_node when no entry
    // begins with them (nor with any longer sequence that starts so). `word` may be unknown_word.
    std::uint32_t next(std::uint32_t node, std::uint32_t word) const {
        if (word == unknown_word) return no_node;
        // Every search starts at the root: its children are found by the word's number alone.
        if (node == root) return word < first_nodes_.size() ? first_nodes_[word] : no_node;
        return next_below_root(node, word);
    }
    // The entry whose words are exactly those of `node` (nullptr when none), and whether a longer entry
    // begins with them.
    const CompoundEntry* entry_at(std::uint32_t node) const {
        const std::uint32_t e = nodes_[node].entry;
        return e == no_entry ? nullptr : &entries_[e];
    }
    bool continued(std::uint32_t node) const { return nodes_[node].continued; }
    // Whether some entry begins with the word `mot` (its words before the first blank).
    bool has_first_word(std::string_view mot) const { return next(root, word_number(mot)) != no_node; }

    // The largest number of words of an entry (pieces between blanks, empty pieces counted): no longer
    // sequence can be found.
    std::size_t max_words() const { return max_words_; }
    std::size_t size() const { return entries_.size(); }
    void clear();

private:
    static constexpr std::uint32_t no_entry = 0xFFFFFFFFu;
    std::uint32_t next_below_root(std::uint32_t node, std::uint32_t word) const;
    std::uint32_t add_word(std::string_view mot);
    std::uint32_t add_child(std::uint32_t node, std::uint32_t word);
    std::string_view word(std::uint32_t number) const;
    void place_word(std::uint32_t number);
    void grow_edges();

    std::vector<CompoundEntry> entries_;  // load order, first of equal word sequences only
    struct Node {
        std::uint32_t entry = no_entry;
        bool continued = false;
    };
    std::vector<Node> nodes_{Node{}};  // the root first

    // Open addressing, capacities powers of two kept at most half full: the tables are small (a few
    // thousand words) and a probe must cost little, since every word of a text is looked up.
    // A slot holds the hash's high half and the number; the words themselves lie in word_bytes_
    // (word_ends_ gives where each ends), so that the slots stay dense enough for the cache.
    struct WordSlot {
        std::uint32_t check = 0;
        std::uint32_t number = unknown_word;  // unknown_word: free
    };
    std::vector<WordSlot> word_slots_;
    std::size_t word_mask_ = 0;
    // One bit per value of the hash's top bits, set for the words of the table.
    static constexpr unsigned seen_bits = 16;
    std::bitset<std::size_t{1} << seen_bits> seen_;
    std::string word_bytes_;
    std::vector<std::uint32_t> word_ends_;
    struct EdgeSlot {
        std::uint64_t key = free_edge;  // node << 32 | word
        std::uint32_t child = no_node;
    };
    static constexpr std::uint64_t free_edge = ~std::uint64_t{0};
    std::vector<EdgeSlot> edge_slots_;
    std::size_t edge_mask_ = 0;
    std::size_t edge_count_ = 0;
    std::vector<std::uint32_t> first_nodes_;  // the root's children by word number (no_node: none)
    std::size_t max_words_ = 0;
};

}  // namespace vd
