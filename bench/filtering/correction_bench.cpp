// Times CHERCHER_CORRECTION_LETTRE as the census of correctable faults calls it: the filtering buckets of a
// resource folder loaded once, then 10,000 words, each a frequent form with one letter replaced.
//
//   correction_bench KELMO_RES_FOLDER
//
// The character matrix weighs every replacement 1 (the folder's own MATRICE_CAR.txt is loaded by the
// census, not here): the look-ups, which are the cost, do not depend on the weights.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dictionaries/filtering.h"
#include "dictionaries/simple_form_dictionary.h"
#include "toolkit/formats/bucket_files.h"

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: correction_bench KELMO_RES_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "dico" / "FILTRAGE";
    vd::BucketTexts texts(vd::nb_bucket_files);
    for (const vd::BucketKey key : vd::file_buckets()) texts[vd::bucket_file_index(key)] = read_file(folder / vd::FICHIER_SEAU(key));
    const auto load_start = std::chrono::steady_clock::now();
    vd::FilteredForms forms;
    vd::add_filtering_lines(texts, folder.string(), std::numeric_limits<std::int64_t>::min(), forms);
    const double load_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - load_start).count();

    // Frequent forms of four letters or more, each with one letter replaced by another at random.
    std::vector<std::string> frequent;
    for (const vd::BucketKey key : vd::BucketWalk{4, 15, 1})
        for (std::size_t e = 0; e < forms.count(key); ++e)
            if (forms.value(key, e) >= 20) frequent.push_back(forms.key(key, e));
    if (frequent.empty()) {
        std::fprintf(stderr, "no form with a frequency of 20 or more in %s\n", folder.c_str());
        return 1;
    }
    std::mt19937 random(1);
    std::vector<std::string> words;
    for (int i = 0; i < 10'000; ++i) {
        std::string w = frequent[random() % frequent.size()];
        w[random() % w.size()] = static_cast<char>('a' + random() % 26);
        words.push_back(w);
    }
    auto matrix = std::make_unique<vd::CharacterMatrix>();
    matrix->fill(1);
    const std::string accents = "\xE0\xE2\xE9\xE8\xEA\xEE\xF4\xE7\x9C";

    const auto start = std::chrono::steady_clock::now();
    std::size_t found = 0;
    for (const std::string& w : words) found += !vd::CHERCHER_CORRECTION_LETTRE(forms, *matrix, accents, w).mot.empty();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("filtering buckets loaded in %.2f s; %zu words in %.3f s: %.0f words/s, %zu corrected\n", load_seconds,
                words.size(), seconds, static_cast<double>(words.size()) / seconds, found);
    return 0;
}
