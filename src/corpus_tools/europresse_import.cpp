#include "corpus_tools/europresse_import.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "corpus_tools/metadata_tables_import.h"
#include "platform/background_queue.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/list_choice.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/user_text.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr int export_folders = 7;
constexpr int export_files = 100;

// The text of an article piece that its article file keeps: every piece but the first loses what
// stands up to the end of the notice "conventions." and three characters more (its first 14 characters
// when it holds no notice); then of the non-empty lines the first is dropped, and so is every line
// made of one line feed, one carriage return or one TAB.
void write_article_text(std::string_view piece, bool first_of_file, StringSplit& lines, std::string& out) {
    out.clear();
    if (!first_of_file) {
        const std::size_t notice = piece.find("conventions.");
        const std::size_t drop = (notice == std::string_view::npos ? 0 : notice + 1) + 14;
        piece = drop < piece.size() ? piece.substr(drop) : std::string_view{};
    }
    DECOUPER_SANS_VIDES(piece, crlf, lines);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line == "\n" || line == "\r" || line == "\t") continue;
        out.append(line);
        out.append(crlf);
    }
}

// Writes done in order on a thread of their own while the reading thread cuts out the next articles:
// each a file made or appended to, a few system calls whose waits then overlap the work on the text.
// They are handed over a batch at a time, a hand-over costing the two threads more than a small file,
// and at most eight batches wait. Without the thread (`threaded` false) each write is done at once. A
// failed write drops the writes after it and is thrown by the next write handed over or by finish().
BackgroundQueue::Options write_queue(bool threaded) {
    constexpr std::size_t batch = 32;
    return {.threads = threaded ? 1U : 0U, .limit = 8 * batch, .batch = batch};
}

// The journal-day files of ARCHIVE_BRUT: the first article a run writes into one starts it anew (after
// a copy of what an earlier run left there); the next ones are appended.
class JournalDayFiles {
public:
    JournalDayFiles(const FileSystem& files, std::string_view corpus, std::string_view stamp, bool threaded)
        : files_(files), folder_(std::string(corpus) + "/ARCHIVE_BRUT/"),
          // A run of the same second kept its files there: this one keeps its own beside them.
          backup_folder_(unused_folder(files, folder_ + "AVANT_EUROPRESSE/" + std::string(stamp)) + "/"),
          raw_(files.folder_files(folder_)),
          writes_(write_queue(threaded)) {
        // Names compare without regard to case, as the disk finds them.
        for (const FolderEntry& entry : files_.list(folder_))
            if (!entry.is_folder) earlier_.insert(folded_name(entry.name));
    }

    // `name`: the file name; `text`: the header line, CR LF and the body.
    void add(const std::string& name, std::string_view text) {
        std::string key = folded_name(name);
        if (!started_.insert(key).second) {
            std::string bytes(crlf);
            bytes.append(text);
            writes_.post([this, name, bytes = std::move(bytes)] { raw_.append(name, bytes); });
        } else if (earlier_.contains(key)) {
            writes_.post([this, name, bytes = std::string(text)] {
                files_.create_folder(backup_folder_);
                files_.copy_file(folder_ + name, backup_folder_ + name);
                raw_.write(name, bytes);
            });
            ++replaced_;
        } else {
            // A new file: nothing of an earlier run to keep whole, and the next articles are appended.
            writes_.post([this, name, bytes = std::string(text)] { raw_.append(name, bytes); });
        }
    }

    // Returns once every file is written.
    void finish() { writes_.finish(); }

    std::int64_t replaced() const { return replaced_; }
    // The backup folder, without its final "/".
    std::string_view backup_folder() const { return std::string_view(backup_folder_).substr(0, backup_folder_.size() - 1); }

private:

    const FileSystem& files_;
    std::string folder_;
    std::string backup_folder_;
    std::unordered_set<std::string> earlier_;  // the files ARCHIVE_BRUT held before the run
    std::unordered_set<std::string> started_;  // those this run has started
    // Only this import writes into ARCHIVE_BRUT while it runs: its files are reached without a look-up
    // of the folder for each article.
    FolderFiles raw_;
    std::int64_t replaced_ = 0;
    // Last: it ends before what its writes use; the writes not begun when a run fails are dropped.
    BackgroundQueue writes_;
};

