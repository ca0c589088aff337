// The loaders of the resource folder's word lists. The first byte chooses the loader, the second the
// file of a bucket folder; the rest is that file's text. The other files of the folder are empty. The
// loaders read through the file system, from a resource folder in a scratch folder.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/resource_loaders.h"

#include <fstream>
#include <functional>
#include <vector>

using namespace vd;
namespace fs = std::filesystem;

namespace {

void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The resource folder c:/KELMORAN/kelmo_res with every list the loaders read, all empty.
struct ResourceFolder {
    fuzz::ScratchFolder scratch{"resources"};
    fs::path res = scratch.path() / "KELMORAN" / "kelmo_res";
    std::vector<fs::path> simple_forms, corrections, accents, foreign;
    FileSystem files{[this] {
        DriveTable drives;
        drives.map('c', scratch.path());
        return drives;
    }()};

    ResourceFolder() {
        const auto bucket_folder = [this](std::string_view folder, std::vector<fs::path>& paths) {
            const fs::path dir = res / fs::path(folder.substr(1)).relative_path();
            fs::create_directories(dir);
            for (std::int32_t length = 1; length < nb_length_classes; ++length)
                for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter)
                    paths.push_back(dir / FICHIER_SEAU(length, letter));
            for (const fs::path& p : paths) write_bytes(p, {});
        };
        bucket_folder(resource_paths::simple_forms, simple_forms);
        bucket_folder(resource_paths::corrections, corrections);
        bucket_folder(resource_paths::accent_corrections, accents);
        const fs::path etr = res / "utilitaires" / "ETRANGERS";
        fs::create_directories(etr);
        for (int length = 1; length <= 15; ++length)
            for (int language = 1; language <= 11; ++language) {
                foreign.push_back(etr / (std::to_string(length) + (language < 10 ? "_0" : "_") + std::to_string(language) + ".txt"));
                write_bytes(foreign.back(), {});
            }
        for (std::string_view name : {"COMPOSANTS.txt", "ABREVIATIONS.txt", "romains.txt", "PREFIXES.txt"})
            write_bytes(res / "utilitaires" / name, {});
    }
};

template <class Value>
std::size_t total(const BucketTable<Value>& table) {
    std::size_t n = 0;
    for (std::int32_t length = 0; length < nb_length_classes; ++length)
        for (std::int32_t letter = 0; letter < nb_letter_classes; ++letter) n += table.count({length, letter});
    return n;
}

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

    const std::string prefix = resource_prefix("c");
    KnownForms known;
    AnnexForms annex;
    AbbreviationTable abbreviations;
    std::vector<std::string> prefixes;
    const fs::path utilities = folder.res / "utilitaires";
    // Each case: the file given the input, the load, the entries it must have made.
    struct Case {
        fs::path path;
        std::function<void()> load;
        std::function<std::size_t()> entries;
        std::size_t expected;  // SIZE_MAX: at most one entry a line, no exact count promised
    };
    constexpr std::size_t any = SIZE_MAX;
    const auto known_total = [&] { return total(known); };
    const Case cases[] = {
        {folder.simple_forms[file % 300], [&] { CHARGER_DICO_FORMES_SIMPLES(folder.files, prefix, known); }, known_total, lines.size()},
        {folder.corrections[file % 300], [&] { CHARGER_RESCOR(folder.files, prefix, known); }, known_total, non_empty},
        {folder.accents[file % 300], [&] { CHARGER_DICO_ACCENTS(folder.files, prefix, known); }, known_total, non_empty},
        {folder.corrections[file % 300], [&] { CHARGER_PAIRES_RESCOR(folder.files, prefix, annex); }, [&] { return total(annex); }, lines.size()},
        {folder.foreign[file % 165], [&] { CHARGER_ETRANGERS(folder.files, prefix, known); }, known_total, lines.size()},
        {utilities / "COMPOSANTS.txt", [&] { CHARGER_COMPOSANTS(folder.files, prefix, known); }, known_total, any},
        {utilities / "ABREVIATIONS.txt", [&] { CHARGER_ABREVIATIONS(folder.files, prefix, known); }, known_total, any},
        {utilities / "romains.txt", [&] { CHARGER_ROMAINS(folder.files, prefix, known); }, known_total, any},
        {utilities / "PREFIXES.txt", [&] { CHARGER_PREFIXES(folder.files, prefix, prefixes); }, [&] { return prefixes.size(); }, non_empty},
        {utilities / "ABREVIATIONS.txt", [&] { CHARGER_TABLE_ABREVIATIONS(folder.files, prefix, abbreviations); }, [&] { return total(abbreviations); }, non_empty},
    };
    const Case& c = cases[loader];

    write_bytes(c.path, input);
    bool refused = false;
    try {
        c.load();
    } catch (const Failure&) {
        refused = true;
    }
    write_bytes(c.path, {});

    if (refused) fuzz::check(c.entries() == 0, "a refused load leaves the table as it was");
    else if (c.expected == any) fuzz::check(c.entries() <= lines.size(), "at most one entry a line");
    else fuzz::check(c.entries() == c.expected, "one entry for each line the loader keeps");
    return 0;
}
