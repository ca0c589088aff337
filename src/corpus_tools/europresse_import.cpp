#include "corpus_tools/europresse_import.h"

#include <optional>
#include <utility>
#include <vector>

#include "corpus_tools/europresse_export.h"
#include "corpus_tools/europresse_files.h"
#include "corpus_tools/europresse_heading.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"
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
        const std::size_t logged = log_.size();
        ExportCharsets charsets;
        std::string notes;  // the lines of the log about the export as a whole
        // Exports joined in one file (as `cat` joins them) may hold one saved as "Unicode": its bytes are
        // cut out first, named and counted, and the text on either side is read as exports of its own.
        const std::vector<Utf16Stretch> utf16 = utf16_stretches(exported_);
        std::string_view unread;  // why the export's text in a byte set gave no article
        std::size_t at = 0;
        for (const Utf16Stretch& stretch : utf16) {
            const std::string_view before = std::string_view(exported_).substr(at, stretch.begin - at);
            if (!blank_export(before)) unread = import_text(before, charsets);
            refuse_utf16(std::string_view(exported_).substr(stretch.begin, stretch.end - stretch.begin),
                         stretch.big_endian, notes);
            at = stretch.end;
        }
        const std::string_view rest = std::string_view(exported_).substr(at);
        if (utf16.empty() || !blank_export(rest)) {
            const std::string_view why = import_text(rest, charsets);
            if (unread.empty()) unread = why;
        }
        if (charsets.articles() == 0) {
            // An export that gives nothing in a byte set (its text beside a UTF-16 one named already, when
            // it is nothing but blanks) is counted and named in the log.
            if (!unread.empty()) log_unread(unread);
        } else {
            // What the export's articles were read as comes before what their headings gave: an export
            // not in UTF-8 (an editor's "ANSI" save) keeps its letters and is named, and so is what the
            // conversion of a UTF-8 one did not copy as it came (stray bytes among it).
            std::string lines;
            charsets.append_log(lines, export_name_);
            notes.insert(0, lines);
            if (charsets.mixed())
                counts_.charsets.add_mixed(charsets.losses());
            else
                counts_.charsets.add(charsets.charset(), charsets.losses());
        }
        log_.insert(logged, notes);
    }

    // Gives every file of the run its bytes, the log with them; returns the counts of the run.
    EuropresseCounts finish() {
        outputs_.commit(log_);
        counts_.replaced = outputs_.replaced();
        if (counts_.replaced > 0) counts_.backup_folder = outputs_.backup_folder();
        counts_.written = outputs_.written();
        counts_.completed = outputs_.completed_earlier();
        counts_.completed_set = outputs_.completed_set();
        return std::move(counts_);
    }

private:
    // Reads the articles of `bytes`, an export in a byte set (a whole file, or what stands beside an export
    // in UTF-16 in it), adding what they were read as to `charsets`; returns why it gave no article
    // (unread_export), or nothing.
    std::string_view import_text(std::string_view bytes, ExportCharsets& charsets) {
        const std::string_view text = prepared_export(bytes, prepared_);
        // Each article ends at a line that begins with "*/"; what follows the last one is no article.
        DECOUPER_CHAINE(text, "\r\n*/", pieces_);
        if (pieces_.size() == 1) {
            // No separator: no article, and the text read whole says why.
            read_as_windows_1252(text, converted_);
            return unread_export(converted_, 0);
        }
        const std::int64_t before = charsets.articles();
        pieces_reader_.begin_export(pieces_);
        import_articles(charsets);
        return charsets.articles() > before ? std::string_view{} : std::string_view("pb_vide");
    }

    // An export in UTF-16 (`units`, its code units), which no reader of the workbench takes: counted with
    // the articles it holds, and named in the log ("ARCHIVE/1/2.txt", TAB, "pb_utf16 : 3 articles non
    // lus") among the lines `notes` about the export.
    void refuse_utf16(std::string_view units, bool big_endian, std::string& notes) {
        const std::string text = utf16_as_utf8(units, big_endian);
        DECOUPER_CHAINE(prepared_export(text, prepared_), "\r\n*/", pieces_);
        std::int64_t articles = 0;
        if (pieces_.size() > 1) {
            pieces_reader_.begin_export(pieces_);
            for (std::size_t j = 0; j + 1 < pieces_.size(); ++j) {
                pieces_reader_.read(j, article_);
                if (!article_.empty()) ++articles;
            }
        }
        ++counts_.utf16_exports;
        counts_.utf16_articles += articles;
        notes += export_name_;
        notes += "\tpb_utf16 : ";
        append_count(notes, articles, "article non lu", "articles non lus");
        notes += crlf;
    }

    // An export that gives nothing is counted and named in the log: "ARCHIVE/<folder>/<number>.txt", TAB
    // and why.
    void log_unread(std::string_view problem) {
        ++counts_.skipped;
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

    // The articles of the pieces of the export in hand (the last piece is none), what they were read as
    // added to `charsets`.
    void import_articles(ExportCharsets& charsets) {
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
