#include "corpus_tools/metadata_tables_import.h"

#include <algorithm>
#include <iterator>

#include "corpus_tools/earlier_files_kept.h"
#include "corpus_tools/html_page.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/file_holds.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/shown_path.h"
#include "toolkit/string_split.h"
#include "toolkit/text_set_rewrite.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";

constexpr std::string_view field_names[] = {"DATE", "PAGE", "N°IMAGE"_w, "TAILLE_P", "POSITION", "RUBRIQUE", "SIGNATURE"};

}  // namespace

std::string with_crlf_line_ends(std::string_view table) {
    StringSplit pieces;
    DECOUPER_CHAINE(table, "\n", pieces);
    std::string out;
    out.reserve(table.size() + pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string_view piece = pieces[i];
        if (piece.ends_with('\r')) piece.remove_suffix(1);
        if (i > 0) out += crlf;
        out += piece;
    }
    return out;
}

std::string article_header(const std::vector<std::string_view>& fields) {
    std::string header;
    begin_text_header(header);
    const std::size_t labelled = std::min(fields.size(), std::size(field_names));
    for (std::size_t c = 0; c < labelled; ++c)
        add_header_attribute(header, field_names[c], fields[c], ValueBlanks::joined);
    end_text_header(header);
    return header;
}

namespace {

// Stages every file of the import of the tables `names` into `set`, the raw texts that held other bytes
// kept first by `kept`; counts them in `report`.
void stage_tables(const FileSystem& files, const std::string& corpus_folder, const std::vector<std::string>& names,
                  FileSetCommit& set, EarlierCopies& kept, MetadataTablesReport& report) {
    // `name`: the file's path from the corpus folder, as the box names it.
    const auto put = [&](std::string name, std::string_view bytes) {
        if (!set.stage_changed(corpus_folder + "/" + name, bytes)) {
            ++report.unchanged;
            return;
        }
        ++report.written;
        report.written_files.push_back(std::move(name));
    };

    std::string list;     // REPERTOIRE_NEW.txt
    std::string missing;  // FICHIERS_ABSENTS.txt
    // The head of the last page converted in the run: a row none of whose pages is found keeps it.
    std::string head;
    std::vector<std::string_view> lines;
    std::vector<std::string_view> fields;
    StringSplit cells, images;
    std::string article, raw_text, head_file, row_name;
    std::vector<std::string> rules;

    for (const std::string& name : names) {
        const std::string table_path = corpus_folder + "/METAS/" + name + ".txt";
        const std::string original = files.read_file(table_path);
        // Mending the line ends of UTF-16 bytes would garble them on disk: the table is refused first.
        if (is_utf16_text(original)) throw Failure(std::string(utf16_refusal), table_path);
        const std::string relined = with_crlf_line_ends(original);
        // Only its line ends are mended on disk, with the rest of the import: the table keeps the set the
        // user saved it in, and a failure part way leaves it as the user left it.
        if (relined != original) {
            set.stage(table_path, relined);
            ++report.written;
            report.written_files.push_back("METAS/" + name + ".txt");
        }
        std::string table;
        ConversionLosses table_losses;
        report.charsets.add(read_as_windows_1252(relined, table, &table_losses), table_losses);
        const std::string page_folder = corpus_folder + "/ARCHIVE/" + name.substr(0, 4) + "/";

        split_lines(table, lines);
        for (std::size_t k = 1; k <= lines.size(); ++k) {
            DECOUPER_CHAINE(lines[k - 1], ";", cells);
            fields.assign(cells.begin(), cells.end());
            for (std::string_view& field : fields)
                if (field == "NON") field = "NR";
            row_name = name;
            row_name += '_';
            append_whole(row_name, static_cast<long long>(k));
            list += row_name;
            list += crlf;

            article.clear();
            rules.clear();
            DECOUPER_SANS_VIDES(fields.size() > 2 ? fields[2] : std::string_view{}, "/", images);
            for (const std::string_view image : images) {
                const std::string page_path = page_folder + as_file_name(name + "_" + std::string(image) + ".htm");
                if (!files.file_exists(page_path)) {
                    missing += page_path;
                    missing += crlf;
                    continue;
                }
                HtmlPage page = convert_html_page(read_user_text(files, page_path, &report.charsets));
                if (page.paragraph_count == 0) report.pages_without_paragraphs.push_back(page_path);
                article += page.text;
                for (std::string& rule : page.rules) rules.push_back(std::move(rule));
                head = std::move(page.head);
            }

            // The header, then one paragraph a line, each line ended by CR LF: a page's text opens each
            // of its paragraphs with a line end, and the last one gets its own.
            raw_text = article_header(fields);
            if (!article.empty() && !article.starts_with(crlf)) raw_text += crlf;
            raw_text += article;
            raw_text += crlf;
            // A raw text run again over a changed page (or edited since) keeps what it held.
            const std::string raw_path = corpus_folder + "/ARCHIVE_BRUT/" + row_name + ".txt";
            if (files.file_exists(raw_path) && !file_holds(files, raw_path, raw_text))
                kept.keep(row_name + ".txt", files.read_file(raw_path));
            put("ARCHIVE_BRUT/" + row_name + ".txt", raw_text);
            head_file = head;
            for (std::size_t f = 0; f < rules.size(); ++f) {
                head_file += ".font";
                append_whole(head_file, static_cast<long long>(f));
                head_file += ' ';
                head_file += rules[f];
                head_file += crlf;
            }
            head_file += "</style>\r\n</head>\r\n";
            put("HEADERS/" + row_name + ".txt", head_file);
        }
    }
    put("REPERTOIRE_NEW.txt", list);
    put("FICHIERS_ABSENTS.txt", missing);
}

}  // namespace

