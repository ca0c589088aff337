// The inflection tables and the lists of lemmas the inflector reads. The input is cut at each byte 0x1E
// into the five tables (adjectives, nouns, person endings, variable endings, verb models) and a list of
// lemmas; a missing part is empty. The tables are read, then the list inflected with them.

#include "dictionaries/inflection_tables.h"
#include "dictionaries/inflector.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"

#include <array>
#include <vector>

using namespace vd;

VD_FUZZ_ENTRY(inflection_tables) {
    std::string_view input = fuzz::bytes_of(data, size);
    std::array<std::string_view, 6> parts{};
    for (std::string_view& part : parts) {
        const std::size_t cut = input.find('\x1E');
        part = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);
    }
    InflectionTables tables;
    try {
        tables = parse_inflection_tables({parts[0], parts[1], parts[2], parts[3], parts[4]});
    } catch (const Failure&) {
        return 0;
    }
    fuzz::check(tables.adjectifs.size() <= InflectionTables::max_adjective_rows &&
                    tables.substantifs.size() <= InflectionTables::max_noun_rows &&
                    tables.verbes.size() <= InflectionTables::max_verb_rows,
                "the tables keep to their rows");

    InflectorOutput out;
    try {
        out = inflect_list(tables, parts[5], "fuzz.txt");
    } catch (const Failure&) {
        return 0;
    }
    fuzz::check(out.flex.empty() || out.flex.ends_with("\r\n"), "the inflected forms are whole lines");
    fuzz::check(out.flexma.empty() || out.flexma.ends_with("\r\n"), "the manual forms are whole lines");
    std::vector<std::string_view> lines;
    split_lines(out.flex, lines);
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        const std::size_t first = line.find(',');
        fuzz::check(first != std::string_view::npos && line.find(',', first + 1) != std::string_view::npos,
                    "an inflected form is a contribution line: form, lemma and code");
    }
    return 0;
}
