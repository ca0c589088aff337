#pragma once
// The lexicon of one text's word tags, written as the text's block of the LEXINDEX file.
//
// An entry is keyed by the whole tag (two tags that differ in any byte are two entries) and lies in
// the bucket of its lower-cased form by the tagging window's key; it counts the tag's occurrences and
// appends the partition code of each, in text order, to one string. Tags whose lower-cased form is one
// of the short frequent forms ("courts_frequents.txt") keep no codes and are written with "!".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "tagging/segmentation/partition_codes.h"
#include "toolkit/bucket_table.h"
#include "toolkit/known_forms.h"

namespace vd {

// Place of the short frequent forms below the resource folder.
inline constexpr std::string_view short_frequent_forms_path = "/utilitaires/courts_frequents.txt";

class PerTextLexicon {
public:
    // Replaces the short frequent forms by the lines of kelmo_res + "/utilitaires/courts_frequents.txt"
    // (empty lines skipped; each line as it stands, in the bucket of its key). Throws vd::Failure when
    // the file is missing, leaving the forms as they were.
    void load_short_forms(const FileSystem& files, std::string_view kelmo_res);
    // The same from the text of such a file.
    void set_short_forms(std::string_view text);

    // Enters one occurrence of word tag `balise`, whose form is `forme`, with the code of its place.
    // A form that lower-cases to a word without a letter class (a digit, a sign, an initial outside the
    // key's letters) or to the empty word is not entered. Once the tag's entry exists, this allocates
    // nothing beyond the growth of its codes.
    void enter(std::string_view balise, std::string_view forme, const PartitionCode& code);

    // Appends the lines of the lexicon to `out`, TAG TAB FREQ TAB CODES CR LF, by length class 1 to 15,
    // then letter class 1 to 20, then first occurrence, and empties it.
    void write_and_clear(std::string& out);

    void clear();

private:
    // One tag of the text. Its bytes lie in `tags_`; entries stand in order of first occurrence.
    struct Entry {
        std::uint32_t tag_begin = 0;
        std::uint32_t tag_size = 0;
        std::uint32_t hash = 0;
        std::uint32_t slot = 0;    // in slots_
        std::int32_t bucket = -1;  // length class x nb_letter_classes + letter class; -1: not listed
        std::int32_t lexique_freq = 0;
        bool with_codes = false;   // false for a short frequent form
    };
    // One occurrence of a tag that keeps codes, in text order: the codes are gathered by tag when the
    // lexicon is written, so that counting a word touches no string of its own.
    struct Occurrence {
        std::uint32_t entry;
        PartitionCode code;
    };
    struct Slot {
        std::uint32_t entry_plus_one = 0;  // 0: free
        std::uint32_t hash = 0;
    };
    std::string_view tag_of(const Entry& e) const { return {tags_.data() + e.tag_begin, e.tag_size}; }
    Entry& entry_for(std::string_view balise, std::string_view forme);
    void grow();

    // A hash index over the tags whose keys sit side by side in one buffer: a probe compares bytes in
    // place, and entering a known tag allocates nothing.
    std::string tags_;
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;  // open addressing, size a power of two, at most half full
    std::vector<Occurrence> occurrences_;
    std::vector<std::uint32_t> order_;  // scratch of write_and_clear
    std::vector<std::uint32_t> code_starts_;  // scratch of write_and_clear
    std::string codes_;                        // scratch of write_and_clear
    BucketTable<NoValue> courts_frequents_;
    std::string mot_;  // scratch for the lower-cased form
};

}  // namespace vd
