// The HTML-page import ("petit comtois"): the input is the metadata table METAS/PC01.txt, then, after
// a NUL byte, the page of image 1 and, after a second one, the page of image 2, imported into a corpus
// folder in a scratch folder. The table is rewritten with CR LF line ends (a second pass changes nothing
// in a table of LF or CR LF lines); every row gives its list line, a raw text opened by a header of one
// attribute a field (at most seven) and made of CR LF lines without an empty one, and a head file. Run
// again with the two pages swapped, every raw text that changes is kept first, with its earlier bytes.

#include <algorithm>

#include "corpus_tools/metadata_tables_import.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/text_header.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Whether every CR of `text` is followed by a LF and every LF follows a CR, with no empty line.
bool crlf_lines_without_empty_one(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) return false;
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) return false;
        if (text[at] == '\n' && at + 2 < text.size() && text[at + 1] == '\r') return false;
    }
    return true;
}

// Whether every CR of `text` is followed by a LF.
bool lone_crs_absent(std::string_view text) {
    for (std::size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1))
        if (at + 1 == text.size() || text[at + 1] != '\n') return false;
    return true;
}

}  // namespace

VD_FUZZ_ENTRY(metadata_tables_import) {
    static fuzz::ScratchFolder scratch("metadata_tables");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    std::string_view parts[3];
    for (std::string_view& part : parts) {
        const std::size_t nul = input.find('\0');
        part = input.substr(0, nul);
        input = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
    }
    const std::string table = with_crlf_line_ends(parts[0]);
    // A table whose lines end with LF or CR LF is rewritten once; one made with lone CRs (which also end
    // its lines) keeps them, and a second pass may take one more CR off its very end.
    if (lone_crs_absent(parts[0]))
        fuzz::check(with_crlf_line_ends(table) == table, "a table with CR LF line ends stays as it is");
    std::vector<std::string_view> rows;
    split_lines(table, rows);
    // Each row writes two files: a few dozen rows say all there is to say.
    if (rows.size() > 40) return 0;

    const std::string corpus = (scratch.path() / "corpus").string();
    fs::remove_all(corpus);
    fs::create_directories(corpus + "/METAS");
    fs::create_directories(corpus + "/ARCHIVE/PC01");
    files.write_file(corpus + "/METAS/PC01.txt", parts[0]);
    files.write_file(corpus + "/ARCHIVE/PC01/PC01_1.htm", parts[1]);
    files.write_file(corpus + "/ARCHIVE/PC01/PC01_2.htm", parts[2]);
    import_metadata_tables(files, corpus, {"PC01"}, "20240101_120000");

    fuzz::check(files.read_file(corpus + "/METAS/PC01.txt") == table, "the table is rewritten with CR LF line ends");
    const std::vector<std::string> list = files.read_lines(corpus + "/REPERTOIRE_NEW.txt");
    fuzz::check(list.size() == rows.size(), "one list line a row");
    StringSplit fields;
    std::vector<HeaderAttribute> attributes;
    std::vector<std::string_view> lines;
    for (std::size_t k = 1; k <= rows.size(); ++k) {
        const std::string name = "PC01_" + std::to_string(k);
        fuzz::check(list[k - 1] == name, "the list names the rows in order");
        const std::string raw = files.read_file(corpus + "/ARCHIVE_BRUT/" + name + ".txt");
        fuzz::check(raw.ends_with("\r\n") && crlf_lines_without_empty_one(raw), "a raw text is made of CR LF lines");
        split_lines(raw, lines);
        fuzz::check(lines[0].starts_with("<VRDN_ATTR") && lines[0].ends_with(">"), "a raw text opens with its header");
        for (std::size_t i = 1; i < lines.size(); ++i) fuzz::check(!is_text_header(lines[i]), "one header a raw text");
        read_header_attributes(lines[0], attributes);
        DECOUPER_CHAINE(rows[k - 1], ";", fields);
        fuzz::check(attributes.size() == std::min<std::size_t>(fields.size(), 7), "one attribute a field, at most seven");
        fuzz::check(files.file_exists(corpus + "/HEADERS/" + name + ".txt"), "a head file a row");
    }
    for (const std::string& missing : files.read_lines(corpus + "/FICHIERS_ABSENTS.txt"))
        fuzz::check(missing.ends_with(".htm"), "a missing page is named by its path");

    // Run again with the two pages swapped: every raw text that changes keeps its earlier bytes in the
    // backup the report names, and no other is kept.
    std::vector<std::string> earlier;
    for (std::size_t k = 1; k <= rows.size(); ++k)
        earlier.push_back(files.read_file(corpus + "/ARCHIVE_BRUT/PC01_" + std::to_string(k) + ".txt"));
    files.write_file(corpus + "/ARCHIVE/PC01/PC01_1.htm", parts[2]);
    files.write_file(corpus + "/ARCHIVE/PC01/PC01_2.htm", parts[1]);
    const MetadataTablesReport again = import_metadata_tables(files, corpus, {"PC01"}, "20240101_120001");
    std::int64_t changed = 0;
    for (std::size_t k = 1; k <= rows.size(); ++k) {
        const std::string name = "PC01_" + std::to_string(k) + ".txt";
        const bool kept = !again.backup_folder.empty() && files.file_exists(again.backup_folder + "/" + name);
        if (files.read_file(corpus + "/ARCHIVE_BRUT/" + name) == earlier[k - 1]) {
            fuzz::check(!kept, "a raw text that does not change is not kept");
            continue;
        }
        ++changed;
        fuzz::check(kept && files.read_file(again.backup_folder + "/" + name) == earlier[k - 1],
                    "a raw text replaced keeps its earlier bytes");
    }
    fuzz::check(again.replaced == changed, "the raw texts replaced are counted");
    return 0;
}
