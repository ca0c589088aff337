// The dictionary of non-ambiguous compounds. The input is the text of one of its bucket files, cut and
// added line by line as the load from the resource folder does.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/autotag/compound_table.h"

#include <vector>

using namespace vd;

VD_FUZZ_ENTRY(compound_table) {
    const std::string_view input = fuzz::bytes_of(data, size);
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    CompoundTable table;
    try {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty()) table.add_line(lines[i], "fuzz.txt", static_cast<long>(i + 1));
    } catch (const Failure&) {
        return 0;
    }
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        const std::string_view words = line.substr(0, line.find(','));
        const CompoundEntry* entry = table.find(words);
        fuzz::check(entry != nullptr, "every compound added is found by its words");
        fuzz::check(entry->mots == words, "a look-up finds the compound of exactly those words");
        fuzz::check(table.has_first_word(words.substr(0, words.find(' '))), "its first word is known");
    }
    return 0;
}
