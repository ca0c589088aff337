#include "toolkit/bucket_keys.h"

#include <array>

#include "platform/failure.h"
#include "toolkit/case_rules.h"

namespace vd {

namespace {

// The key folds capitals by code range, the two signs × and ß included (× joins ÷, ß joins ÿ): the
// bucket files already written on disk are named by this fold, so it stays apart from the case rules.
constexpr unsigned key_fold(unsigned c) {
    if ((c >= 65 && c <= 90) || (c >= 192 && c <= 223)) return c + 32;
    if (c == 140) return 156;
    return c;
}

// The base letters of the codes 192 to 255 (À to ÿ); a blank for the signs × and ÷.
constexpr std::string_view latin1_bases = "aaaaaaaceeeeiiiidnooooo ouuuuytsaaaaaaaceeeeiiiidnooooo ouuuuyty";

constexpr char base_of(unsigned c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    if (c >= 192 && c <= 255) return latin1_bases[c - 192] == ' ' ? char{0} : latin1_bases[c - 192];
    switch (c) {
        case 131: return 'f';                       // ƒ
        case 138: case 154: return 's';             // Š š
        case 140: case 156: return 'o';             // Œ œ
        case 142: case 158: return 'z';             // Ž ž
        case 159: return 'y';                       // Ÿ
        default: return 0;
    }
}

constexpr std::int32_t tagging_class(unsigned c) {
    if (c >= 'a' && c <= 't') return static_cast<std::int32_t>(c - 96);
    if (c >= 'u' && c <= 'z') return 11;
    switch (c) {
        case 224: case 226: case 230: return 1;   // à â æ
        case 231: return 3;                       // ç
        case 232: case 233: case 234: return 5;   // è é ê
        case 238: return 9;                       // î
        case 244: case 156: return 15;            // ô œ
        default: return 0;
    }
}

constexpr std::int32_t home_class(unsigned c) {
    if (c >= 'a' && c <= 't') return static_cast<std::int32_t>(c - 96);
    if (c == 'u' || c == 'v') return 11;
    return 20;
}

constexpr std::int32_t statistics_class(unsigned c) {
    if (c >= 'a' && c <= 't') return static_cast<std::int32_t>(c - 96);
    if (c == 'u' || c == 'v') return 11;
    if (c >= 224 || base_of(c) != 0) return 20;
    return 0;
}

using ClassTable = std::array<std::int8_t, 256>;

template <std::int32_t (*Rule)(unsigned)>
constexpr ClassTable make_table() {
    ClassTable table{};
    for (unsigned b = 0; b < 256; ++b) table[b] = static_cast<std::int8_t>(Rule(key_fold(b)));
    return table;
}

constexpr ClassTable tagging_table = make_table<tagging_class>();
constexpr ClassTable home_table = make_table<home_class>();
constexpr ClassTable statistics_table = make_table<statistics_class>();

// The tagging window's classes, and for the letters it gives none that of their base letter: the
// dictionary keeps its buckets, and a corpus word in Š or Ø is listed beside the words in s or o.
constexpr ClassTable make_corpus_table() {
    ClassTable table = tagging_table;
    for (unsigned b = 0; b < 256; ++b)
        if (table[b] == 0) table[b] = static_cast<std::int8_t>(tagging_class(static_cast<unsigned char>(base_of(b))));
    return table;
}
constexpr ClassTable corpus_table = make_corpus_table();

}  // namespace

BucketKey bucket_key(std::string_view mot, LetterRule rule) {
    if (mot.empty()) return {};
    const auto first = static_cast<unsigned char>(mot.front());
    const ClassTable& table = rule == LetterRule::tagging      ? tagging_table
                              : rule == LetterRule::home       ? home_table
                              : rule == LetterRule::statistics ? statistics_table
                                                               : corpus_table;
    const auto length = static_cast<std::int32_t>(mot.size() > 15 ? 15 : mot.size());
    return {length, table[first]};
}

char base_letter(unsigned char c) { return base_of(c); }

std::int32_t RANG_LETTRE(std::string_view mot) {
    if (mot.empty()) return 0;
    const auto c = static_cast<unsigned char>(mot.front());
    // The ASCII capitals that the unaccented key never holds keep 0, as before.
    if (c < 128) return (c >= 'a' && c <= 'z') ? static_cast<std::int32_t>(c - 96) : 0;
    const char base = base_of(c);
    return base == 0 ? 0 : static_cast<std::int32_t>(base - 96);
}

std::string FICHIER_SEAU(std::int32_t number, std::int32_t classe_lettre) {
    if (number < 1 || classe_lettre < 1 || classe_lettre > 20)
        throw Failure("seau sans fichier : " + std::to_string(number) + "/" + std::to_string(classe_lettre));
    std::string name = std::to_string(number);
    name.push_back(static_cast<char>(96 + classe_lettre));
    name.append(".txt");
    return name;
}

}  // namespace vd
