/*
 * Checks and converts texts held in memory, and merges corpora on disk. Three of the functions
 * take the bytes and return a result without touching a file, so their callers do the reading and
 * writing; merge_author_corpora alone works through FileSystem. None keeps any state between
 * calls.
 */
#include "corpus_tools/system_panel.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"

namespace vd {

LengthCheck check_line_lengths(std::string_view bytes) {
    LengthCheck check;
    check.bytes = static_cast<std::int64_t>(bytes.size());
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t cr = bytes.find('\r', start);
        const std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
        // "ab\r\ncd" has 6 bytes but adds 4 + 4 = 8; with a final CR LF both counts are 8.
        check.lines_and_ends += static_cast<std::int64_t>(end - start) + 2;
        if (cr == std::string_view::npos) break;
        start = cr + 1;
        // The bound is tested first, since a CR may be the last byte.
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return check;
}

std::string missing_lexicon_forms(std::string_view lexicon, const KnownForms& formes_connues, std::string_view path) {
    std::vector<std::string_view> lines;
    split_lines(lexicon, lines);
    std::string report;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.find("<orthography>") == std::string_view::npos) continue;
        const std::size_t open = line.find('>');
        const std::size_t close = open == std::string_view::npos ? open : line.find('<', open + 1);
        // Lines are numbered from 1 for the user, hence i + 1.
        if (close == std::string_view::npos)
            throw Failure("ligne <orthography> sans forme", std::string(path), static_cast<long>(i + 1));
        const std::string_view form = line.substr(open + 1, close - open - 1);
        // The key computed from the form selects the bucket to search.
        if (formes_connues.find(CLE_ALPHA_LONGUEUR(form), form) != KnownForms::npos) continue;
        report += form;
        report += "\r\n";
    }
    return report;
}

std::int64_t merge_author_corpora(const FileSystem& files, std::string_view root, const std::vector<std::string>& authors) {
    const std::string target = std::string(root) + "/ARCHIVE_BRUT";
    files.create_folder(target);
    std::int64_t copied = 0;
    for (const std::string& author : authors) {
        // Authors are handled one after the other: when one throws, the texts of those before it
        // stay copied.
        if (!is_plain_file_name(author)) throw Failure("nom d'auteur incorrect : " + author);
        const std::string corpus = std::string(root) + "/" + author;
        const std::vector<std::string> names = files.read_lines(corpus + "/REPERTOIRE.txt");
        require_list_names(names, corpus);
        for (const std::string& name : names) {
            // The author prefix keeps texts of the same name apart: T1 of A and of B become
            // A_T1.txt and B_T1.txt.
            files.copy_file(corpus + "/ARCHIVE_BRUT/" + name + ".txt", target + "/" + author + "_" + name + ".txt");
            ++copied;
        }
    }
    return copied;
}

std::string html_page_lines(std::string_view page) {
    const std::size_t body = page.find("<body");
    // Dropping the "<" makes "body..." the first piece, which is never output.
    if (body != std::string_view::npos) page.remove_prefix(body + 1);
    std::string out;
    bool first = true;
    while (!page.empty() || first) {
        const std::size_t gt = page.find('>');
        const std::string_view piece = page.substr(0, gt);
        if (!first) {
            const std::size_t lt = piece.find('<');
            // "ab<" is dropped and "abc<" gives "abc"; a piece without "<" gives nothing, so text
            // after the last ">" is left out.
            if (lt != std::string_view::npos && lt >= 3) {
                out += piece.substr(0, lt);
                out += "\r\n";
            }
        }
        first = false;
        if (gt == std::string_view::npos) break;
        page.remove_prefix(gt + 1);
    }
    return out;
}

}  // namespace vd
