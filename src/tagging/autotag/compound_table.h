#pragma once
// The dictionary of non-ambiguous compounds (folder dico/comp/namb of the resource folder) as a hash of
// exact word sequences.
//
// A dictionary line is the words of a compound separated by blanks, ",", then the analysis: an optional
// lemma, ".", the category, optionally ":" and the inflection code; without a lemma (the analysis begins
// with ".") the lemma is the words joined by "_"; a lemma written out has its blanks joined by "_" too,
// since it becomes the value of a tag. A look-up gives, for a sequence of words joined by
// single blanks, the first entry in load order whose words are exactly that sequence: the entry that a
// search of "|" + sequence + "/" in the information of the sequence's first word would reach.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
    // Reads the 140 bucket files of "<drive>:\KELMORAN/kelmo_res\dico\comp\namb\": word counts 8 down to
    // 2, and for each the letters a to t; empty lines are skipped. A missing file throws vd::Failure, and
    // so does a malformed line (see add_line), naming the file and the line.
    void load(const FileSystem& files, std::string_view lettre_lecteur);

    // Adds one non-empty dictionary line. Throws vd::Failure naming `file` and `line_number` when the line
    // has no ",", when its analysis has no ".", or when it holds "/" or "|": the information texts of the
    // table use those two characters as separators, so such a line would be found where it should not.
    void add_line(std::string_view line, std::string_view file, long line_number);

    // The entry whose words are exactly `sequence`; nullptr when there is none.
    const CompoundEntry* find(std::string_view sequence) const;

    // One step of a search that grows a sequence word by word: the entry whose words are exactly
    // `sequence` (nullptr when none), and whether the words of some entry begin with `sequence` and a
    // blank (when not, no longer sequence can be found and the search may stop).
    struct Step {
        const CompoundEntry* entry = nullptr;
        bool continued = false;
    };
    Step step(std::string_view sequence) const;

    // Whether some entry begins with the word `mot` (its words before the first blank): without one, no
    // sequence starting at `mot` can be found.
    bool has_first_word(std::string_view mot) const { return first_words_.find(mot) != first_words_.end(); }

    // The largest number of words of an entry (pieces between blanks, empty pieces counted): no longer
    // sequence can be found.
    std::size_t max_words() const { return max_words_; }
    std::size_t size() const { return entries_.size(); }
    void clear();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    std::vector<CompoundEntry> entries_;  // load order, first of equal word sequences only
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> by_words_;
    std::unordered_set<std::string, Hash, std::equal_to<>> first_words_;
    // Every entry's words, and every part of them that ends before a blank and holds one (two words
    // or more): the entry found (or none) and whether a longer entry continues it.
    struct Node {
        std::size_t entry = none;
        bool continued = false;
    };
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::unordered_map<std::string, Node, Hash, std::equal_to<>> steps_;
    std::size_t max_words_ = 0;
};

}  // namespace vd
