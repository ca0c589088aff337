/*
 * Turns the choices made for a new dictionary entry into the codes and the record that keep them.
 * A category index leads to a code and an inflection list; the list sets how many options there
 * are and which code a selected one gives, and entry_record joins the parts. Everything is
 * computed from the arguments and one constant table.
 */
#include "tagging/unknowns/entry_editor.h"

#include <array>

#include "platform/numbers.h"
#include "platform/text.h"

namespace vd {

namespace {

using enum InflectionList;

constexpr std::array<Category, 19> categories = {{
    {"substantif masculin", "SM", nouns},
    {"substantif féminin"_w, "SF", nouns},
    {"adjectif", "J", adjectives},
    {"substantif/adjectif", "R", adjectives},
    {"verbe", "V", verbs},
    {"adverbe", "A", none},
    {"mot-phrase, interjection", "M", none},
    {"présentatif"_w, "Z", none},
    {"conj. de subordination", "CS", none},
    {"préposition standard"_w, "BX", none},
    {"préposition verbale (exclusiv.)"_w, "BI", none},
    {"préposition nominale (exclusiv.)"_w, "B", none},
    {"date, temps", "T", none},
    {"identité"_w, "I", none},
    {"pronom", "P", none},
    {"nombre", "U", none},
    {"nom propre", "N", none},
    {"abréviation"_w, "ABR", none},
    {"divers", "DIVERS", none},
}};

}  // namespace

// A negative index becomes a huge one in the cast, so at() throws std::out_of_range for it just as
// for 19.
const Category& category(int index) { return categories.at(static_cast<std::size_t>(index)); }

int inflection_options(InflectionList list) {
    switch (list) {
        case nouns: return 7;
        case adjectives: return 28;
        case verbs: return 75;
        case none: break;
    }
    return 0;
}

std::string inflection_code(InflectionList list, std::optional<int> selected, bool infinitif_participe) {
    std::string code;
    if (list == none) return code;
    // With the 7 options of nouns, option 0 gives "1", option 5 gives "6" and the last, option 6,
    // gives "0".
    if (selected) code = *selected == inflection_options(list) - 1 ? "0" : format_whole(*selected + 1);
    if (list == verbs && infinitif_participe) code += "_D";
    return code;
}

std::string entry_record(bool general, std::string_view lemma, std::string_view category_code,
                         std::string_view inflection) {
    std::string r(general ? "0\t" : "1\t");
    // Blanks typed around the lemma would become part of a dictionary line.
    r += trim_typed_blanks(lemma);
    r += ',';
    r += category_code;
    r += '\t';
    r += inflection;
    return r;
}

std::string cut_lemma(std::string_view lemma, std::size_t n) {
    // The length is tested first because the unsigned subtraction would wrap around for a larger
    // n.
    return n >= lemma.size() ? std::string() : std::string(lemma.substr(0, lemma.size() - n));
}

}  // namespace vd
