#include "toolkit/bucket_keys.h"

#include <array>

#include "platform/failure.h"
#include "toolkit/case_rules.h"

namespace vd {

namespace {

// The key folds capitals by code range, the two signs × and ß included (× joins ÷, ß joins ÿ): the
// bucket files already written on disk are named by this fold, so it stays apart from the case rules.
constexpr unsigned key_fold(unsigned c) {
    if (c <= 255 && in_capital_range(static_cast<unsigned char>(c))) return c + 32;
    if (c == 140) return 156;
    return c;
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
    if ((c >= 'w' && c <= 'z') || c == 156 || c >= 224) return 20;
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

}  // namespace

BucketKey bucket_key(std::string_view mot, LetterRule rule) {
    if (mot.empty()) return {};
    const auto first = static_cast<unsigned char>(mot.front());
    const ClassTable& table = rule == LetterRule::tagging ? tagging_table
                              : rule == LetterRule::home  ? home_table
                                                          : statistics_table;
    const auto length = static_cast<std::int32_t>(mot.size() > 15 ? 15 : mot.size());
    return {length, table[first]};
}

std::int32_t RANG_LETTRE(std::string_view mot) {
    if (mot.empty()) return 0;
    const auto c = static_cast<unsigned char>(mot.front());
    return (c >= 'a' && c <= 'z') ? static_cast<std::int32_t>(c - 96) : 0;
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
