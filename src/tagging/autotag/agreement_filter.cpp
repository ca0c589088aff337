/*
 * Keeps, from the readings of a word, those that agree with the context on its left, and completes
 * some of them with the gender or number that the context fixes. The longest tail of the context
 * that has an entry supplies the codes; these select a row in the noun table, the verb table or
 * both, and the readings are tested against that row. Results are appended to one output list,
 * which the entry point clears first. Apart from the readings kept after a preposition, a context
 * without an entry yields nothing.
 */
#include "tagging/autotag/agreement_filter.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace vd {

namespace {

// Whether `code` is one of the blank-separated codes of `list`.
bool listed(std::string_view list, std::string_view code) {
    // Compares whole codes: in "SWs SMs" the code "SMs" is found on the second pass, from position
    // 4, while "SM" is not found.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t blank = list.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? list.size() : blank;
        if (list.substr(start, end - start) == code) return true;
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return false;
}

// Whether `code` begins with one of the blank-separated prefixes of `list`.
bool begins_with_listed(std::string_view list, std::string_view code) {
    // An empty prefix would fit any code, so the lists in verb_rows must be non-empty, with single
    // blanks and none at either end.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t blank = list.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? list.size() : blank;
        if (code.starts_with(list.substr(start, end - start))) return true;
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return false;
}

// Gender and number that a noun entry requires, by its code A: the codes kept as they are, the codes
// whose last two characters are replaced, the codes whose last character is replaced.
struct NounRow {
    // Compared with the number read from the entry's code A; code 8 has no row because
    // filter_nouns handles it first.
    std::int64_t code;
    std::string_view unchanged;
    std::string_view two_replaced;
    std::string_view two_by;
    std::string_view one_replaced;
    std::string_view one_by;
};

// The codes whose last character is still x; rows 5 to 7 settle the number in them and leave the
// gender as it stands.
constexpr std::string_view open_codes = "SMx SFx Rmx Rfx Jmx Jfx Jxx Rxx";

// Row 1 asks for masculine singular: "SMs" stays, a reading ending in "Jxs" comes to end in "Jms",
// one ending in "SMx" comes to end in "SMs", and "SFs" is dropped because no list of the row holds
// it.
constexpr std::array<NounRow, 7> noun_rows = {{
    {1, "SWs SMs Rms Jms", "Jxs Rxs", "ms", "SMx", "s"},
    {2, "SWp SMp Rmp Jmp", "Jxp Rxp", "mp", "SMx", "p"},
    {3, "SWs SFs Rfs Jfs", "Jxs Rxs", "fs", "SFx", "s"},
    {4, "SWp SFp Rfp Jfp", "Jxp Rxp", "fp", "SFx", "p"},
    {5, "SWs SMs SFs Rms Rfs Jms Jfs Jxs Rxs", "", "", open_codes, "s"},
    {6, "SWs SMs SFs Rms Rfs Jms Jfs Jxs Rxs", "", "", open_codes, "s"},
    {7, "SWp SMp SFp Rmp Rfp Jmp Jfp Jxp Rxp", "", "", open_codes, "p"},
}};

// The verb forms an entry allows, by its code B: the prefixes of the agreement codes kept.
struct VerbRow {
    std::string_view code;
    // True when the code is compared as a number, false when it is compared as text. code_number
    // must be able to read the code of a row marked true, because verb_row uses the result
    // unchecked.
    bool numeric;
    std::string_view prefixes;
};

// Prefixes select whole families of codes: "V" in the row "UNI" keeps any code that begins with V,
// while "Vf" in the row "F" keeps only those beginning with Vf.
constexpr std::array<VerbRow, 20> verb_rows = {{
    {"1", true, "V1 V7 V8 V9"},
    {"2", true, "V2 V7"},
    {"3", true, "V3 V8 V9"},
    {"4", true, "V4"},
    {"5", true, "V5"},
    {"6", true, "V6"},
    {"346", true, "V3 V4 V6 V9"},
    {"356", true, "V3 V5 V6 V9"},
    {"3456", true, "V3 V4 V5 V6 V9"},
    {"368X", false, "V3 V6 V9 Vx Vf"},
    {"36FX", false, "V3 V6 V9l Vf Vx"},
    {"F", false, "Vf"},
    {"FX", false, "Vf Vx"},
    {"U", false, "V0 V1 V3 V4 V5 V6 V7 V8 V9"},
    {"X", false, "Vx"},
    {"Y", false, "Vy"},
    {"UNI", false, "V"},
    {"3F", false, "V3 V8 V9"},
    {"6F", false, "V6"},
    {"UFX", false, "V0 V1 V2 V3 V4 V5 V6 V7 V8 V9 Vf Vx"},
}};

const VerbRow* verb_row(std::string_view b) {
    const std::optional<std::int64_t> number = code_number(b);
    for (const VerbRow& row : verb_rows) {
        // A code B that reads as a number can match only numeric rows, and any other only text
        // rows, so the two kinds never mix.
        if (row.numeric ? number && *number == *code_number(row.code) : !number && row.code == b) return &row;
    }
    return nullptr;
}

bool is_nominal(std::string_view code) {
    return code.starts_with('S') || code.starts_with('R') || code.starts_with('J');
}

// The reading with its last `count` characters replaced by `by`; a reading too short to lose them is
// kept as it is.
std::string replaced(std::string_view reading, std::size_t count, std::string_view by) {
    std::string out(reading);
    if (out.size() >= count) {
        out.resize(out.size() - count);
        out.append(by);
    }
    return out;
}

// Appends in the order of the readings. A code A that is not a number, or that has no row, adds
// nothing.
void filter_nouns(std::string_view a, const Readings& readings, std::vector<std::string>& kept) {
    const std::optional<std::int64_t> row_code = code_number(a);
    if (!row_code) return;
    // Code 8 sets no gender or number: every nominal reading is kept unchanged.
    if (*row_code == 8) {
        for (std::size_t r = 0; r < readings.size(); ++r)
            if (is_nominal(readings[r].code)) kept.emplace_back(readings[r].analysis);
        return;
    }
    const NounRow* row = nullptr;
    for (const NounRow& candidate : noun_rows)
        if (candidate.code == *row_code) row = &candidate;
    if (!row) return;
    for (std::size_t r = 0; r < readings.size(); ++r) {
        const std::string_view code = readings[r].code;
        const std::string_view reading = readings[r].analysis;
        // The first list that holds the code decides, so a reading is added at most once. The
        // emptiness test in the second branch is needed because listed would find an empty code in
        // an empty list.
        if (listed(row->unchanged, code))
            kept.emplace_back(reading);
        else if (!row->two_replaced.empty() && listed(row->two_replaced, code))
            kept.push_back(replaced(reading, 2, row->two_by));
        else if (listed(row->one_replaced, code))
            kept.push_back(replaced(reading, 1, row->one_by));
    }
}

void filter_verbs(std::string_view b, std::string_view c, const Readings& readings, const ContextResources& resources,
                  std::vector<std::string>& kept) {
    // The last verb reading decides whether the verb's class allows the entry.
    const std::optional<std::int64_t> excluded = code_number(c);
    // Stays false when no reading is a verb, and then nothing is added.
    bool allowed = false;
    for (std::size_t r = 0; r < readings.size(); ++r) {
        const std::string_view code = readings[r].code;
        if (!code.starts_with('V')) continue;
        // Each verb reading starts afresh as allowed. With code C = 1, a reading of class 2
        // followed by one of class 4 ends allowed; in the opposite order it ends refused.
        allowed = true;
        const std::optional<std::int32_t> k = resources.verb_class(readings[r].lemme_categorie);
        // Without a known verb class or a numeric code C there is nothing to exclude, so the
        // reading stays allowed.
        if (!k || !excluded) continue;
        const bool excluded_class = (*excluded == 1 && (*k == 2 || *k == 3 || *k == 7)) ||
                                    (*excluded == 2 && (*k == 1 || *k == 3 || *k == 6)) ||
                                    (*excluded == 3 && (*k == 1 || *k == 2 || *k == 5) &&
                                     code.find('x') == std::string_view::npos);
        if (excluded_class) allowed = false;
    }
    if (!allowed) return;
    const VerbRow* row = verb_row(b);
    if (!row) return;
    // Once the entry is allowed, all readings are tested by prefix alone, including a verb reading
    // whose own class was excluded above.
    for (std::size_t r = 0; r < readings.size(); ++r)
        if (begins_with_listed(row->prefixes, readings[r].code)) kept.emplace_back(readings[r].analysis);
}

}  // namespace

