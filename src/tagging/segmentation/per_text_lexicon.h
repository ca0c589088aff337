#pragma once
// The lexicon of one text's word tags, written as the text's block of the LEXINDEX file.
//
// An entry is keyed by the whole tag (two tags that differ in any byte are two entries) and lies in
// the bucket of its lower-cased form by the tagging window's key; it counts the tag's occurrences and
// appends the partition code of each, in text order, to one string. Tags whose lower-cased form is one
// of the short frequent forms ("courts_frequents.txt") keep no codes and are written with "!".

#include <string>
#include <string_view>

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

    void clear() { lexique_.clear(); }

private:
    CountingTable lexique_;
    BucketTable<NoValue> courts_frequents_;
    std::string mot_;  // scratch for the lower-cased form
};

}  // namespace vd
