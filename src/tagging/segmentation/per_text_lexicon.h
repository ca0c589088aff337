#pragma once
// The lexicon of one text's word tags, written as the text's block of the LEXINDEX file.
//
// An entry is keyed by the whole tag (two tags that differ in any byte are two entries) and lies in
// the bucket of its lower-cased form by corpus_word_key; it counts the tag's occurrences and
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

class PerTextLexicon {
public:
    // Replaces the short frequent forms by the lines of the resource file utilitaires/courts_frequents.txt
    // (empty lines skipped; each line as it stands, in the bucket of its key). Throws vd::Failure when
    // the file is missing, leaving the forms as they were.
    void load_short_forms(const FileSystem& files, std::string_view kelmo_res);
    // The same from the text of such a file.
    void set_short_forms(std::string_view text);

    // Enters one occurrence of word tag `balise`, whose form is `forme`, with the code of its place.
    // A form that opens with a digit or a sign, and the empty form, are not entered; a form opening with
    // any letter is (Škoda, Ørsted, Ángel, ÿ). Once the tag's entry exists, this allocates
    // nothing beyond the growth of its codes.
    void enter(std::string_view balise, std::string_view forme, const PartitionCode& code);
    // Starts fetching the slot that entering a tag of hash `hash` will read first: a hint, that changes
    // nothing. A caller issues it a token ahead, so that the fetch overlaps the work on the token before.
    void prefetch(std::uint32_t hash) const;
    // The hash of a tag that prefetch and the second form of enter take.
    static std::uint32_t hash_of(std::string_view balise);
    // enter, with `hash` equal to hash_of(balise).
    void enter(std::string_view balise, std::string_view forme, const PartitionCode& code, std::uint32_t hash);

    // Appends the lines of the lexicon to `out`, TAG TAB FREQ TAB CODES CR LF, by length class 1 to 15,
    // then letter class 1 to 20, then first occurrence, and empties it.
    void write_and_clear(std::string& out);

    void clear();

private:
    // One tag of the text, on a cache line of its own; entries stand in order of first occurrence. A tag
    // of up to inline_size bytes lies in the entry itself, so that finding a known tag reads its slot and
    // its entry and nothing else; a longer one lies in `tags_`.
    struct alignas(64) Entry {
        static constexpr std::size_t inline_size = 40;
        std::uint32_t hash = 0;
        std::uint32_t tag_size = 0;
        std::uint32_t tag_begin = 0;  // in tags_, for a tag longer than inline_size
        std::int32_t lexique_freq = 0;
        std::int16_t bucket = -1;     // length class x nb_letter_classes + letter class; -1: not listed
        bool with_codes = false;      // false for a short frequent form
        char tag[inline_size];
    };
    static_assert(sizeof(Entry) == 64);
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
    std::string_view tag_of(const Entry& e) const {
        return e.tag_size <= Entry::inline_size ? std::string_view(e.tag, e.tag_size)
                                                : std::string_view(tags_.data() + e.tag_begin, e.tag_size);
    }
    Entry& entry_for(std::string_view balise, std::string_view forme, std::uint32_t hash);
    void grow();

    // A hash index over the entries: a probe compares bytes in place, and entering a known tag
    // allocates nothing.
    std::string tags_;  // the tags longer than Entry::inline_size, side by side
    std::vector<Entry> entries_;
    // Open addressing, size a power of two, at most half full. Each text starts again from the smallest
    // size (the storage stays): a short text's tags then lie on a few cache lines, not scattered over
    // the table that a long text before it grew.
    std::vector<Slot> slots_;
    std::vector<Slot> old_slots_;  // scratch of grow
    std::vector<Occurrence> occurrences_;
    std::vector<std::uint32_t> order_;  // scratch of write_and_clear
    std::vector<std::uint32_t> code_starts_;  // scratch of write_and_clear
    std::string codes_;                        // scratch of write_and_clear
    BucketTable<NoValue> courts_frequents;
    std::string mot;  // scratch for the lower-cased form
};

}  // namespace vd
