// The press text names that "Structure" and "Structure synopsis" read from a list (source, year, month
// and day joined by "_"): the input is the list, one name a line. A name is refused with its line, or
// read as a source and a year that stand in it where the name puts them.

#include <algorithm>
#include <optional>

#include "corpus_tools/corpus_structure.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"

using namespace vd;

VD_FUZZ_ENTRY(press_names) {
    const std::string_view input = fuzz::bytes_of(data, size);
    ListMembers list;
    list.chemin_fichier = "d:/PRESSE/liste.txt";
    list.dossier_liste = "d:/PRESSE";
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    list.tab_liste.assign(lines.begin(), lines.end());
    std::vector<PressName> names;
    try {
        names = read_press_names(list);
    } catch (const Failure& failure) {
        fuzz::check(failure.file() == list.chemin_fichier && failure.line() >= 1 &&
                        static_cast<std::size_t>(failure.line()) <= list.tab_liste.size(),
                    "a refused name is named by its line");
        return 0;
    }
    fuzz::check(names.size() == list.tab_liste.size(), "one press name a line");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = list.tab_liste[i];
        const PressName& press = names[i];
        fuzz::check(fuzz::views_into(press.source, name) && fuzz::views_into(press.year_text, name), "views into the name");
        // source "_" year "_" month "_" day: the year piece has two "_" pieces after it.
        fuzz::check(press.source.data() == name.data(), "the source opens the name");
        fuzz::check(press.year_text.data() == name.data() + press.source.size() + 1 &&
                        name[press.source.size()] == '_',
                    "the year follows the source and a \"_\"");
        const std::string_view after = name.substr(press.source.size() + 1 + press.year_text.size());
        fuzz::check(after.starts_with('_') && std::count(after.begin(), after.end(), '_') == 2,
                    "a month and a day follow the year");
        const std::optional<long long> year = parse_whole(press.year_text);
        fuzz::check(year && *year == press.year && press.year >= 0, "the year is the whole number of its piece");
    }
    return 0;
}