void FILTRER_ACCORDS(std::string_view contexte_gauche, const Readings& readings, const ContextResources& resources,
                     std::vector<std::string>& kept) {
    // The filters only append, so results left from an earlier call have to go first.
    kept.clear();

    // The longest tail of the context that is an entry.
    const ContextEntry* entry = nullptr;
    // Drops one leading word at a time: "dans la petite" is tried whole, then "la petite", then
    // "petite". An empty context is still looked up once.
    for (std::string_view tail = contexte_gauche;;) {
        entry = resources.find_entry(tail);
        const std::size_t blank = tail.find(' ');
        if (entry || blank == std::string_view::npos) break;
        tail.remove_prefix(blank + 1);
    }

    // This looks at the whole context, not at the tail that matched, so "de" counts only when it
    // stands alone.
    const bool after_preposition =
        contexte_gauche == "à"_w || contexte_gauche == "de" || contexte_gauche.starts_with('B');
    // Runs before the entry is tested, so these readings are kept even when the context has none.
    // It takes neither nominal nor verb codes, the noun rows list only nominal codes and the verb
    // prefixes all begin with V, so no reading is kept twice.
    if (after_preposition) {
        for (std::size_t r = 0; r < readings.size(); ++r) {
            const std::string_view code = readings[r].code;
            if (!is_nominal(code) && !code.starts_with('V')) kept.emplace_back(readings[r].analysis);
        }
    }
    if (!entry) return;
    // Nature 1 is a verb entry, 2 a noun entry and 3 both; for 3 the noun readings come before the
    // verb readings in the result.
    if (entry->nature_entree == 2 || entry->nature_entree == 3) filter_nouns(entry->trait_nominal, readings, kept);
    if (entry->nature_entree == 1 || entry->nature_entree == 3)
        filter_verbs(entry->trait_verbal_1, entry->trait_verbal_2, readings, resources, kept);
}

}  // namespace vd
