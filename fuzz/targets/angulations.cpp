// The inputs of the angulations: a planisphere file for "Angulation P3", and two angulation files
// with the item count of the list for "Comparer angulations". The first byte chooses (bit 0) and its
// other bits give the list's item count; the files follow, cut at a NUL byte.
//
// Promised: "Angulation P3" fails naming its file, or gives a line per ordered pair of items whose
// angle is a number from 0 to 180 and whose longitude difference is folded into 0..180; an angulation
// compared with itself differs by nothing; a comparison refuses files of different lengths, or writes
// a line per line with numbers for its angles and differences, a synthesis line per block of n - 1
// lines and a mean that is a number.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "statistics/analyses/angulation.h"

using namespace vd;

namespace {

constexpr std::string_view mean_caption = "Terminé. \r\nEcart moyen = "_w;

void check_comparison(const AngulationComparison& result, long long nb_items, std::size_t nb_lines) {
    fuzz::check(fuzz::lines_of(result.compar).size() == nb_lines, "a comparison line per line");
    for (const std::string_view line : fuzz::lines_of(result.compar)) {
        const std::vector<std::string_view> fields = fuzz::fields_of(line);
        fuzz::check(fields.size() >= 5, "a comparison line holds the pair and three numbers");
        for (std::size_t f = fields.size() - 3; f < fields.size(); ++f)
            fuzz::check(fuzz::written_number(fields[f]), "angles and their difference are numbers");
        fuzz::check(*parse_number(fields.back()) >= 0, "a difference is absolute");
    }
    const std::size_t blocks = nb_items >= 2 ? nb_lines / static_cast<std::size_t>(nb_items - 1) : 0;
    const std::vector<std::string_view> synthese = fuzz::lines_of(result.synthese);
    fuzz::check(synthese.size() == blocks, "a synthesis line per block of n - 1 lines");
    for (const std::string_view line : synthese) {
        const std::vector<std::string_view> fields = fuzz::fields_of(line);
        fuzz::check(fields.size() >= 2 && fuzz::written_number(fields.back()), "a block's mean is a number");
    }
    fuzz::check(result.message.starts_with(mean_caption) &&
                    fuzz::written_number(std::string_view(result.message).substr(mean_caption.size())),
                "the mean difference is a number");
}

void angulation_p3(std::string_view projection) {
    const std::vector<std::string_view> lines = fuzz::lines_of(projection);
    std::size_t n = 0;
    for (std::size_t k = 1; k < lines.size(); ++k)
        if (!lines[k].empty() && lines[k].front() != '#' && lines[k].front() != '*') ++n;
    if (n > 300) return;  // n x (n - 1) lines: large files run too slowly for fuzzing
    std::string texte;
    try {
        texte = ANGULATIONS_3(projection, "_PLANISPH_123.txt");
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return;
    }
    const std::vector<std::string_view> pairs = fuzz::lines_of(texte);
    fuzz::check(pairs.size() == n * (n - 1), "a line per ordered pair of items");
    for (const std::string_view line : pairs) {
        const std::vector<std::string_view> fields = fuzz::fields_of(line);
        fuzz::check(fields.size() >= 4, "a pair line has four fields");
        const std::string_view angle = fields[fields.size() - 2];
        fuzz::check(fuzz::written_number(angle) && *parse_number(angle) >= 0 && *parse_number(angle) <= 180,
                    "an angle lies in 0..180");
        const auto d = parse_whole(fields.back());
        fuzz::check(d && *d >= 0 && *d <= 180, "a longitude difference is folded into 0..180");
    }
    // An angulation compared with itself: every difference 0.
    const AngulationComparison same = compare_angulations(static_cast<long long>(n), texte, "ANGULATIONS_3.txt",
                                                           texte, "ANGULATIONS_3.txt");
    if (pairs.empty()) {
        fuzz::check(same.refusal.has_value(), "no lines to compare: refused");
        return;
    }
    fuzz::check(!same.refusal, "an angulation compares with itself");
    check_comparison(same, static_cast<long long>(n), pairs.size());
    fuzz::check(same.message == std::string(mean_caption) + "0", "an angulation differs from itself by nothing");
}

void comparison(std::string_view file1, std::string_view file2, long long nb_items) {
    AngulationComparison result;
    try {
        result = compare_angulations(nb_items, file1, "A_1.txt", file2, "A_2.txt");
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return;
    }
    const std::size_t lines1 = fuzz::lines_of(file1).size();
    const std::size_t lines2 = fuzz::lines_of(file2).size();
    fuzz::check(result.refusal.has_value() == (lines2 == 0 || lines1 != lines2),
                "files of different lengths, or without lines, are refused");
    if (result.refusal) {
        fuzz::check(result.compar.empty() && result.synthese.empty(), "a refused comparison writes nothing");
        return;
    }
    check_comparison(result, nb_items, lines2);
}

}  // namespace

VD_FUZZ_ENTRY(angulations) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    const long long nb_items = static_cast<long long>(choice >> 1);
    const std::string_view file1 = fuzz::next_piece(input);
    const std::string_view file2 = fuzz::next_piece(input);
    if (choice & 1) angulation_p3(file1);
    else comparison(file1, file2, nb_items);
    return 0;
}
