// The context lists of the context pass. The first byte chooses the list (the three context files,
// the post-clitics, the verb classes); the rest is its text, given to the same entry points as the
// load from the resource folder.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/autotag/context_resources.h"

#include <vector>

using namespace vd;

VD_FUZZ_ENTRY(context_resources) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned list = fuzz::take_byte(input) % 5;
    ContextResources resources;
    try {
        if (list < 3) resources.add_context_entries(input, static_cast<std::int32_t>(list) + 1, "fuzz.txt");
        else if (list == 3) resources.add_postclitics(input, "fuzz.txt");
        else resources.add_verb_classes(input, "fuzz.txt");
    } catch (const Failure&) {
        return 0;
    }

    std::vector<std::string_view> lines;
    split_lines(input, lines);
    for (std::string_view line : lines) {
        const std::string_view first = line.substr(0, line.find('\t'));
        if (const ContextEntry* entry = resources.find_entry(first))
            fuzz::check(entry->nature_entree >= 1 && entry->nature_entree <= 3, "a context entry has a nature");
        resources.in_vocabulary(first);
        resources.postclitic_class(first);
        if (const auto verb_class = resources.verb_class(first))
            fuzz::check(*verb_class >= 1 && *verb_class <= 7, "a verb class is 1 to 7");
    }
    if (list < 3) {
        std::size_t non_empty = 0;
        for (std::string_view line : lines) non_empty += line.empty() ? 0 : 1;
        fuzz::check(resources.nb_entries() >= non_empty, "every context line makes an entry");
    }
    return 0;
}
