#pragma once
// How the press import ("Europresse") reads one export file: its bytes made ready to cut, then each
// article piece (the text between two separator lines) read in the character set of its export piece,
// into the text its article file keeps. Two exports joined into one file (as a user joins the exports
// of two searches) are read each in its own set.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "toolkit/string_split.h"
#include "toolkit/utf8_conversion.h"

namespace vd {

// The bytes of an export as the import cuts them: every line feed not preceded by a carriage return
// read as CR LF (an LF export, or one whose lines end both ways). A view of `bytes`, or of `buffer`
// when something changed.
std::string_view prepared_export(std::string_view bytes, std::string& buffer);

// Whether `text` holds nothing but blanks and line ends (what parts two exports joined in one file).
bool blank_export(std::string_view text);

// Why an export in a byte set gives no article, as the log says it: "pb_vide" (`converted` text of
// nothing but blanks and line ends), "pb_fins_de_ligne_CR" (lines ended by a lone CR) or "pb_separateur"
// (`articles` 0: no line begins with "*/"); empty when nothing stops it. (An export in UTF-16 is cut out
// of its file before, and named apart.)
std::string_view unread_export(std::string_view converted, std::size_t articles);

// What reading an article piece found.
struct ArticleRead {
    SourceCharset charset = SourceCharset::ascii;  // the set the article was read in
    Utf8Census census;                             // of the bytes the article keeps
    ConversionLosses losses;                       // what its conversion did not copy as it came
};

// Reads article pieces into the text of their article files, with buffers reused from one to the next.
// A file may hold several exports joined (as a user joins the exports of two searches with `cat`): an
// export piece opens with the file, or with an article piece whose line after its separator line (the
// line that ends with the notice "conventions.", or the separator line itself when it holds no notice)
// is no blank line, the first line of the next export; inside an export, that line is blank. Each export
// piece is read in the set the rule of utf8_conversion.h decides on the bytes of all its articles, and
// every article follows its piece: a short article holding one byte retyped in Windows-1252 beside one
// UTF-8 letter stays UTF-8, the byte taken as its Windows-1252 character and counted.
class ArticlePieceReader {
public:
    // The pieces of the export file whose articles are read next, as DECOUPER_CHAINE cut them at the
    // separators of the text prepared_export gave (views kept until the next call); the last piece is
    // no article.
    void begin_export(const StringSplit& pieces);

    // The article of piece `j` into `out` (cleared first). Every piece but the first of a file opens
    // with the rest of a separator line: what stands up to the end of its notice "conventions." and
    // three characters more goes (its first 14 characters when it holds no notice). Then of the
    // non-empty lines the first (the export's title line, or an article's identifier) is dropped, and
    // so is every line made of one line feed, one carriage return or one TAB. A byte-order mark that
    // opens what is read, or the line after the separator line (the first line of a second export
    // joined to the first), is no character of it, in either set.
    ArticleRead read(std::size_t j, std::string& out);

private:
    // The bytes of piece `j` that its article is read from (past the notice), and how many characters
    // then go before its lines are cut; a view of `piece` or of `buffer`.
    std::string_view article_bytes(std::size_t j, std::string& buffer, std::size_t& drop) const;

    // Whether article piece `j` (not the first of the file) opens an export: the line under its
    // separator line is no blank line.
    bool opens_export(std::size_t j) const;

    const StringSplit* pieces_ = nullptr;
    std::vector<PieceRead> reads_;          // by article piece: its set (its export piece's) and census
    std::deque<std::string> marked_copies_;  // pieces whose joined export's mark was taken out
    std::string converted_, unmarked_;
    StringSplit lines_;
};

// What the articles of one export were read as, for the lines of the log about it.
class ExportCharsets {
public:
    void add(std::int64_t article, const ArticleRead& read);
    std::int64_t articles() const { return articles_; }
    // The set the export counts in for the end message: Windows-1252 when any of its articles was read
    // so, else UTF-8 when any was read so.
    SourceCharset charset() const;
    // Whether some of its articles were read as Windows-1252 and others as UTF-8 (exports joined in
    // one file, one in each set): counted apart in the end message.
    bool mixed() const { return !windows_1252_.empty() && utf8_ > 0; }
    const ConversionLosses& losses() const { return losses_; }
    // The log's lines about the export, each opened by `name` and a TAB: "lu en Windows-1252" when every
    // article that holds bytes beyond ASCII was read so, else the articles read so ("articles 4 à 9, 12 lus
    // en Windows-1252"), with the well-formed UTF-8 sequences they hold when they hold some ("1 séquence
    // UTF-8 valide lue en Windows-1252"); then what the articles read as UTF-8 lost (losses_text).
    void append_log(std::string& log, std::string_view name) const;

private:
    std::int64_t articles_ = 0;
    std::vector<std::int64_t> windows_1252_;  // the numbers of the articles read as Windows-1252
    std::int64_t utf8_ = 0;                   // articles read as UTF-8
    std::int64_t sequences_ = 0;              // well-formed UTF-8 sequences of those read as Windows-1252
    ConversionLosses losses_;                 // of those read as UTF-8
};

}  // namespace vd
