/*
 * Turns the keys of an index table into letter lists and one frequency list, and names the
 * dictionary files. Keys are grouped by the rank of their initial, each group is sorted and
 * written, and the frequency list is then drawn from the lines in that same order. The lists are
 * returned as strings; nothing is written to disk here.
 */
#include "exploration/index/index_dictionaries.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "exploration/index/index_files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"

namespace vd {

namespace {

constexpr std::int64_t high_frequency = 100'000;

// The stripped copy serves only for grouping and sorting; the key, a view of text held elsewhere,
// is what gets written.
struct Line {
    std::string stripped;
    std::string_view key;
    std::int64_t frequence;
};

void append_line(std::string& out, const Line& line) {
    append_whole(out, line.frequence);
    out += '\t';
    out += line.key;
    out += "\r\n";
}

}  // namespace

char dictionary_letter(std::size_t i) { return static_cast<char>('A' + std::min<std::size_t>(i, 22)); }

std::vector<std::string> dictionary_file_names() {
    std::vector<std::string> names{std::string(index_files::form_frequencies), std::string(index_files::lemma_frequencies)};
    for (std::size_t i = 0; i < dictionary_letters; ++i) {
        const std::string letter(1, dictionary_letter(i));
        names.push_back(letter + "_FORMES.txt");
        names.push_back(letter + "_LEMMES.txt");
    }
    return names;
}

DictionaryFiles build_dictionary(const IndexTable<KeyEntry>& index) {
    // Indexed by letter rank, 1 to 26; lines put at rank 0 are never read again.
    std::array<std::vector<Line>, 27> by_letter;
    for (const BucketKey bucket : file_buckets()) {
        const auto keys = index.keys(bucket);
        const auto entries = index.values(bucket);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Line line{std::string(keys[i]), keys[i], entries[i].frequence};
            MINUSCULES_SANS_ACCENTS(line.stripped);
            by_letter[static_cast<std::size_t>(RANG_LETTRE(line.stripped))].push_back(std::move(line));
        }
    }

    DictionaryFiles files;
    // These pointers stay valid because each group is sorted before its addresses are taken and is
    // not changed afterwards.
    std::vector<const Line*> in_file_order;
    for (std::size_t r = 1; r <= 26; ++r) {
        std::vector<Line>& lines = by_letter[r];
        std::stable_sort(lines.begin(), lines.end(),
                         [](const Line& a, const Line& b) { return compare_codes(a.stripped, b.stripped) < 0; });
        // Ranks 23 to 26 all give index 22, so each is appended, already sorted, after the one
        // before.
        std::string& file = files.lettres[std::min<std::size_t>(r - 1, 22)];
        for (const Line& line : lines) {
            append_line(file, line);
            in_file_order.push_back(&line);
        }
    }

    std::vector<const Line*> by_frequency;
    for (const Line* line : in_file_order)
        if (line->frequence > high_frequency) append_line(files.frequentiel, *line);
    // A frequency of exactly 100,000 is sorted here, whereas 150,000 followed by 200,000 keeps
    // that order above.
    for (const Line* line : in_file_order)
        if (line->frequence >= 1 && line->frequence <= high_frequency) by_frequency.push_back(line);
    std::stable_sort(by_frequency.begin(), by_frequency.end(),
                     [](const Line* a, const Line* b) { return a->frequence > b->frequence; });
    for (const Line* line : by_frequency) append_line(files.frequentiel, *line);
    return files;
}

}  // namespace vd
