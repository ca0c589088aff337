/*
 * A source file marked with separator lines becomes a one-text corpus. The source and the optional
 * table are read first, the new raw text is built whole in memory, and only then are it and its
 * list written together. The count of separator lines links the steps: it numbers the headers,
 * picks the table row of each part and, when it is 0, stops the import before any write.
 */
#include "corpus_tools/separator_import.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/failure.h"
#include "corpus_tools/earlier_files_kept.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/user_text.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

namespace {

// Rows may be shorter than the column count, so a cell past the end reads as empty. The view
// points into the row, which must outlive it.
std::string_view cell(const std::vector<std::string>& row, std::size_t column) {
    return column < row.size() ? std::string_view(row[column]) : std::string_view{};
}

}  // namespace

PartTable read_part_table(std::string_view text) {
    PartTable table;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    StringSplit cells;
    for (const std::string_view line : lines) {
        DECOUPER_CHAINE(line, "\t", cells);
        // The cells are copied into strings of their own, so the table can outlive the text it was
        // read from.
        table.rows.emplace_back(cells.begin(), cells.end());
        table.columns = cells.size();
    }
    return table;
}

std::string cut_into_parts(std::string_view source, std::string_view separator, const PartTable* table,
                           long long& parts) {
    // The row look-up returns a reference, so a missing row needs an object that outlives the
    // call.
    static const std::vector<std::string> no_row;
    std::vector<std::string_view> lines;
    split_lines(source, lines);
    std::string out;
    out.reserve(source.size() + source.size() / 8);
    parts = 0;
    std::string number, decoded;
    for (const std::string_view line : lines) {
        // The whole line gives way to the header; whatever follows the separator on it is not
        // copied.
        if (line.starts_with(separator)) {
            ++parts;
            number.clear();
            append_whole(number, parts);
            begin_text_header(out);
            add_header_attribute(out, "N°"_w, number);
            if (table) {
                const auto row_of = [&](std::size_t r) -> const std::vector<std::string>& {
                    return r < table->rows.size() ? table->rows[r] : no_row;
                };
                const std::vector<std::string>& names = row_of(0);
                // Row 0 holds the names, so part 1 reads row 1. With three rows, part 3 finds none
                // and carries the same attribute names with empty values.
                const std::vector<std::string>& values = row_of(static_cast<std::size_t>(parts));
                for (std::size_t c = 0; c < table->columns; ++c)
                    add_header_attribute(out, cell(names, c), cell(values, c), ValueBlanks::joined);
            }
            end_text_header(out);
        } else if (line.find('&') != std::string_view::npos) {
            // A soft hyphen written as a reference (a text taken from a web page) is the one a UTF-8 file
            // holds, as every import reads it: inside a word it leaves nothing.
            decoded.assign(line);
            take_soft_hyphen_references(decoded);
            out += decoded;
        } else {
            out += line;
        }
        out += "\r\n";
    }
    return out;
}

void import_separator_file(const FileSystem& files, std::string_view source_path, std::string_view separator,
                                  std::string_view texte_horodatage, const std::function<void()>& on_copy_start,
                                  SeparatorImport& result) {
    result = {};
    const std::string corpus(folder_of(source_path));
    const std::string source = read_user_text(files, source_path, &result.charsets);
    const std::string table_path = corpus + "/TABLEAU.txt";
    PartTable table;
    const bool has_table = files.file_exists(table_path);
    if (has_table) table = read_part_table(read_user_text(files, table_path, &result.charsets));
    // This runs before the separators are looked for, so the caller is told of a copy even when
    // none is found and nothing gets written.
    on_copy_start();
    long long parts = 0;
    const std::string raw = cut_into_parts(source, separator, has_table ? &table : nullptr, parts);
    if (parts == 0) return;
    // Set before the writing, so that after a Failure the caller can still tell that the source
    // had separator lines.
    result.separator_found = true;

    // The list last: it is what the next command opens. An import done twice changes nothing the first
    // one wrote.
    EarlierFilesKept kept;
    try {
        write_keeping_earlier(files, corpus, {{"ARCHIVE_BRUT/1.txt", raw}, {"REPERTOIRE.txt", "1"}}, "AVANT_SEPARATEURS",
                              texte_horodatage, kept);
    } catch (const Failure&) {
        // The backup folder must be handed over before the rethrow, since `kept` is gone once the
        // exception leaves this function.
        result.backup_folder = std::move(kept.backup_folder);
        throw;
    }
    result.unchanged = kept.unchanged;
    result.backup_folder = std::move(kept.backup_folder);
}

}  // namespace vd