// The article files. A run that finds no ARTICLES folder builds it aside, in CORPUS/.ARTICLES.partiel,
// and gives it its name once every article is written: each file is then written once, and a run
// stopped half way leaves no ARTICLES folder. Otherwise each article file replaces its namesake
// through a temporary file.
class ArticleFiles {
public:
    ArticleFiles(const FileSystem& files, const std::string& corpus, bool threaded)
        : files_(files), folder_(corpus + "/ARTICLES"), partial_(corpus + "/.ARTICLES.partiel"),
          writes_(write_queue(threaded)) {
        if (files.folder_exists(folder_)) {
            existing_.emplace(files.folder_files(folder_));
        } else {
            files.remove_folder(partial_);  // left by a run that was stopped
            files.create_folder(partial_);
            aside_.emplace(files.folder_writer(partial_));
        }
    }
    ArticleFiles(const ArticleFiles&) = delete;
    ArticleFiles& operator=(const ArticleFiles&) = delete;
    ~ArticleFiles() {
        writes_.drop();
        if (!aside_ || placed_) return;
        try {
            files_.remove_folder(partial_);
        } catch (const Failure&) {
            // The failure that stopped the run is the one to report; a later run removes the folder.
        }
    }

    void write(std::string_view name, std::string_view bytes) {
        writes_.post([this, name = std::string(name), bytes = std::string(bytes)] {
            if (aside_)
                aside_->write(name, bytes);
            else
                existing_->write(name, bytes);
        });
    }

    // Gives a folder built aside its name, once every file is written.
    void place() {
        writes_.finish();
        if (!aside_) return;
        files_.rename_folder(partial_, folder_);
        placed_ = true;
    }

private:
    const FileSystem& files_;
    std::string folder_;
    std::string partial_;
    std::optional<FolderWriter> aside_;
    std::optional<FolderFiles> existing_;
    bool placed_ = false;
    BackgroundQueue writes_;  // last: it ends before what its writes use
};

// `s` less its leading and trailing blanks, tabs and no-break spaces: a no-break space at the end of a
// journal line is a blank to the eye, and would make a second journal of the same name.
std::string_view trim_blanks_and_no_breaks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\xA0'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The date value of a date line, and whether it was read whole (see ArticleHeading).
struct DateValue {
    std::string date;
    bool problem = false;
    bool plain = false;  // read whole, with a day and a year in digits: a line that can only be a date line
};

DateValue read_date_line(std::string_view date_line, const std::vector<std::string>& month_names) {
    DateValue value;
    StringSplit pieces;
    DECOUPER_CHAINE(date_line, ",", pieces);
    StringSplit words;
    DECOUPER_SANS_VIDES(pieces[1], " ", words);
    value.problem = pieces.size() < 2 || words.size() < 4;
    value.date = words[3];
    if (words.size() >= 3) {
        const std::size_t months = std::min<std::size_t>(month_names.size(), 12);
        std::size_t month = 0;
        for (std::size_t m = 1; m <= months && month == 0; ++m)
            if (month_names[m - 1] == words[2]) month = m;
        if (month == 0) {
            value.problem = true;
        } else {
            value.date += month < 10 ? "_0" : "_";
            append_whole(value.date, static_cast<long long>(month));
        }
    }
    const auto digits = [](std::string_view word) { return !word.empty() && std::all_of(word.begin(), word.end(), is_digit); };
    if (words.size() >= 2) {
        // The first of the month is written "1er": its date is the day 01.
        std::string_view day = words[1];
        if (day.size() > 2 && day.ends_with("er") && digits(day.substr(0, day.size() - 2))) day.remove_suffix(2);
        value.date += day.size() == 2 ? "_" : "_0";
        value.date += day;
        value.plain = !value.problem && digits(day) && digits(words[3]);
    }
    return value;
}

}  // namespace

ArticleHeading read_article_heading(std::string_view journal_line, std::string_view date_line,
                                    std::string_view previous_journal,
                                    const std::vector<std::string>& month_names) {
    ArticleHeading heading;
    // The export puts the journal line above the date line: a first line that reads whole as a date line
    // is that date line, the journal line left out, whatever the line under it (a title that holds a
    // date after a comma included). Its rubric, before the ",", would be taken for the journal.
    if (read_date_line(journal_line, month_names).plain) {
        heading.no_journal_line = true;
        heading.journal = previous_journal;
        return heading;
    }
    DateValue date = read_date_line(date_line, month_names);
    heading.date = std::move(date.date);
    heading.date_problem = date.problem;

    // A blank or a no-break space left at the end of the line would make a second journal of the same
    // name ("Le_Monde_").
    const std::string_view journal = trim_blanks_and_no_breaks(journal_line.substr(0, journal_line.find(',')));
    if (journal.empty()) {
        heading.journal_problem = true;
        heading.journal = previous_journal;
    } else {
        // The journal names the raw-text file too: it is written as the file name writes it ("/" and
        // ":" as "_"), and what the header could not hold goes from both.
        heading.journal = as_file_name(journal);
        for (char& c : heading.journal)
            if (c == ' ' || c == '\xA0') c = '_';
        clean_header_value(heading.journal);
    }
    return heading;
}

