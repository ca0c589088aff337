/*
 * Repeated documents are dropped from the raw texts of a list in two ways: one compares a short
 * signature with a sliding window of recent ones, the other compares whole bodies with all those
 * kept so far. What has been seen is held outside the loop over the files, so a repeat is found
 * across files as well as inside one, and the first copy met is kept. The first way writes its
 * files as it goes, while the second gathers its texts and their list in one result that appears
 * at the commit.
 */
#include "corpus_tools/repeated_documents.h"

#include <unordered_set>

#include "platform/failure.h"
#include "toolkit/list_run.h"
#include "toolkit/result_folder.h"
#include "toolkit/stamped_names.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr std::string_view header_mark = "<VRDN";
constexpr std::size_t short_text_length = 100;
// The text after the ">" of a header normally opens with that line's CR LF, which this offset
// steps over. The shortest text examined, 101 characters, gives a signature of 99; from 102 on it
// has the full 100.
constexpr std::size_t signature_offset = 2;
constexpr std::size_t signature_length = 100;

std::string raw_path(std::string_view corpus, std::string_view folder, std::string_view name) {
    std::string path(corpus);
    path += '/';
    path += folder;
    path += '/';
    path += name;
    path += ".txt";
    return path;
}

}  // namespace

bool SignatureWindow::seen_then_add(std::string_view signature) {
    // A new signature gets an entry of 0, so the count before the increment tells whether the
    // window holds it. The counts always add up to the length of order_, so the oldest signature
    // is sure to be found below.
    auto [it, added] = counts_.try_emplace(std::string(signature), 0);
    const bool seen = it->second > 0;
    ++it->second;
    order_.push_back(it->first);
    // The answer is taken before the oldest leaves: with a capacity of 300, a signature first met
    // at document 1 is still seen at document 301. Its count then goes 1, 2, 1, so the entry stays
    // for the newer occurrence and is erased only when the last one leaves.
    if (order_.size() > capacity_) {
        const auto oldest = counts_.find(order_.front());
        if (--oldest->second == 0) counts_.erase(oldest);
        order_.pop_front();
    }
    return seen;
}

void control_duplicates(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste) {
    const std::string raw_folder = std::string(corpus) + "/ARCHIVE_BRUT";
    require_listed_texts(files, raw_folder, tab_liste);
    files.create_folder(std::string(corpus) + "/ARCHIVE_BRUT_NEW");
    files.create_folder(std::string(corpus) + "/ARCHIVE_BRUT_REJETS");

    SignatureWindow window;
    StringSplit pieces;
    std::string kept;
    std::string set_aside;
    for_each_listed_text(tab_liste, [&](std::size_t i) {
        const std::string text = files.read_file(raw_path(corpus, "ARCHIVE_BRUT", tab_liste[i]));
        kept.clear();
        set_aside.clear();
        DECOUPER_CHAINE(text, header_mark, pieces);
        for (std::size_t p = 1; p < pieces.size(); ++p) {
            const std::string_view piece = pieces[p];
            const std::size_t end_of_header = piece.find('>');
            bool keep = false;
            if (end_of_header != std::string_view::npos) {
                const std::string_view body = piece.substr(end_of_header + 1);
                // Short texts take no place in the window. A repeat does take one although it is
                // set aside, so a document that comes back every 200 long documents is caught each
                // time, long after its kept copy has left the window.
                if (body.size() > short_text_length)
                    keep = !window.seen_then_add(body.substr(signature_offset, signature_length));
            }
            std::string& out = keep ? kept : set_aside;
            out += header_mark;
            out += piece;
            // The cutting took the mark away, hence its return above. The piece still has its own
            // line ends, so this CR LF usually shows as a blank line between documents.
            out += crlf;
        }
        if (!set_aside.empty()) files.write_file(raw_path(corpus, "ARCHIVE_BRUT_REJETS", tab_liste[i]), set_aside);
        if (!kept.empty()) files.write_file(raw_path(corpus, "ARCHIVE_BRUT_NEW", tab_liste[i]), kept);
    });
}

std::string filter_repeats(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste) {
    const std::string raw_folder = std::string(corpus) + "/ARCHIVE_BRUT";
    require_listed_texts(files, raw_folder, tab_liste);
    // An earlier run's texts and list stay: this run's go beside them, the folder and the list under one
    // suffix, so that the list names the texts of its own folder.
    const std::string folder_before = std::string(corpus) + "/ARCHIVE_BRUT_FILTRE";
    const std::string list_before = std::string(corpus) + "/REPERTOIRE_NEW";
    const std::string suffix = unused_stamp(files, "", {{folder_before, ""}, {list_before, ".txt"}});
    // The filtered texts and their list are one set rooted at the corpus folder: both appear, or neither,
    // whatever stops the run (a full disk, a kill).
    ResultFolder result(files, std::string(corpus));
    const std::string texts = "ARCHIVE_BRUT_FILTRE" + suffix + "/";

    std::unordered_set<std::string> kept_bodies;
    // These views, and the header below, point into the text of the current file and are valid
    // only within its turn of the loop; the bodies are copied into the set because they must
    // outlive it.
    std::vector<std::string_view> lines;
    std::string listed;  // REPERTOIRE_NEW.txt
    std::string body;
    std::string texte_sortie;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        const std::string text = files.read_file(raw_path(corpus, "ARCHIVE_BRUT", tab_liste[i]));
        split_lines(text, lines);
        texte_sortie.clear();
        body.clear();
        std::string_view header;
        bool in_document = false;
        // Closes the document being gathered. One without any text line is dropped, and the header
        // takes no part in the comparison, so equal bodies under different headers are repeats.
        const auto check = [&] {
            if (body.empty()) return;
            if (!kept_bodies.insert(body).second) return;
            texte_sortie += header;
            texte_sortie += crlf;
            texte_sortie += body;
        };
        for (std::string_view line : lines) {
            // Blank lines never reach the body, so two documents that differ only by them count as
            // equal.
            if (line.empty()) continue;
            if (line.starts_with(header_mark)) {
                check();
                body.clear();
                header = line;
                in_document = true;
            } else if (in_document) {
                body += line;
                body += crlf;
            }
        }
        // The last document has no header after it to close it.
        check();
        if (texte_sortie.empty()) continue;
        result.write(texts + tab_liste[i] + ".txt", texte_sortie);
        listed += tab_liste[i];
        listed += crlf;
    }
    result.write("REPERTOIRE_NEW" + suffix + ".txt", listed);
    result.commit();
    return suffix;
}

}  // namespace vd