MetadataTablesReport import_metadata_tables(const FileSystem& files, std::string_view corpus,
                                              const std::vector<std::string>& names, std::string_view stamp) {
    MetadataTablesReport report;
    require_list_names(names, corpus);
    const std::string corpus_folder(corpus);
    require_listed_texts(files, corpus_folder + "/METAS", names);
    // Every file of the import is given its bytes as one set, its folders with it: a full disk or a
    // failure part way leaves the corpus as it was, and a file that holds its new bytes already (the
    // same tables imported again) is not rewritten. A raw text that held other bytes (a page changed, or
    // the text edited since) is kept first, as a file of the same set.
    FileSetCommit set(files, corpus_folder);
    EarlierCopies kept(set, corpus_folder + "/ARCHIVE_BRUT/" + std::string(metadata_tables_backups), std::string(stamp));
    try {
        stage_tables(files, corpus_folder, names, set, kept, report);
        set.commit();
    } catch (const Failure& failure) {
        // Stopped before the set was decided (a full disk while its files were written aside), the
        // import wrote nothing, which the box says, unless it completed a killed run's set first.
        if (set.completed_earlier() > 0) throw;
        throw rewrite_failure(failure, set);
    }
    report.replaced = kept.kept();
    report.backup_folder = kept.folder();
    return report;
}

std::string metadata_tables_end_message(const FileSystem& files, std::string_view corpus,
                                        const MetadataTablesReport& report) {
    std::string message;
    if (report.written_files.empty()) return message;
    message += "\r\n";
    // The files written, by folder in the order the run met them: a folder's named one by one when they
    // are two at most, by their folder otherwise.
    std::vector<std::pair<std::string, std::vector<std::string>>> folders;
    for (const std::string& name : report.written_files) {
        const std::size_t slash = name.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
        auto group = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; });
        if (group == folders.end()) group = folders.insert(folders.end(), {folder, {}});
        group->second.push_back(name);
    }
    std::vector<std::string> shown;
    for (const auto& [folder, names] : folders) {
        if (!folder.empty() && names.size() > 2)
            shown.push_back(folder);
        else
            shown.insert(shown.end(), names.begin(), names.end());
    }
    message += written_in_folder(files, corpus, shown);
    if (report.replaced > 0) message += raw_texts_replaced(files, report.replaced, report.backup_folder);
    return message;
}

std::string raw_texts_replaced(const FileSystem& files, std::int64_t replaced, std::string_view folder) {
    return replaced_files_line(files, replaced, "texte brut", "textes bruts", folder);
}

std::string pages_without_paragraphs_remark(const FileSystem& files, const MetadataTablesReport& report) {
    std::string message;
    const std::vector<std::string>& pages = report.pages_without_paragraphs;
    if (pages.empty()) return message;
    message += "\r\n";
    append_whole(message, static_cast<long long>(pages.size()));
    if (pages.size() == 1)
        message += " page ne contient aucun paragraphe « <div class=paragraph » : son texte est écrit en un seul paragraphe ("_w;
    else
        message += " pages ne contiennent aucun paragraphe « <div class=paragraph » : leur texte est écrit en un seul "_w
                   "paragraphe (la première : "_w;
    message += shown_path(files, pages.front());
    message += ")";
    return message;
}

}  // namespace vd