namespace {

// The longest beginning of `text` of at most `budget` bytes once in UTF-8.
std::string_view utf8_prefix(std::string_view text, std::size_t budget) {
    std::size_t used = 0, end = 0;
    for (; end < text.size(); ++end) {
        const std::size_t size = utf8_size(text.substr(end, 1));
        if (used + size > budget) break;
        used += size;
    }
    return text.substr(0, end);
}

// Whether a line feed of `text` ends a line without a carriage return before it.
bool has_lone_line_feed(std::string_view text) {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r') return true;
    return false;
}

// Why an export file gives no article, as the log says it; empty when it is read.
std::string_view unread_export(std::string_view exported, std::string_view converted, std::size_t articles) {
    if (is_utf16_text(exported)) return "pb_utf16";
    if (converted.find_first_not_of(" \t\r\n") == std::string_view::npos) return "pb_vide";
    if (converted.find('\n') == std::string_view::npos && converted.find('\r') != std::string_view::npos)
        return "pb_fins_de_ligne_CR";
    return articles == 0 ? "pb_separateur" : "";
}

}  // namespace

std::string journal_day_file_name(std::string_view journal, std::string_view date) {
    // The name less ".txt" is a text's name, to which later commands add their own suffixes.
    constexpr std::size_t longest = longest_text_name + 4;
    // What a date of the usual shape adds: "_yyyy_mm_dd.txt".
    constexpr std::size_t usual_tail = 15;
    // FNV-1a, of the name folded as the disk compares names: a mark that stays the same from one build
    // and one machine to the next, whatever the letter case.
    const auto mark_of = [](std::string_view name) {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : folded_name(name)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        std::string mark = "~";
        for (int shift = 60; shift >= 0; shift -= 4) mark += "0123456789abcdef"[(hash >> shift) & 0xF];
        return mark;
    };
    constexpr std::size_t mark_size = 17;

    // A journal too long is cut by itself, its mark drawn from the journal alone: every day of one
    // journal gives the same journal part, which "Structure" and its synopsis take for one source.
    std::string head = as_file_name(journal);
    if (utf8_size(head) + usual_tail > longest) {
        std::string cut(utf8_prefix(head, longest - mark_size - usual_tail));
        cut += mark_of(head);
        head = std::move(cut);
    }
    std::string name = head + as_file_name("_" + std::string(date) + ".txt");
    if (utf8_size(name) <= longest) return name;
    // A date part too long by itself: the whole name is cut so.
    std::string whole = name.substr(0, name.size() - 4);
    std::string shortened(utf8_prefix(whole, longest - mark_size - 4));
    shortened += mark_of(whole);
    shortened += ".txt";
    return shortened;
}

namespace {

// One run of the import: the exports read one after the other, each cut into its articles, which go to
// their article files and to the journal-day files of ARCHIVE_BRUT.
class EuropresseRun {
public:
    EuropresseRun(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& month_names,
                  std::string_view stamp, bool threaded)
        : month_names_(month_names), raw_texts_(files, corpus, stamp, threaded),
          article_files_(files, std::string(corpus), threaded) {}

