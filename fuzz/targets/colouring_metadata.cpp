// The metadata table of the planisphere's "COLORATION" (METADONNEES_COLORATION.txt, a file the user
// writes), read as every file from the user (read_as_windows_1252) by read_metadata_table against the
// labels of three row items.
//
// Promised: a table or a failure naming the file and a line of it; the names are the cells of line 1
// after the corner; line i + 1 is row item i's, whose label it begins with, and gives it one code per
// name: the whole number written in that column, 0 where the cell is empty or missing.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "statistics/maps/planisphere_commands.h"
#include "toolkit/utf8_conversion.h"

using namespace vd;

namespace {

// Named first: clang 14 crashes on a `_w` literal written inside a braced list.
constexpr std::string_view heart = "Cœur"_w;

}  // namespace

VD_FUZZ_ENTRY(colouring_metadata) {
    static const std::vector<std::string_view> rows = {"r1", heart, "r3"};
    std::string text;
    read_as_windows_1252(fuzz::bytes_of(data, size), text);
    const std::vector<std::string_view> lines = fuzz::lines_of(text);
    ColouringMetadata table;
    try {
        table = read_metadata_table(text, "METADONNEES_COLORATION.txt", rows);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(f.file() == "METADONNEES_COLORATION.txt", "the failure names the table");
        fuzz::failed_line(f, text);
        return 0;
    }
    fuzz::check(table.codes.size() + (lines.empty() ? 0 : 1) == lines.size(), "a row of codes per line after the first");
    fuzz::check(table.codes.size() <= rows.size(), "no more rows than row items");
    if (!lines.empty()) {
        const std::vector<std::string_view> names = fuzz::fields_of(lines.front());
        fuzz::check(table.names.size() + 1 == names.size(), "a name per cell of line 1 after the corner");
        for (std::size_t m = 0; m < table.names.size(); ++m) fuzz::check(table.names[m] == names[m + 1], "the names as written");
    }
    for (std::size_t i = 0; i < table.codes.size(); ++i) {
        const std::vector<std::string_view> cells = fuzz::fields_of(lines[i + 1]);
        fuzz::check(cells.front() == rows[i], "a line names its row item");
        fuzz::check(table.codes[i].size() == table.names.size(), "a code per name");
        for (std::size_t m = 0; m < table.names.size(); ++m) {
            const std::string_view cell = m + 1 < cells.size() ? cells[m + 1] : std::string_view{};
            const long long written = cell.empty() ? 0 : parse_whole(cell).value_or(-1);
            fuzz::check((cell.empty() || parse_whole(cell)) && table.codes[i][m] == written,
                        "a code is the whole number written, 0 for an empty cell");
        }
    }
    return 0;
}
