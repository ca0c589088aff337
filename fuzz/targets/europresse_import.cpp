// The import of press-database exports: the input is up to three export files of folder ARCHIVE/1
// (cut at NUL bytes), imported into a corpus folder in a scratch folder. Every article found is written
// to ARTICLES and reaches a journal-day file of ARCHIVE_BRUT under its header; every export that gives
// none is counted and named in the log; an article without a journal line is counted apart and reaches
// none. The first half of the input as a journal and the second as a date give a journal-day name that
// the disk holds with the XML export's suffix added, whose journal part is the same for every date; a
// journal line gives the same journal with blanks or no-break spaces around it, spelt as the file name
// spells it, and holds no soft hyphen. The input's first line as the body of articles saved in UTF-8
// and in Windows-1252 (its soft hyphens written as references there), joined in one export file with or
// without a line end between them or with a blank line, gives one article text; as a short article of a
// UTF-8 export, it is read in the set of its export piece. An export saved in UTF-16 joined before or
// after a UTF-8 one is named in the log and counted with its articles, never dropped, and the UTF-8
// export beside it is read.

#include "corpus_tools/europresse_heading.h"
#include "corpus_tools/europresse_import.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/utf8_conversion.h"

#include <algorithm>

using namespace vd;
namespace fs = std::filesystem;