    // Imports the export `number` of the folder `folder` (ARCHIVE/<folder>/<number>.txt), when it exists.
    void import_export(const FolderReader& exports, int folder, int number) {
        path_.clear();
        append_whole(path_, number);
        path_ += ".txt";
        if (!exports.read(path_, exported_)) return;
        counts_.export_bytes += exported_.size();
        folder_ = folder;
        number_ = number;
        ConversionLosses losses;
        const SourceCharset charset = read_as_windows_1252(exported_, converted_, &losses);
        const std::string_view text = with_line_ends_read(converted_);

        // Each article ends at a line that begins with "*/"; what follows the last one is no article.
        DECOUPER_CHAINE(text, "\r\n*/", pieces_);
        if (const std::string_view problem = unread_export(exported_, text, pieces_.size() - 1); !problem.empty()) {
            log_unread(problem);
            return;
        }
        // An export not in UTF-8 (an editor's "ANSI" save) keeps its letters; it is counted and named, and
        // so is what the conversion of a UTF-8 export did not copy as it came (stray bytes among it). Both
        // are taken back if the export gives no article after all: it is then only skipped.
        const std::size_t logged = log_.size();
        const CharsetTally charsets_before = counts_.charsets;
        if (charset == SourceCharset::windows_1252) log_export("lu en Windows-1252");
        if (const std::string lost = losses_text(losses); !lost.empty()) log_export(lost);
        counts_.charsets.add(charset, losses);
        if (import_articles() == 0) {
            log_.resize(logged);
            counts_.charsets = charsets_before;
            log_unread("pb_vide");
        }
    }

    // Writes what is left to write; returns the counts of the run and the log's text.
    EuropresseCounts finish() {
        raw_texts_.finish();
        article_files_.place();
        counts_.replaced = raw_texts_.replaced();
        if (counts_.replaced > 0) counts_.backup_folder = raw_texts_.backup_folder();
        return std::move(counts_);
    }

    std::string_view log() const { return log_; }

private:
    // An export saved with LF line ends, as most systems save text, is read as the CR LF one, and so is
    // one whose lines end both ways (an LF export edited on another system): every line feed ends a line.
    std::string_view with_line_ends_read(std::string_view text) {
        if (!has_lone_line_feed(text)) return text;
        relined_ = with_crlf_line_ends(text);
        return relined_;
    }

    // A line of the log about the export in hand: "ARCHIVE/<folder>/<number>.txt", TAB and `what`.
    void log_export(std::string_view what) {
        log_ += "ARCHIVE/";
        append_whole(log_, folder_);
        log_ += '/';
        append_whole(log_, number_);
        log_ += ".txt\t";
        log_ += what;
        log_ += "\r\n";
    }

    // An export that gives nothing is counted and named in the log.
    void log_unread(std::string_view problem) {
        ++counts_.skipped;
        if (problem == "pb_utf16") ++counts_.skipped_utf16;
        log_export(problem);
    }

    // A line of the log about an article: its number, TAB and `problem`.
    void log_article(std::int64_t number, std::string_view problem) {
        append_whole(log_, number);
        log_ += '\t';
        log_ += problem;
        log_ += "\r\n";
    }

    // The articles of the pieces of the export in hand (the last piece is none); returns how many.
    std::int64_t import_articles() {
        std::int64_t read = 0;
        for (std::size_t j = 0; j + 1 < pieces_.size(); ++j) {
            write_article_text(pieces_[j], j == 0, lines_, article_);
            // Two separator lines in a row, or a separator and a notice with nothing after them, hold
            // no article.
            if (article_.empty()) continue;
            ++read;
            const std::int64_t number = ++counts_.articles;
            path_.clear();
            append_whole(path_, number);
            path_ += ".txt";
            article_files_.write(path_, article_);
            file_article(number);
        }
        return read;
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
        if (heading.date_problem) log_article(number, "pb_date");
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
        raw_texts_.add(journal_day_file_name(heading.journal, heading.date), raw_text_);
    }

    const std::vector<std::string>& month_names_;
    EuropresseCounts counts_;
    std::string log_;
    std::string journal_;  // carried from one article to the next
    int folder_ = 0, number_ = 0;  // the export in hand
    std::string exported_, converted_, relined_, article_, raw_text_, path_;
    StringSplit pieces_, lines_;
    std::vector<std::string_view> article_lines_;
    // With more than one thread, the files of each folder are written by a thread of their own.
    JournalDayFiles raw_texts_;
    ArticleFiles article_files_;
};

}  // namespace

EuropresseCounts import_europresse(const FileSystem& files, std::string_view corpus,
                                     const std::vector<std::string>& month_names,
                                     std::string_view texte_horodatage, unsigned threads) {
    const std::string corpus_folder(corpus);
    const std::string log_path = corpus_folder + "/CONTROLE_PREMIERE_LIGNE.txt";
    files.create_folder(corpus_folder + "/ARCHIVE_BRUT");
    files.write_file(log_path, "");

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
    EuropresseCounts counts = run.finish();
    files.write_file(log_path, run.log());
    return counts;
}

}  // namespace vd
