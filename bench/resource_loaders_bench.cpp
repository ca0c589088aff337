// Loading the simple-form dictionary: 700,000 lines in the 300 bucket files, as a full French
// dictionary has. The files are generated once in a temporary folder, removed at exit.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/known_forms.h"
#include "toolkit/formats/resource_loaders.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t dictionary_lines = 700'000;

class GeneratedResources {
public:
    // The process id in the folder name keeps two runs at the same time from writing into, or
    // removing, each other's files.
    GeneratedResources() : root_(fs::temp_directory_path() / ("virdalon-bench-" + std::to_string(::getpid()))) {
        const std::string_view initials = "abcdefghijlmnopqrstuvàéèêçôî"_w;
        // A repeated letter is drawn more often: "e" four times as often as "b". Draws go by byte,
        // so each letter has to be a single byte.
        const std::string_view letters = "eeeeaaassiinnttrrluuoodcmpvgfbhqjxyzéèàêç"_w;
        const char* const analyses[] = {".SM:s", "1.SM:p", ".J:ms", "1.J:fs", "2er.V:8a/.SF:s", "3oir.V:3a", ".A"};
        std::vector<std::string> buckets(nb_length_classes * nb_letter_classes);
        std::mt19937 rng(7);
        for (std::size_t i = 0; i < dictionary_lines; ++i) {
            std::string line(1, initials[rng() % initials.size()]);
            // 1 + (0 to 3) + (0 to 4) + (0 to 5) gives 1 to 13, the initial included.
            const std::size_t length = 1 + rng() % 4 + rng() % 5 + rng() % 6;  // mostly 5 to 10 characters
            while (line.size() < length) line += letters[rng() % letters.size()];
            // The key is taken while the line holds the form alone; the analysis added below would
            // change its length.
            const BucketKey key = CLE_ALPHA_LONGUEUR(line);
            line += ',';
            line += analyses[rng() % std::size(analyses)];
            line += "\r\n";
            // One row per length class: key {7, 3} goes to 7 * nb_letter_classes + 3, the same
            // index the writing loop reads back.
            buckets[static_cast<std::size_t>(key.classe_longueur * nb_letter_classes + key.classe_lettre)] += line;
        }
        fs::create_directories(root_ / "dico" / "sorven");
        for (std::int32_t length = 1; length < nb_length_classes; ++length)
            for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter)
                std::ofstream(root_ / "dico" / "sorven" / FICHIER_SEAU(length, letter), std::ios::binary)
                    << buckets[static_cast<std::size_t>(length * nb_letter_classes + letter)];
    }
    ~GeneratedResources() {
        std::error_code ec;
        // The error_code overload does not throw on a failed removal; an exception leaving a
        // destructor would end the program.
        fs::remove_all(root_, ec);
    }
    std::string prefix() const { return root_.string(); }

private:
    fs::path root_;
};

void BM_LoadSimpleFormDictionary(benchmark::State& state) {
    // The library may call this function several times; the static builds the files on the first
    // call only, outside the timed loop.
    static const GeneratedResources resources;
    const FileSystem files{DriveTable{}};
    for (auto _ : state) {
        // A new table for each pass, so that no load meets the forms of the one before.
        KnownForms formes_connues;
        CHARGER_DICO_FORMES_SIMPLES(files, resources.prefix(), formes_connues);
        benchmark::DoNotOptimize(formes_connues.count({7, 3}));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dictionary_lines));
}
BENCHMARK(BM_LoadSimpleFormDictionary)->Unit(benchmark::kMillisecond);

}  // namespace
