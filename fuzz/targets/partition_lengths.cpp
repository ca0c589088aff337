// "longueur de partitions" over a scratch corpus: the input, cut at NUL bytes, is the list (one entry
// name a line), then the index files SORVEN_TT/LEXINDEX/<entry>.txt of its entries in order (an entry
// past the last piece has none).
//
// Promised: a name that is no file name, a missing index file, an index line short of its second TAB or
// a count that is no 32-bit whole number fails, naming the entry or the file; a name of fewer than three
// "_" pieces or without a whole year fails with the refusal that names the first such name and the name
// it needs; otherwise LONPARTS.txt gives, for each year 1981 to 2015, the sum of the counts of the
// entries of that year, and the years outside the range are returned with their sums; when no entry's
// year lies in the range, nothing is written.

#include <algorithm>
#include <map>
#include <set>

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "statistics/collections/partition_lengths.h"
#include "statistics/collections/sequence_expressions.h"
#include "toolkit/list_choice.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// The year piece of an entry name: the third "_" piece from the end.
std::optional<long long> year_of(std::string_view name) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t cut = name.find('_', start);
        pieces.push_back(name.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    if (pieces.size() < 3) return std::nullopt;
    return parse_whole(pieces[pieces.size() - 3]);
}

// The sum of the counts of an index file; nothing when a count is refused.
std::optional<long long> index_total(std::string_view index) {
    const auto lines = fuzz::counted_tags(index, true);
    if (!lines) return std::nullopt;
    long long total = 0;
    for (const fuzz::CountedTag& line : *lines) total += line.count;
    return total;
}

}  // namespace

VD_FUZZ_ENTRY(partition_lengths) {
    static fuzz::ScratchFolder scratch("partition_lengths");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    std::vector<std::string> names;
    for (const std::string_view line : fuzz::lines_of(fuzz::take_piece(input))) names.emplace_back(line);

    const fs::path corpus = fuzz::fresh_folder(scratch, "CORPUS");
    const fs::path index_folder = corpus / "SORVEN_TT" / "LEXINDEX";
    fs::create_directories(index_folder);
    std::map<std::string, std::string_view> indexes;  // by folded name: the index file last written
    std::map<std::string, std::string> spelled;
    bool fails = false;
    for (const std::string& name : names) {
        const std::optional<long long> year = year_of(name);
        fails = fails || !is_plain_file_name(name) || !year;
        // The file is named on disk in UTF-8, as the program names it: a name of Windows-1252 letters
        // written as its own bytes would be a file the program never finds.
        const std::string file_name = to_utf8(name) + ".txt";
        if (!is_plain_file_name(name) || file_name.size() > 200) continue;
        // Names that differ in letter case only name one file, which the test cannot write twice.
        const auto [at, added] = spelled.try_emplace(folded_name(name), name);
        if (!added && at->second != name) return 0;
        if (input.empty()) continue;
        indexes[folded_name(name)] = fuzz::take_piece(input);
        fuzz::put_file(index_folder / file_name, indexes[folded_name(name)]);
    }
    std::map<long long, long long> totals;
    for (const std::string& name : names) {
        const auto index = indexes.find(folded_name(name));
        const std::optional<long long> total = index == indexes.end() ? std::nullopt : index_total(index->second);
        fails = fails || !total;
        if (total && year_of(name)) totals[*year_of(name)] += *total;
    }

    PartitionLengths lengths;
    try {
        lengths = measure_partition_lengths(files, corpus.string(), names);
    } catch (const Failure& f) {
        fuzz::check(fails, "only a bad name, a missing index or a bad count fails");
        // Every name a file name, the first that gives no year is refused by its name.
        const auto plain = [](const std::string& name) { return is_plain_file_name(name); };
        const auto undated = std::find_if(names.begin(), names.end(), [](const std::string& name) { return !year_of(name); });
        if (std::all_of(names.begin(), names.end(), plain) && undated != names.end()) {
            fuzz::check(f.what_failed() == entry_without_year_message(*undated), "a name without a year is named");
            return 0;
        }
        fuzz::check_failure(f);
        return 0;
    }
    fuzz::check(!fails, "a bad name, a missing index or a bad count fails");
    std::map<long long, long long> outside;
    for (const auto& [year, total] : totals)
        if (year < lonparts_first_year || year > lonparts_last_year) outside.emplace(year, total);
    fuzz::check(lengths.left_out == outside, "the years outside the range with their counts");
    if (outside.size() == totals.size()) {
        fuzz::check(lengths.written.empty() && !fs::exists(corpus / "LONPARTS.txt"), "no year in the range, no file");
        return 0;
    }
    std::string expected;
    for (long long year = lonparts_first_year; year <= lonparts_last_year; ++year) {
        append_whole(expected, year);
        expected += '\t';
        append_whole(expected, totals[year]);
        expected += "\r\n";
    }
    fuzz::check(fuzz::file_bytes(corpus / "LONPARTS.txt") == expected, "each year with the counts of its entries");
    return 0;
}
