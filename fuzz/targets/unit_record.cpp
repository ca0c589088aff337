// The per-position record's tag table as a query first reads it: the input's first byte gives the corpus
// size (0 to 255 positions), the rest is unit_record_tags.txt; the numbers file holds the right number of
// bytes, and the record's manifest proves the files. Promised: the table is refused as a damaged index
// naming the tag file unless every line is a tag (no TAB, no line feed), a TAB, decimal digits for a
// count no greater than the corpus, then CR LF; a table read gives each line's tag with the form, lemma
// and code ANALYSER_BALISE finds in it, its count, and whether it is a sign, every part within the file's
// bytes. Beside the tag file lies the layout the writer makes of it; by the input's size: as written,
// with one byte changed and the manifest written again over it, none, or the tag file changed after its
// manifest. The table is the same whatever layout the manifest proves, and is read from the layout as
// written whenever the writer made one; a tag file changed after its manifest is refused, naming it.

#include "exploration/index/unit_record.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tests/exploration/index/query_fixture.h"
#include "toolkit/token_tags.h"

#include <filesystem>
#include <optional>
#include <vector>

using namespace vd;
namespace fs = std::filesystem;

namespace {

struct Line {
    std::string_view balise;
    std::int64_t count = 0;
};

// The lines as the rule above reads them; nothing when one breaks it.
std::optional<std::vector<Line>> lines_of(std::string_view text, std::int64_t taille) {
    std::vector<Line> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(start, end - start);
        start = end + 2;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.substr(0, tab).find('\n') != std::string_view::npos) return std::nullopt;
        const std::string_view digits = line.substr(tab + 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        std::int64_t count = 0;
        for (const char c : digits) {
            count = 10 * count + (c - '0');
            if (count > taille) return std::nullopt;
        }
        lines.push_back({line.substr(0, tab), count});
    }
    return lines;
}

}  // namespace

VD_FUZZ_ENTRY(unit_record) {
    static fuzz::ScratchFolder scratch("unit_record");
    std::string_view input = fuzz::bytes_of(data, size);
    const std::int64_t taille = fuzz::take_byte(input);
    const FileSystem files{DriveTable{}};
    const std::string folder = scratch.path().string();
    const fs::path layout_path = scratch.path() / unit_record_layout_file;
    const fs::path tags_path = scratch.path() / unit_record_tags_file;
    fs::remove(layout_path);
    const FolderWriter writer = files.folder_writer(folder);
    std::vector<RecordFileSums> sums = write_unit_record_numbers(writer, input, std::vector<std::uint32_t>(static_cast<std::size_t>(taille)));
    // The places are not read for the table: an empty file, proven like the others.
    writer.write(unit_record_places_file, "");
    sums.push_back(sums_of(unit_record_places_file, ""));
    write_unit_record_manifest(writer, std::move(sums), vd::testing::fixture_identity);
    const bool layout_written = fs::exists(layout_path);
    const std::size_t variant = input.size() % 4;
    if (layout_written && variant == 1) {
        std::string layout = files.read_file(layout_path.string());
        if (!layout.empty()) layout[(input.size() * 131) % layout.size()] ^= static_cast<char>(input.size() % 255 + 1);
        files.write_file(layout_path.string(), layout);
        vd::testing::reseal_record(scratch.path());
    }
    if (variant == 2) {
        fs::remove(layout_path);
        vd::testing::reseal_record(scratch.path());
    }
    const bool tags_changed = variant == 3 && !input.empty();
    if (tags_changed) {
        std::string tags(input);
        tags[(input.size() * 131) % tags.size()] ^= static_cast<char>(input.size() % 255 + 1);
        files.write_file(tags_path.string(), tags);
    }

    const UnitRecord record = UnitRecord::load(files, folder, taille, vd::testing::fixture_identity);
    fuzz::check(record.present(), "a record with its manifest is read");
    const std::optional<std::vector<Line>> expected = lines_of(input, taille);
    RecordTable table;
    try {
        table = record.table();
    } catch (const Failure& f) {
        fuzz::check(!expected || tags_changed, "a table that keeps the rule is read");
        fuzz::check(f.file().ends_with(std::string(unit_record_tags_file)), "a refused table names the tag file");
        return 0;
    }
    fuzz::check(!tags_changed, "a tag file changed after its manifest is refused");
    fuzz::check(expected.has_value(), "a table that breaks the rule is refused");
    fuzz::check(!layout_written || variant != 0 || record.table_from_layout(), "the layout written is read");
    fuzz::check(table.size() == expected->size(), "a tag a line");
    for (std::size_t n = 0; n < table.size(); ++n) {
        const RecordTag t = table[n];
        const Line& line = (*expected)[n];
        const ParsedTag parsed = ANALYSER_BALISE(line.balise);
        fuzz::check(t.balise == line.balise && t.frequence == line.count, "each tag with its count");
        fuzz::check(t.forme == parsed.forme_balise && t.lemme == parsed.lemme_balise && t.code_x == parsed.code_x,
                    "each tag's parts are those ANALYSER_BALISE finds");
        fuzz::check(t.ponctuation == line.balise.starts_with("<PC "), "a sign is a tag of kind PC");
    }
    return 0;
}
