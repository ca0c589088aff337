#pragma once
// Bucket keys of words and the names of bucket files.
//
// A word's key is its length class (its length in bytes, 15 for 15 and more, 0 only for the empty word)
// and its letter class (0 to 20), read from its first character after capitals are folded. Each window
// has its own letter rule; the length class is common to the three.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vd {

inline constexpr std::int32_t nb_length_classes = 16;  // 0 to 15
inline constexpr std::int32_t nb_letter_classes = 21;  // 0 to 20

struct BucketKey {
    std::int32_t classe_longueur = 0;
    std::int32_t classe_lettre = 0;
    friend bool operator==(const BucketKey&, const BucketKey&) = default;
};

// The place of a bucket among the nb_length_classes x nb_letter_classes buckets of an in-memory table,
// length class first. Keys come from bucket_key, so a key out of range is a fault of the program.
inline std::size_t bucket_slot(const BucketKey& key) {
    if (key.classe_longueur < 0 || key.classe_longueur >= nb_length_classes || key.classe_lettre < 0 ||
        key.classe_lettre >= nb_letter_classes)
        throw std::out_of_range("bucket key out of range");
    return static_cast<std::size_t>(key.classe_longueur * nb_letter_classes + key.classe_lettre);
}

enum class LetterRule {
    tagging,     // accented initials join their base letter; u to z share k's bucket; others 0
    home,        // u, v with k; t, w to z and every initial outside a to z share t's bucket
    statistics,  // u, v with k; t, w to z and every other letter (œ, š, ÿ, codes from 224) share t's bucket; others 0
    corpus,      // as tagging, but every letter joins its base letter's bucket: only digits and signs give 0
};

// The small ASCII letter that a Windows-1252 letter is written on, capitals and small letters alike: "a"
// for à, Å, æ; "o" for ö, ø, œ; "s" for š and ß; "y" for ý, ÿ, Ÿ; "d" for ð; "t" for þ; "f" for ƒ. A byte
// that is no letter (a digit, a sign, the ordinal marks ª º, the micro sign µ) gives 0.
char base_letter(unsigned char c);

// The key of `mot` by a window's letter rule; the empty word gives (0, 0).
BucketKey bucket_key(std::string_view mot, LetterRule rule);

// The tagging window's key (resource buckets: dictionary, corrections, compounds).
inline BucketKey CLE_ALPHA_LONGUEUR(std::string_view mot) { return bucket_key(mot, LetterRule::tagging); }
// The home window's key (buckets of the exploration index); never letter class 0 for a non-empty word.
inline BucketKey CASIER_MOT(std::string_view mot) { return bucket_key(mot, LetterRule::home); }
// The statistics window's key (its bucket lexicons).
inline BucketKey CLE_INITIALE_LONGUEUR(std::string_view mot) { return bucket_key(mot, LetterRule::statistics); }
// The key of a word of the corpus in its per-text lexicons: the tagging window's key, but a word opening
// with a letter that key has no class for (Š, Ö, Ø, Ñ, Ÿ, ë, ü ...) lies in the bucket of its base letter,
// so that every word opening with a letter is listed; a digit or a sign gives letter class 0.
inline BucketKey corpus_word_key(std::string_view mot) { return bucket_key(mot, LetterRule::corpus); }

// Letter number of the first character of a lower-case, unaccented word: "a" to "z" give 1 to 26, and a
// letter that the unaccenting leaves (ø, ð, ý, ÿ, š, ž and the capitals Š, Ž, Ÿ) the number of its base
// letter; any other character (ASCII capitals included) and the empty word give 0.
std::int32_t RANG_LETTRE(std::string_view mot);

// The bucket file of length class (or word count) `number` and letter class `classe_lettre`: the number
// in decimal, the letter of code 96 + class, ".txt" ("7c.txt"). Throws vd::Failure for a number below 1
// or a letter class outside 1 to 20, which name no file.
std::string FICHIER_SEAU(std::int32_t number, std::int32_t classe_lettre);
inline std::string FICHIER_SEAU(const BucketKey& key) { return FICHIER_SEAU(key.classe_longueur, key.classe_lettre); }

}  // namespace vd
