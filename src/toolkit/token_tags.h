#pragma once
// Token tags of the tagged texts ("<M f=chat l=chat_SM x=ms >", "<PC f=. l=PT >", "<MC f=a_priori ... >")
// and the decoders of one dictionary analysis ("3al.SM:p").
//
// Every result is a view into the text handed in, or into static storage for the sign of a punctuation
// tag written without its form; a result never outlives the tag (or the analysis) it was parsed from.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// A parsed token tag. Every field is set on every parse: an absent attribute gives an empty view
// (0 for the offset).
struct ParsedTag {
    std::string_view balise;        // the tag parsed
    std::string_view forme_balise;  // value of f=, or the sign of a punctuation tag without f=
    std::string_view lemme_balise;  // whole value of l=, or that same sign when the tag has no form
    std::string_view code_x;        // value of x=
    std::int32_t decalage_k = 0;    // value of k= (1-based character offset in the plain text)
};

// Parses a tag of the home and tagging windows. Attributes are found by their first " f=", " k=", " l=",
// " x=" (case-sensitive); a value runs to the next blank, or to the end of the tag (its ">" included)
// when no blank follows. k= counts only when a blank follows it and its value is an optional "-" and
// decimal digits within 32 bits; anything else gives 0. A tag without a form takes the sign of its
// l= code ("E" "!", "I" "?", "V" ",", "PT" ".", "DP" ":", "PO" "(", "PF" ")", "PV" ";", "S" and a count
// n: n full stops, up to max_ellipsis_count) as form and lemma; any other code leaves both empty.
ParsedTag ANALYSER_BALISE(std::string_view balise);

// The statistics window's parse: the same, except that k= is neither read nor delivered (always 0).
ParsedTag ANALYSER_BALISE_FORME_LEMME(std::string_view balise);

// The longest run of full stops that an "S" code without a form stands for; a larger count reads as no
// code at all (empty form and lemma). No writer produces such tags; this only bounds the static sign.
inline constexpr std::int32_t max_ellipsis_count = 4096;

// A tag as the writers of tagged texts write it: its kind and a blank, "f=" and the form, then " l=" and
// the lemma and " x=" and the code when they have one, each value neither empty nor holding a blank,
// then " >". Such a tag is the very tag the indexer would build again from ANALYSER_BALISE's reading of
// it (that reading finds every attribute where this one does, and no " k="), so one pass over it gives
// its form, lemma and code; any other tag takes the general way.
struct PlainTag {
    std::size_t kind_size = 0;  // the kind with its blank ("<M ")
    std::string_view forme, lemme, code_x;
};

// Reads `tag` as such a tag into `out`; false for any other tag, which ANALYSER_BALISE must read.
bool read_plain_tag(std::string_view tag, PlainTag& out);

// Whether `value` can stand in a tag as (part of) the value of an attribute and be read back whole:
// it holds no control character (codes 0 to 31 and 127), blank, "<", ">", "=" or '"'. A blank ends a
// value, ">" ends the tag, "<" begins another, "=" and a quote are what an attribute is written with,
// and a TAB or a line end breaks the tagged line. The apostrophe is a letter of French forms and
// stays. Every dictionary and contribution line passes this for its form and its analyses.
bool tag_can_carry(std::string_view value);
// Whether each word of `words`, cut at every blank, passes tag_can_carry: a correction written into the
// tagged texts a word to a tag (one word in place of a form, several in a group of word tags).
bool tag_can_carry_words(std::string_view words);

// Leading ASCII digits of a lemma code ("12ir"): their value (nb_car_coupes, 0 without a digit,
// saturating at the 32-bit maximum) and the suffix that follows them (code_lemme).
struct InitialNumber {
    std::int32_t nb_car_coupes = 0;
    std::string_view code_lemme;
};
InitialNumber NOMBRE_INITIAL(std::string_view code_lemme);

// Category and inflection code of an analysis tail ("V:3a"): split at the first ":"; without one, the
// whole text is the category and the inflection code is empty.
struct CategoryInflection {
    std::string_view chaine_travail;  // the category
    std::string_view code_x;          // the inflection code
};
CategoryInflection SEPARER_CATEGORIE_FLEXION(std::string_view code_x);

// The parts of one decoded analysis: the suffix, the cut count and the category (the inflection code
// after ":" is dropped).
struct LemmaParts {
    std::string_view code_lemme;
    std::int32_t nb_car_coupes = 0;
    std::string_view chaine_travail;
};

// Decodes one analysis of `forme` (cut count and suffix, ".", category, optionally ":" and inflection
// code) into its LEMME_CATEGORIE, written into `lemme_balise` (cleared first): the form without its last
// nb_car_coupes characters, the suffix, "_" and the category. chevaux + "3al.SM:p" gives "cheval_SM".
// Returns nothing, and leaves `lemme_balise` empty, when the analysis holds no "." or cuts more
// characters than the form has: a malformed dictionary analysis, for the caller to report.
std::optional<LemmaParts> CLE_LEMME(std::string_view forme, std::string_view analyse,
                                    std::string& lemme_balise);

}  // namespace vd