VD_FUZZ_ENTRY(europresse_import) {
    static const std::vector<std::string> months = fuzz::month_names();
    static fuzz::ScratchFolder scratch("europresse");
    static const FileSystem files{DriveTable{}};
    const std::string corpus = (scratch.path() / "corpus").string();
    fs::remove_all(corpus);
    fs::create_directories(corpus + "/ARCHIVE/1");

    std::string_view input = fuzz::bytes_of(data, size);
    {
        // Any journal and date, however long, give one file name that the disk holds.
        const std::string name = journal_day_file_name(input.substr(0, input.size() / 2), input.substr(input.size() / 2));
        fuzz::check(is_plain_file_name(name) && name.ends_with(".txt"), "a journal-day name is one file name");
        fuzz::check(utf8_size(name) <= longest_text_name + 4, "a journal-day name leaves room for later suffixes");
        const std::string_view line = input.substr(0, input.size() / 2);
        const std::string_view half = input.substr(0, input.size() / 2);
        const std::string other_day = journal_day_file_name(half, "2013_12_06");
        const std::string one_day = journal_day_file_name(half, "2013_12_05");
        fuzz::check(one_day.size() == other_day.size() &&
                        one_day.substr(0, one_day.size() - 15) == other_day.substr(0, other_day.size() - 15),
                    "every day of a journal gives one journal part");
        // Whether the first line is a journal line is decided on that line alone, whatever the second holds;
        // a first line that is no date line is taken for a journal line.
        const std::string_view date_line = "x, lundi 16 avril 2012";
        const ArticleHeading plain = read_article_heading(line, date_line, "", months);
        const ArticleHeading over_a_title = read_article_heading(line, input.substr(input.size() / 2), "", months);
        fuzz::check(plain.no_journal_line == over_a_title.no_journal_line,
                    "the journal line is told from the first line alone");
        fuzz::check(!plain.no_journal_line || (plain.journal.empty() && plain.date.empty()),
                    "an article without a journal line is given neither journal nor date");
        const ArticleHeading padded = read_article_heading(" \xA0" + std::string(line) + "\xA0 ", date_line, "", months);
        if (!plain.no_journal_line && !padded.no_journal_line)
            fuzz::check(plain.journal == padded.journal && plain.journal_problem == padded.journal_problem,
                        "blanks and no-break spaces around the journal line change nothing");
        fuzz::check(plain.journal == as_file_name(plain.journal), "a journal is spelt as its file name spells it");
        fuzz::check(plain.journal.find('\xAD') == std::string::npos, "a journal keeps no soft hyphen");
    }
    int exports = 0;
    for (int file = 1; file <= 3 && !input.empty(); ++file) {
        const std::size_t nul = input.find('\0');
        files.write_file(corpus + "/ARCHIVE/1/" + std::to_string(file) + ".txt", input.substr(0, nul));
        input = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
        ++exports;
    }
    EuropresseCounts counts;
    try {
        counts = import_europresse(files, corpus, months, "240101_1200");
    } catch (const Failure&) {
        return 0;
    }

    fuzz::check(counts.skipped <= exports, "skipped exports counted once");
    fuzz::check(counts.articles > 0 || counts.skipped + counts.utf16_exports >= exports,
                "an export that gives no article is skipped, or named as UTF-16");
    std::vector<std::string_view> lines;
    const std::string log = files.read_file(corpus + "/CONTROLE_PREMIERE_LIGNE.txt");
    split_lines(log, lines);
    std::int64_t named = 0, utf16 = 0, windows_1252 = 0, lossy = 0, dates = 0;
    for (const std::string_view line : lines) {
        if (line.ends_with("\tpb_date")) ++dates;
        if (!line.starts_with("ARCHIVE/1/")) continue;
        const std::string_view why = line.substr(line.find('\t') + 1);
        if (why.starts_with("pb_utf16 : ")) ++utf16;
        else if (why.starts_with("pb_")) ++named;
        else if (why.starts_with("lu en Windows-1252") ||
                 (why.starts_with("article") && why.find(" en Windows-1252") != std::string_view::npos))
            ++windows_1252;
        else ++lossy;
    }
    fuzz::check(named == counts.skipped, "every skipped export is named in the log");
    fuzz::check(utf16 == counts.utf16_exports && counts.utf16_articles >= 0,
                "every export in UTF-16 is named in the log, with its articles");
    fuzz::check(dates == counts.date_problems, "every article whose date is not read is counted and logged");
    // Each article is read in one set: an export with articles read in Windows-1252 is named once, what
    // the UTF-8 ones lost or held as stray bytes counted.
    const CharsetTally& read = counts.charsets;
    fuzz::check(windows_1252 == read.windows_1252 + read.mixed &&
                    read.windows_1252 + read.mixed + read.utf8 + counts.skipped <= exports,
                "every export read in Windows-1252, whole or in part, is named in the log, once");
    fuzz::check(lossy <= read.utf8 + read.mixed + read.windows_1252 &&
                    (lossy > 0) == (read.losses.replaced + read.losses.dropped + read.losses.stray > 0),
                "what a UTF-8 export lost or held as stray bytes is logged");

    const std::vector<FolderEntry> articles = files.list(corpus + "/ARTICLES");
    fuzz::check(articles.size() == static_cast<std::size_t>(counts.articles), "one file an article");
    std::size_t headers = 0;
    for (const FolderEntry& entry : files.list(corpus + "/ARCHIVE_BRUT")) {
        if (entry.is_folder) continue;
        const std::string text = files.read_file(corpus + "/ARCHIVE_BRUT/" + entry.name);
        fuzz::check(text.starts_with("<VRDN_ATTR JOURNAL="), "a journal-day file opens with a header");
        split_lines(text, lines);
        for (const std::string_view line : lines) headers += line.starts_with("<VRDN_ATTR JOURNAL=") ? 1 : 0;
    }
    fuzz::check(counts.without_journal <= counts.articles, "articles without a journal line are articles");
    fuzz::check(headers >= static_cast<std::size_t>(counts.articles - counts.without_journal),
                "every article with a journal line reaches a journal-day file");

    // Two exports joined with `cat`, one saved in UTF-8 and a longer one in Windows-1252, with or without a
    // line end between them, give the same article whichever set it was saved in: the input's first line
    // as the body of each article, its soft hyphens written "&#173;" in the Windows-1252 export (which
    // reads them as a UTF-8 file's), unless that body reads by itself as UTF-8, or opens with "*/" (the
    // export's own end of an article).
    std::string body(fuzz::bytes_of(data, size).substr(0, 300));
    body.resize(std::min(body.size(), body.find_first_of(std::string_view("\r\n\0", 3))));
    std::string referenced;
    for (const char c : body) {
        if (c == '\xAD') referenced += "&#173;";
        else referenced += c;
    }
    if (source_charset(referenced) != SourceCharset::utf8 && !body.starts_with("*/")) {
        const auto article = [](std::string_view text) {
            return "Le Soir\r\nMonde, jeudi 5 mars 2013\r\n" + std::string(text) + "\r\n*/ conventions.\r\n";
        };
        const std::string utf8_export = to_utf8("Titre\r\n" + article(body));
        // Joined with a line end between them, glued (the first export ends without one), or with a
        // blank line between them, before the title line the database writes.
        const std::string joins[] = {utf8_export + "Titre\r\n", utf8_export.substr(0, utf8_export.size() - 2) + "Titre\r\n",
                                     utf8_export + "\r\nEuropresse.com - R\xE9sultats de recherche\r\n\r\n"};
        for (const std::string& joined_start : joins) {
            fs::remove_all(corpus);
            fs::create_directories(corpus + "/ARCHIVE/1");
            files.write_file(corpus + "/ARCHIVE/1/1.txt", joined_start + article(referenced) + "\r\nid\r\n" + article(referenced));
            const EuropresseCounts joined = import_europresse(files, corpus, months, "240101_1200");
            fuzz::check(joined.articles == 3, "a joined export gives the articles of both");
            const std::string first = files.read_file(corpus + "/ARTICLES/1.txt");
            fuzz::check(first == files.read_file(corpus + "/ARTICLES/2.txt") &&
                            first == files.read_file(corpus + "/ARTICLES/3.txt"),
                        "each export joined in one file is read in its own set");
        }
        // The same UTF-8 export joined with one saved as "Unicode" (its letters below U+0100, as French
        // text's are), before or after it: the UTF-8 article is read, the UTF-16 ones named and counted.
        std::string utf16 = "\xFF\xFE";
        bool latin_1 = true;
        for (const char c : "Titre\r\n" + article(body) + "\r\nid\r\n" + article(body)) {
            const char32_t code = to_unicode(c);
            latin_1 = latin_1 && code < 0x100 && c != '\0';
            utf16 += static_cast<char>(code & 0xFF);
            utf16 += static_cast<char>(code >> 8);
        }
        for (const bool utf16_first : {false, true}) {
            if (!latin_1) break;
            fs::remove_all(corpus);
            fs::create_directories(corpus + "/ARCHIVE/1");
            files.write_file(corpus + "/ARCHIVE/1/1.txt", utf16_first ? utf16 + utf8_export : utf8_export + utf16);
            const EuropresseCounts joined = import_europresse(files, corpus, months, "240101_1200");
            fuzz::check(joined.articles == 1 && joined.utf16_exports == 1 && joined.utf16_articles == 2,
                        "an export in UTF-16 joined to another is named with its articles, the other read");
        }
    }

    // An article follows its export piece: the input's first line as a short article after a long one
    // of UTF-8 letters is read as UTF-8 with them, its stray bytes taken as their Windows-1252 characters
    // and counted, when the export as a whole is UTF-8.
    {
        std::string long_body;
        for (int i = 0; i < 40; ++i) long_body += "\xC3\xA9t\xC3\xA9 ";
        const std::string heading = "Le Soir\r\nMonde, jeudi 5 mars 2013\r\n";
        const std::string text = "Titre\r\n" + heading + long_body + "\r\n*/ conventions.\r\n\r\nid\r\n" + heading +
                                 body + "\r\n*/ conventions.\r\n";
        ConversionLosses lost;
        std::string converted;
        CONVERTIR_UTF8_ANSI(body, converted, &lost);
        take_soft_hyphen_references(converted);
        const bool one_line = !converted.empty() && converted != "\t" && converted.find_first_of("\r\n") == std::string::npos;
        if (source_charset(text) == SourceCharset::utf8 && one_line && !body.starts_with("*/")) {
            fs::remove_all(corpus);
            fs::create_directories(corpus + "/ARCHIVE/1");
            files.write_file(corpus + "/ARCHIVE/1/1.txt", text);
            const EuropresseCounts piece = import_europresse(files, corpus, months, "240101_1200");
            fuzz::check(piece.articles == 2 && files.read_file(corpus + "/ARTICLES/2.txt") ==
                                                   CONVERTIR_UTF8_ANSI(heading) + converted + "\r\n",
                        "an article is read in the set of its export piece");
            fuzz::check(piece.charsets.utf8 == 1 && piece.charsets.windows_1252 == 0 && piece.charsets.mixed == 0 &&
                            piece.charsets.losses.stray == utf8_census(body).stray,
                        "stray bytes of a UTF-8 export are read as Windows-1252 and counted");
        }
    }
    return 0;
}
