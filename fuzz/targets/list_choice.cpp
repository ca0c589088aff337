// The check of a list file's names: the input is the list file. Promised: a list is taken, each name a
// plain file name, or refused naming its first bad line, its text quoted, and what to do with it.

#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"

using namespace vd;

VD_FUZZ_ENTRY(list_choice) {
    const std::string_view input = fuzz::bytes_of(data, size);
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    std::vector<std::string> names(lines.begin(), lines.end());
    const std::optional<std::string> refusal = check_list_names(names);
    if (refusal) {
        // The first line that is no plain name, its text quoted whole, then what to do with it.
        std::size_t bad = 0;
        while (bad < names.size() && is_plain_file_name(names[bad])) ++bad;
        const std::string line = bad < names.size() ? names[bad] : std::string();
        const std::string quoted = "Liste invalide : ligne " + std::to_string(bad + 1) + std::string(" (« "_w) + line +
                                   (line.empty() ? "" : " ") + std::string("») : "_w);
        fuzz::check(refusal->starts_with(quoted), "a refusal names the line and quotes its text");
        fuzz::check(refusal->ends_with(", à corriger"_w) || refusal->ends_with(", à ôter"_w) ||
                        refusal->ends_with(", à compléter"_w),
                    "a refusal says what to do");
    } else {
        for (const std::string& name : names) {
            fuzz::check(is_plain_file_name(name), "a list accepted names plain files only");
            fuzz::check(as_file_name(name) == name, "a plain name is its own file name");
        }
        fuzz::check(names.empty() || !names.back().empty(), "empty lines at the end are dropped");
    }
    for (std::string_view line : lines) {
        const std::string made = as_file_name(line);
        fuzz::check(made.size() == line.size(), "making a file name replaces, never drops");
        fuzz::check(made.find_first_of("/\\:") == std::string::npos, "a made name has no separator");
    }
    return 0;
}
