#include "corpus_tools/europresse_export.h"

#include "corpus_tools/metadata_tables_import.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "toolkit/count_texts.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Whether a line feed of `text` ends a line without a carriage return before it.
bool has_lone_line_feed(std::string_view text) {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r') return true;
    return false;
}

// The end of the notice of a separator line, which the export's own software writes.
constexpr std::string_view notice_end = "conventions.";

}  // namespace

std::string_view prepared_export(std::string_view bytes, std::string& buffer) {
    if (!has_lone_line_feed(bytes)) return bytes;
    buffer = with_crlf_line_ends(bytes);
    return buffer;
}

bool blank_export(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string_view unread_export(std::string_view converted, std::size_t articles) {
    if (blank_export(converted)) return "pb_vide";
    if (converted.find('\n') == std::string_view::npos && converted.find('\r') != std::string_view::npos)
        return "pb_fins_de_ligne_CR";
    return articles == 0 ? "pb_separateur" : "";
}

namespace {

// Just past the notice of the separator line that opens an article piece (not the first of a file), or
// npos when the line holds none.
std::size_t past_notice(std::string_view piece) {
    const std::size_t notice = piece.find(notice_end);
    return notice == std::string_view::npos ? notice : notice + notice_end.size();
}

// Whether text stands on the separator line past its notice (`after`: what follows "conventions."): the
// first line of a second export glued to the last line of the first, as `cat` joins an export that ends
// without a line end.
bool glued_after_notice(std::string_view after) {
    return after.substr(0, after.find(crlf)).find_first_not_of(" \t") != std::string_view::npos;
}

bool blank_line(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The database's name, which opens the title line of every export it writes ("Europresse.com - Résultats
// de recherche - 3 documents"): an export joined after another with blank lines between them opens
// there.
constexpr std::string_view export_title = "Europresse";

// The first line of an article piece (not the first of a file) that holds more than blanks, past its
// separator line: an article's identifier, or the first line of an export joined after the one the
// separator line ends.
struct FirstLine {
    std::size_t at = std::string_view::npos;  // where it starts in the piece; npos when none
    bool next = false;                         // it follows the separator line at once
};

FirstLine first_line_past_separator(std::string_view piece) {
    FirstLine first;
    const std::size_t notice = past_notice(piece);
    // The separator line ends at the first line end past its notice.
    std::size_t line = piece.find(crlf, notice == std::string_view::npos ? 0 : notice);
    for (bool next = true; line != std::string_view::npos; next = false) {
        line += crlf.size();
        const std::size_t end = std::min(piece.find(crlf, line), piece.size());
        if (!blank_line(piece.substr(line, end - line))) return {line, next};
        line = end < piece.size() ? end : std::string_view::npos;
    }
    return first;
}

// Whether `line`, the first line past the blank lines under a separator line, opens an export joined
// after the one the separator line ends: the mark its editor put, or the database's title line.
bool opens_with_export_title(std::string_view line) {
    if (line.starts_with(byte_order_mark)) return true;
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    return line.size() >= export_title.size() && same_name(line.substr(0, export_title.size()), export_title);
}

}  // namespace

std::string_view ArticlePieceReader::article_bytes(std::size_t j, std::string& buffer, std::size_t& drop) const {
    std::string_view piece = (*pieces_)[j];
    drop = 0;
    if (j == 0) return piece;
    const std::size_t notice = past_notice(piece);
    // A second export glued to the separator line: its first line stands there, and goes as the first
    // line of every export goes; the mark an editor put before it is no character of it.
    if (notice != std::string_view::npos && glued_after_notice(piece.substr(notice))) {
        piece.remove_prefix(notice);
        if (!piece.starts_with(byte_order_mark)) return piece;
        buffer.assign(piece.substr(byte_order_mark.size()));
        return buffer;
    }
    const FirstLine first = first_line_past_separator(piece);
    std::size_t from = 0;
    if (first.at != std::string_view::npos && !first.next && opens_with_export_title(piece.substr(first.at))) {
        // A second export joined past blank lines opens at its first line, which goes as the first line
        // of every export goes: the blank lines before it are no line of its first article.
        from = first.at;
    } else if (notice == std::string_view::npos) {
        drop = 14;
    } else {
        from = notice;
        drop = 3;
    }
    // The mark an editor put before the first line of a second export is no character of it.
    const bool marked = first.at != std::string_view::npos && piece.substr(first.at).starts_with(byte_order_mark);
    piece.remove_prefix(from);
    if (!marked) return piece;
    const std::size_t mark = first.at - from;
    buffer.assign(piece.substr(0, mark));
    buffer.append(piece.substr(mark + byte_order_mark.size()));
    return buffer;
}

bool ArticlePieceReader::opens_export(std::size_t j) const {
    const std::string_view piece = (*pieces_)[j];
    const std::size_t notice = past_notice(piece);
    if (notice != std::string_view::npos && glued_after_notice(piece.substr(notice))) return true;
    // Inside an export a blank line parts the separator line from the next article's identifier; a
    // second export joined after the first opens with its title line, or with the mark its editor put,
    // at once or past blank lines.
    const FirstLine first = first_line_past_separator(piece);
    return first.at != std::string_view::npos && (first.next || opens_with_export_title(piece.substr(first.at)));
}

void ArticlePieceReader::begin_export(const StringSplit& pieces) {
    pieces_ = &pieces;
    const std::size_t articles = pieces.size() > 0 ? pieces.size() - 1 : 0;
    marked_copies_.clear();
    std::vector<std::string_view> bytes(articles);
    std::vector<bool> opens(articles, false);
    std::string buffer;
    std::size_t drop = 0;
    for (std::size_t j = 0; j < articles; ++j) {
        buffer.clear();
        bytes[j] = article_bytes(j, buffer, drop);
        if (!buffer.empty()) bytes[j] = marked_copies_.emplace_back(std::move(buffer));
        opens[j] = j == 0 || opens_export(j);
    }
    reads_ = read_in_runs(bytes, opens);
}

ArticleRead ArticlePieceReader::read(std::size_t j, std::string& out) {
    std::size_t drop = 0;
    const std::string_view piece = article_bytes(j, unmarked_, drop);
    ArticleRead read;
    read.charset = reads_[j].charset;
    read.census = reads_[j].census;
    read_in_charset(piece, read.charset, converted_, &read.losses);
    take_soft_hyphen_references(converted_);

    out.clear();
    const std::string_view text = drop < converted_.size() ? std::string_view(converted_).substr(drop) : std::string_view{};
    DECOUPER_SANS_VIDES(text, crlf, lines_);
    for (std::size_t i = 1; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        if (line == "\n" || line == "\r" || line == "\t") continue;
        out.append(line);
        out.append(crlf);
    }
    return read;
}

void ExportCharsets::add(std::int64_t article, const ArticleRead& read) {
    ++articles_;
    if (read.charset == SourceCharset::windows_1252) {
        windows_1252_.push_back(article);
        sequences_ += read.census.sequences;
    } else if (read.charset == SourceCharset::utf8) {
        ++utf8_;
        losses_ += read.losses;
    }
}

SourceCharset ExportCharsets::charset() const {
    if (!windows_1252_.empty()) return SourceCharset::windows_1252;
    return utf8_ > 0 ? SourceCharset::utf8 : SourceCharset::ascii;
}

void ExportCharsets::append_log(std::string& log, std::string_view name) const {
    const auto open_line = [&] {
        log += name;
        log += '\t';
    };
    if (!windows_1252_.empty()) {
        open_line();
        if (utf8_ == 0) {
            log += "lu en Windows-1252";
        } else {
            // The articles by runs of numbers: "4 à 9, 12".
            log += windows_1252_.size() == 1 ? "article " : "articles ";
            for (std::size_t i = 0; i < windows_1252_.size();) {
                std::size_t last = i;
                while (last + 1 < windows_1252_.size() && windows_1252_[last + 1] == windows_1252_[last] + 1) ++last;
                if (i > 0) log += ", ";
                append_whole(log, windows_1252_[i]);
                if (last > i) {
                    log += last == i + 1 ? ", " : " à "_w;
                    append_whole(log, windows_1252_[last]);
                }
                i = last + 1;
            }
            log += windows_1252_.size() == 1 ? " lu en Windows-1252" : " lus en Windows-1252";
        }
        if (sequences_ > 0) {
            log += " ; ";
            append_sequences_read_as_windows_1252(log, sequences_);
        }
        log += crlf;
    }
    if (const std::string lost = losses_text(losses_); !lost.empty()) {
        open_line();
        log += lost;
        log += crlf;
    }
}

}  // namespace vd
