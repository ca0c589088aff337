#pragma once
// The files of the compound dictionary (resource_paths::compounds): its two halves, amb (ambiguous
// compounds) and namb (non-ambiguous ones), and the files of new sequences that feed them.
//
// A half holds 140 bucket files named by FICHIER_SEAU of the compound's word count (2 to 8) and the letter
// class of its first character by CLE_ALPHA_LONGUEUR (1 to 20): 2a.txt to 8t.txt, all present. A line is
// "SEQUENCE,LEMMA.CAT[:FLEX]": the words separated by blanks and holding no ","; then the analysis, whose
// LEMMA (possibly empty: the words joined by "_") ends at its first ".", CAT at the next ":" or the end.
// A line of a file of new sequences is such a line, a TAB and a code: 1 for amb, 2 for namb, 0 for none.
//
// Results are views into the line handed in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"

namespace vd {

// Half 0 has no files; it exists so that a code read from a file of new sequences names a half.
enum class CompoundHalf : std::int32_t { none = 0, amb = 1, namb = 2 };

// The folder name of a half below the compound dictionary: "amb" or "namb".
std::string_view compound_half_name(CompoundHalf half);
// The folder of a half below the folder `compounds` (the compound dictionary, or a copy of it).
std::string compound_half_folder(std::string_view compounds, CompoundHalf half);
// The half named by an answer: "amb" or "namb" exactly; none otherwise.
CompoundHalf half_named(std::string_view answer);

inline constexpr std::int32_t min_compound_words = 2;
inline constexpr std::int32_t max_compound_words = 8;

// The 140 buckets of a half in file order: word count 2 to 8, inside it letter class 1 to 20. A key's
// classe_longueur is the word count.
constexpr BucketWalk compound_buckets() { return {min_compound_words, max_compound_words, 1}; }
inline constexpr std::size_t nb_compound_bucket_files = compound_buckets().size();
// The place of bucket (n, c) in that order.
constexpr std::size_t compound_bucket_index(std::int32_t n, std::int32_t c) {
    return static_cast<std::size_t>((n - min_compound_words) * (nb_letter_classes - 1) + (c - 1));
}

// `half_folder` & "/" & the bucket file of word count `n` and letter class `c` ("3p.txt"). Letter class 0
// names "n`.txt", a file that no command writes and only a reader that looks for every letter asks for.
std::string compound_bucket_path(std::string_view half_folder, std::int32_t n, std::int32_t c);

// The texts of the 140 files of a half, index compound_bucket_index(n, c).
using CompoundHalfTexts = std::vector<std::string>;
// Reads the 140 files of `half_folder` whole (a missing one throws vd::Failure naming it); stages them into
// `set`, whose root holds `half_folder`.
CompoundHalfTexts read_compound_half(const FileReader& files, std::string_view half_folder);
void stage_compound_half(FileSetCommit& set, std::string_view half_folder, const CompoundHalfTexts& texts);

// The sequence of a compound line: the text before its first ",", the whole line when it holds none.
constexpr std::string_view compound_sequence(std::string_view line) { return line.substr(0, line.find(',')); }

// The word count of a compound line: the pieces of its sequence (the text before its first ",", the whole
// line when there is none) cut at every blank, empty pieces counted.
std::int32_t compound_word_count(std::string_view line);

struct CompoundLine {
    std::string_view mots;     // the sequence: the words as the line writes them
    std::string_view analyse;  // everything after the first ","
};
// The sequence and analysis of a line; nothing when it holds no ",".
std::optional<CompoundLine> parse_compound_line(std::string_view line);
// The same for a non-empty line read from line `number` of `file`: no "," throws vd::Failure("ligne de
// composé sans virgule").
CompoundLine checked_compound_line(std::string_view line, std::string_view file, long number);

struct CompoundAnalysis {
    std::string_view lemme;         // as written, empty when the analysis begins with "."
    std::string_view categorie;
    std::string_view code_flexion;  // empty when there is no ":"
};
// The parts of an analysis; nothing when it holds no ".".
std::optional<CompoundAnalysis> decode_compound_analysis(std::string_view analyse);
// The failure of an analysis without "." read from line `number` of `file`: vd::Failure("analyse de
// composé sans point").
[[noreturn]] void throw_compound_analysis_without_dot(std::string_view file, long number);

// What keeps the compound loader of the automatic pass from reading a compound line.
enum class CompoundFault {
    none,
    slash_or_bar,          // a "/" or a "|" anywhere in the line
    no_comma,              // no ","
    analysis_without_dot,  // no "." after the first ","
    control_in_sequence,   // a control character (code 0 to 31 or 127) in the words
    sign_in_sequence,      // a "<", ">", "=" or '"' in the words
    sign_in_analysis,      // a control character, "<", ">", "=" or '"' in the analysis, or a blank in its
                           // category or inflection code (the blanks of a lemma are joined by "_")
};
// "ligne de composé contenant "/" ou "|"", "ligne de composé sans virgule", "analyse de composé sans point",
// "caractère de contrôle dans la séquence", ""<", ">", "=" ou guillemet dans la séquence", and the
// dictionary's "caractère de contrôle, blanc, "<", ">", "=" ou guillemet dans l'analyse"; empty text for
// none. A compound line is thus written only when a tag (toolkit/token_tags.h, tag_can_carry) carries
// its words, its lemma, its category and its inflection code.
std::string_view compound_fault_message(CompoundFault fault);
// The loader's check of a non-empty line, the first fault in the order above; every command that writes
// compound lines passes each through it, so that none is written that the loader would refuse.
CompoundFault compound_line_fault(std::string_view line);

// A line of a file of new sequences, checked: the compound line before the TAB, its code and its bucket.
struct NewSequenceLine {
    std::string_view ligne;  // SEQUENCE,ANALYSIS: the text before the first TAB
    CompoundHalf half = CompoundHalf::none;
    std::int32_t n = 0;      // word count, 1 to 8
    std::int32_t c = 0;      // letter class of the first character, 0 to 20
};
// Reads the non-empty line `line`, line `number` of `file`. Throws vd::Failure naming them for a line
// without TAB ("ligne sans tabulation"), a code that is not a whole number from 0 to 2 ("code de séquence
// autre que 0, 1 ou 2"), a compound line without "," or a sequence of more than eight words ("séquence de
// plus de huit mots"). A single word, or a letter class 0, is read: no bucket file holds it, which the
// caller decides about.
NewSequenceLine read_new_sequence_line(std::string_view line, std::string_view file, long number);

}  // namespace vd
