// The simple-form dictionary of the automatic pass. The first byte chooses the bucket; the rest is
// the text of that bucket's file, given to the same entry point as the load from the resource folder.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/autotag/dictionary_table.h"

#include <vector>

using namespace vd;

VD_FUZZ_ENTRY(dictionary_table) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned b = fuzz::take_byte(input);
    const BucketKey key{static_cast<std::int32_t>(b % 15) + 1, static_cast<std::int32_t>(b / 15 % 20) + 1};

    std::vector<std::string_view> lines;
    split_lines(input, lines);
    DictionaryTable table;
    try {
        table.add_bucket_text(key, std::string(input), "fuzz.txt");
    } catch (const Failure&) {
        return 0;
    }
    fuzz::check(table.size() == lines.size(), "one entry a line, empty lines included");
    for (std::string_view line : lines) {
        const DictionaryEntry* entry = table.find(line.substr(0, line.find(',')));
        if (entry) fuzz::check(entry->holds_slash == (entry->lemma_field.find('/') != std::string_view::npos),
                               "an entry with several analyses is marked so");
    }
    return 0;
}
