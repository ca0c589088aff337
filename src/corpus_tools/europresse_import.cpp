#include "corpus_tools/europresse_import.h"

#include <optional>
#include <utility>
#include <vector>

#include "corpus_tools/europresse_export.h"
#include "corpus_tools/europresse_files.h"
#include "corpus_tools/europresse_heading.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr int export_folders = 7;
constexpr int export_files = 100;

// One run of the import: the exports read one after the other, each cut into its articles, which go to
// their article files and to the journal-day files of ARCHIVE_BRUT.
class EuropresseRun {
public:
    EuropresseRun(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& month_names,
                  std::string_view stamp, bool threaded)
        : month_names_(month_names), outputs_(files, corpus, stamp, threaded) {}

    // Imports the export `number` of the folder `folder` (ARCHIVE/<folder>/<number>.txt), when it exists.
    void import_export(const FolderReader& exports, int folder, int number) {
        path_.clear();
        append_whole(path_, number);
        path_ += ".txt";
        if (!exports.read(path_, exported_)) return;
        counts_.export_bytes += exported_.size();
        export_name_ = "ARCHIVE/";
        append_whole(export_name_, folder);
        export_name_ += '/';
        export_name_ += path_;
        const std::string_view text = prepared_export(exported_, prepared_);
        // Each article ends at a line that begins with "*/"; what follows the last one is no article.
        DECOUPER_CHAINE(text, "\r\n*/", pieces_);
        // No separator, or UTF-16 text: no article, and the text read whole says why.
        if (pieces_.size() == 1 || is_utf16_text(exported_)) {
            read_as_windows_1252(text, converted_);
            log_unread(unread_export(exported_, converted_, pieces_.size() - 1));
            return;
        }
        const std::size_t logged = log_.size();
        pieces_reader_.begin_export(pieces_);
        if (const ExportCharsets charsets = import_articles(); charsets.articles() == 0) {
            log_unread("pb_vide");
        } else {
            // What the export's articles were read as comes before what their headings gave: an export
            // not in UTF-8 (an editor's "ANSI" save) keeps its letters and is named, and so is what the
            // conversion of a UTF-8 one did not copy as it came (stray bytes among it).
            std::string lines;
            charsets.append_log(lines, export_name_);
            log_.insert(logged, lines);
            if (charsets.mixed())
                counts_.charsets.add_mixed(charsets.losses());
            else
                counts_.charsets.add(charsets.charset(), charsets.losses());
        }
    }

    // Gives every file of the run its bytes, the log with them; returns the counts of the run.
    EuropresseCounts finish() {
        outputs_.commit(log_);
        counts_.replaced = outputs_.replaced();
        if (counts_.replaced > 0) counts_.backup_folder = outputs_.backup_folder();
        counts_.written = outputs_.written();
        counts_.completed = outputs_.completed_earlier();
        return std::move(counts_);
    }

private:
    // An export that gives nothing is counted and named in the log: "ARCHIVE/<folder>/<number>.txt", TAB
    // and why.
    void log_unread(std::string_view problem) {
        ++counts_.skipped;
        if (problem == "pb_utf16") ++counts_.skipped_utf16;
        log_ += export_name_;
        log_ += '\t';
        log_ += problem;
        log_ += crlf;
    }

    // A line of the log about an article: its number, TAB and `problem`.
    void log_article(std::int64_t number, std::string_view problem) {
        append_whole(log_, number);
        log_ += '\t';
        log_ += problem;
        log_ += "\r\n";
    }

    // The articles of the pieces of the export in hand (the last piece is none); returns what they were
    // read as.
    ExportCharsets import_articles() {
        ExportCharsets charsets;
        for (std::size_t j = 0; j + 1 < pieces_.size(); ++j) {
            const ArticleRead read = pieces_reader_.read(j, article_);
            // Two separator lines in a row, or a separator and a notice with nothing after them, hold
            // no article.
            if (article_.empty()) continue;
            const std::int64_t number = ++counts_.articles;
            charsets.add(number, read);
            path_.clear();
            append_whole(path_, number);
            path_ += ".txt";
            outputs_.article(path_, article_);
            file_article(number);
        }
        return charsets;
    }

    // The article in hand, numbered `number`, filed under its journal and day.
    void file_article(std::int64_t number) {
        // The article as its file reads back, line by line.
        split_lines(article_, article_lines_);
        const auto line = [&](std::size_t i) {
            return i < article_lines_.size() ? article_lines_[i] : std::string_view{};
        };
        const ArticleHeading heading = read_article_heading(line(0), line(1), journal_, month_names_);
        if (heading.no_journal_line) {
            // Its rubric is no journal: the article keeps its file, named in the log, and goes to no raw
            // text.
            ++counts_.without_journal;
            log_article(number, "pb_sans_journal");
            return;
        }
        journal_ = heading.journal;
        if (heading.journal_problem) log_article(number, "pb_ligne");
        if (heading.date_problem) {
            ++counts_.date_problems;
            log_article(number, "pb_date");
        }
        raw_text_.clear();
        begin_text_header(raw_text_);
        add_header_attribute(raw_text_, "JOURNAL", heading.journal);
        add_header_attribute(raw_text_, "DATE", heading.date);
        end_text_header(raw_text_);
        raw_text_ += crlf;
        for (std::size_t i = 2; i < article_lines_.size(); ++i) {
            raw_text_ += article_lines_[i];
            raw_text_ += crlf;
        }
        outputs_.journal_day(journal_day_file_name(heading.journal, heading.date), raw_text_);
    }

    const std::vector<std::string>& month_names_;
    EuropresseCounts counts_;
    std::string log_;
    std::string journal_;  // carried from one article to the next
    std::string export_name_;  // of the export in hand: "ARCHIVE/<folder>/<number>.txt"
    std::string exported_, prepared_, converted_, article_, raw_text_, path_;
    StringSplit pieces_;
    ArticlePieceReader pieces_reader_;
    std::vector<std::string_view> article_lines_;
    // Last: its writing thread ends before what it writes is dropped.
    EuropresseFiles outputs_;
};

}  // namespace

EuropresseCounts import_europresse(const FileSystem& files, std::string_view corpus,
                                     const std::vector<std::string>& month_names,
                                     std::string_view texte_horodatage, unsigned threads) {
    const std::string corpus_folder(corpus);
    EuropresseRun run(files, corpus, month_names, texte_horodatage, threads > 1);
    std::string folder_path;
    for (int folder = 1; folder <= export_folders; ++folder) {
        // Each export folder is resolved once, its files then read by name.
        folder_path = corpus_folder + "/ARCHIVE/";
        append_whole(folder_path, folder);
        const std::optional<FolderReader> exports = files.folder_reader(folder_path);
        if (!exports) continue;
        for (int number = 1; number <= export_files; ++number) run.import_export(*exports, folder, number);
    }
    return run.finish();
}

}  // namespace vd
