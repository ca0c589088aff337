// The texts that "liste_descripteurs" reads: the input is the descriptor name typed, then the files
// DCP/a.txt and DCP/b.txt of a two-entry list, cut at NUL bytes.
//
// Promised: each file is read as the user saved it (UTF-8 or Windows-1252, by the one rule of
// toolkit/utf8_conversion.h); the value of a header line is a piece of that line without a blank; the
// listing fails
// naming a file, or counts the header lines (the texts), the headers with a value (the filled cases)
// and the distinct values, and writes each value once with its number of texts, by decreasing number.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "statistics/collections/descriptor_lists.h"
#include "toolkit/utf8_conversion.h"

#include <map>

using namespace vd;
namespace fs = std::filesystem;

VD_FUZZ_ENTRY(descriptor_lists) {
    static fuzz::ScratchFolder scratch("descriptors");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const std::string_view descripteur = fuzz::next_piece(input);
    const std::string_view texts[2] = {fuzz::next_piece(input), fuzz::next_piece(input)};

    std::string read[2];
    for (int i = 0; i < 2; ++i) read_as_windows_1252(texts[i], read[i]);
    std::int64_t nb_textes = 0;
    std::map<std::string_view, std::int64_t> expected;
    for (const std::string& text : read)
        for (const std::string_view line : fuzz::lines_of(text)) {
            const std::string_view value = descriptor_value(line, descripteur);
            fuzz::check(value.empty() || fuzz::views_into(value, line), "a value is a piece of its line");
            fuzz::check(value.find(' ') == std::string_view::npos, "a value holds no blank");
            if (line.find("<VRDN_ATTR") == std::string_view::npos) {
                fuzz::check(value.empty(), "only a header line gives a value");
                continue;
            }
            ++nb_textes;
            if (!value.empty()) ++expected[value];
        }

    const fs::path dcp = fuzz::fresh_folder(scratch, "DCP");
    fuzz::put_file(dcp / "a.txt", texts[0]);
    fuzz::put_file(dcp / "b.txt", texts[1]);
    DescriptorList list;
    try {
        list = LISTER_DESCRIPTEUR(files, dcp.string(), {"a", "b"}, descripteur);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return 0;
    }
    fuzz::check(list.nb_textes == nb_textes, "every header line is a text");
    std::int64_t filled = 0;
    for (const auto& [value, count] : expected) filled += count;
    fuzz::check(list.nb_occurrences == filled, "every header with a value is a filled case");
    fuzz::check(list.nb_vocables == static_cast<std::int64_t>(expected.size()), "V counts the distinct values");

    const std::vector<std::string_view> lines = fuzz::lines_of(list.texte);
    fuzz::check(lines.size() == expected.size(), "a line per value");
    std::optional<long long> previous;
    for (const std::string_view line : lines) {
        const std::size_t tab = line.rfind('\t');
        fuzz::check(tab != std::string_view::npos, "a line is a value, TAB, its number of texts");
        const auto count = parse_whole(line.substr(tab + 1));
        const auto at = expected.find(line.substr(0, tab));
        fuzz::check(at != expected.end() && count && *count == at->second, "a value comes with its number of texts");
        expected.erase(at);
        fuzz::check(!previous || *count <= *previous, "values come by decreasing number of texts");
        previous = count;
    }
    return 0;
}
