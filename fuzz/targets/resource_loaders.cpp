// The loaders of the resource folder's word lists. The first byte chooses the loader, the second the
// file of a bucket folder; the rest is that file's text. The other files of the folder are empty. The
// loaders read the folder's files from memory, under the paths they would read on drive c.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/foreign_word_files.h"
#include "toolkit/formats/resource_loaders.h"

#include <functional>
#include <vector>

using namespace vd;

namespace {

// The resource folder c:/KELMORAN/kelmo_res with every list the loaders read, all empty.
struct ResourceFolder {
    const std::string prefix = resource_prefix("c");
    FileReader::Texts texts;
    std::vector<std::string> simple_forms, corrections, accents, foreign;

    ResourceFolder() {
        const auto bucket_folder = [this](std::string_view folder, std::vector<std::string>& paths) {
            for (const BucketKey key : file_buckets()) paths.push_back(add(bucket_path(folder, key)));
        };
        bucket_folder(resource_paths::simple_forms, simple_forms);
        bucket_folder(resource_paths::corrections, corrections);
        bucket_folder(resource_paths::accent_corrections, accents);
        for (const auto [length, language] : foreign_lists())
            foreign.push_back(add(std::string(resource_paths::foreign_words) + "/" + foreign_list_name(length, language)));
        for (std::string_view list : {resource_paths::compound_members, resource_paths::abbreviations,
                                      resource_paths::roman_numerals, resource_paths::prefixes})
            add(std::string(list));
    }

    // Adds the empty file `relative` (below the prefix) and gives its path.
    std::string add(const std::string& relative) {
        std::string path = prefix + relative;
        texts.emplace(path, std::string{});
        return path;
    }
    std::string path(std::string_view relative) const { return prefix + std::string(relative); }
};

}  // namespace

VD_FUZZ_ENTRY(resource_loaders) {
    static ResourceFolder folder;
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned loader = fuzz::take_byte(input) % 10;
    const unsigned file = fuzz::take_byte(input);

    std::vector<std::string_view> lines;
    split_lines(input, lines);
    std::size_t non_empty = 0;
    for (std::string_view line : lines) non_empty += line.empty() ? 0 : 1;

    const FileReader files(folder.texts);
    const std::string& prefix = folder.prefix;
    KnownForms known;
    AnnexForms annex;
    AbbreviationTable abbreviations;
    std::vector<std::string> prefixes;
    // Each case: the file given the input, the load, the entries it must have made.
    struct Case {
        std::string path;
        std::function<void()> load;
        std::function<std::size_t()> entries;
        std::size_t expected;  // SIZE_MAX: at most one entry a line, no exact count promised
    };
    constexpr std::size_t any = SIZE_MAX;
    const auto known_total = [&] { return fuzz::entries(known); };
    const Case cases[] = {
        {folder.simple_forms[file % 300], [&] { CHARGER_DICO_FORMES_SIMPLES(files, prefix, known, 1 + file % 2); }, known_total, lines.size()},
        {folder.corrections[file % 300], [&] { CHARGER_RESCOR(files, prefix, known); }, known_total, non_empty},
        {folder.accents[file % 300], [&] { CHARGER_DICO_ACCENTS(files, prefix, known); }, known_total, non_empty},
        {folder.corrections[file % 300], [&] { CHARGER_PAIRES_RESCOR(files, prefix, annex); }, [&] { return fuzz::entries(annex); }, lines.size()},
        {folder.foreign[file % 165], [&] { CHARGER_ETRANGERS(files, prefix, known); }, known_total, lines.size()},
        {folder.path(resource_paths::compound_members), [&] { CHARGER_COMPOSANTS(files, prefix, known); }, known_total, any},
        {folder.path(resource_paths::abbreviations), [&] { CHARGER_ABREVIATIONS(files, prefix, known); }, known_total, any},
        {folder.path(resource_paths::roman_numerals), [&] { CHARGER_ROMAINS(files, prefix, known); }, known_total, any},
        {folder.path(resource_paths::prefixes), [&] { CHARGER_PREFIXES(files, prefix, prefixes); }, [&] { return prefixes.size(); }, non_empty},
        {folder.path(resource_paths::abbreviations), [&] { CHARGER_TABLE_ABREVIATIONS(files, prefix, abbreviations); }, [&] { return fuzz::entries(abbreviations); }, non_empty},
    };
    const Case& c = cases[loader];

    std::string& text = folder.texts.at(c.path);
    text.assign(input);
    bool refused = false;
    try {
        c.load();
    } catch (const Failure&) {
        refused = true;
    }
    text.clear();

    if (refused) fuzz::check(c.entries() == 0, "a refused load leaves the table as it was");
    else if (c.expected == any) fuzz::check(c.entries() <= lines.size(), "at most one entry a line");
    else fuzz::check(c.entries() == c.expected, "one entry for each line the loader keeps");
    return 0;
}
