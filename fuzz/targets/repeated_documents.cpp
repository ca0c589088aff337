// The cleaning of repeated documents in the raw texts of a list: the first byte chooses "Contrôle
// doublons" (bit 0 clear) or "filtrage des redites" (set); the rest, cut at NUL bytes, gives up to
// three raw texts ARCHIVE_BRUT/t1.txt ... of a scratch corpus.
//
// Promised, "Contrôle doublons": every document goes, in its order, to the kept or to the set-aside
// file of its text as "<VRDN", the document and CR LF; a short one (no ">", or 100 characters or fewer
// after it) is set aside, a long one is set aside exactly when its signature (100 characters from the
// third after its ">") is one of those of the 300 long documents before it; an empty file is not
// written. "filtrage des redites": a document is its header line and the non-empty lines up to the
// next one; it is kept, "header CR LF body", unless its body equals a body kept before in the run or is
// empty; the list REPERTOIRE_NEW.txt names the texts that kept one, in order.

#include <deque>
#include <set>

#include "corpus_tools/repeated_documents.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/string_split.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view mark = "<VRDN";

std::string file_or_empty(const fs::path& path, bool& exists) {
    exists = fs::exists(path);
    return exists ? fuzz::file_bytes(path) : std::string();
}

// The documents of a raw text for "Contrôle doublons": what follows each "<VRDN", up to the next one.
std::vector<std::string_view> marked_documents(std::string_view text) {
    StringSplit pieces;
    DECOUPER_CHAINE(text, mark, pieces);
    return {pieces.begin() + (pieces.empty() ? 0 : 1), pieces.end()};
}

void control_duplicates_run(const FileSystem& files, const fs::path& corpus, const std::vector<std::string>& names,
                            const std::vector<std::string_view>& texts) {
    control_duplicates(files, corpus.string(), names);
    std::deque<std::string> window;  // the signatures of the last 300 long documents
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string kept, set_aside;
        for (const std::string_view document : marked_documents(texts[i])) {
            const std::size_t close = document.find('>');
            bool keep = false;
            if (close != std::string_view::npos && document.size() - close - 1 > 100) {
                const std::string signature(document.substr(close + 1 + 2, 100));
                keep = std::find(window.begin(), window.end(), signature) == window.end();
                window.push_back(signature);
                if (window.size() > 300) window.pop_front();
            }
            (keep ? kept : set_aside) += std::string(mark) + std::string(document) + "\r\n";
        }
        bool written = false;
        const std::string new_text = file_or_empty(corpus / "ARCHIVE_BRUT_NEW" / (names[i] + ".txt"), written);
        fuzz::check(new_text == kept && written == !kept.empty(), "the kept documents, in order, or no file");
        const std::string rejects = file_or_empty(corpus / "ARCHIVE_BRUT_REJETS" / (names[i] + ".txt"), written);
        fuzz::check(rejects == set_aside && written == !set_aside.empty(), "the documents set aside, in order, or no file");
    }
}

void filter_repeats_run(const FileSystem& files, const fs::path& corpus, const std::vector<std::string>& names,
                        const std::vector<std::string_view>& texts) {
    filter_repeats(files, corpus.string(), names);
    std::set<std::string> bodies;
    std::string listed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string expected;
        std::string_view header;
        std::string body;
        bool open = false;
        const auto close = [&] {
            if (open && !body.empty() && bodies.insert(body).second)
                expected += std::string(header) + "\r\n" + body;
        };
        for (const std::string_view line : fuzz::lines_of(texts[i])) {
            if (line.empty()) continue;
            if (line.starts_with(mark)) {
                close();
                header = line;
                body.clear();
                open = true;
            } else if (open) {
                body += std::string(line) + "\r\n";
            }
        }
        close();
        bool written = false;
        const std::string filtered = file_or_empty(corpus / "ARCHIVE_BRUT_FILTRE" / (names[i] + ".txt"), written);
        fuzz::check(filtered == expected && written == !expected.empty(), "the documents kept, in order, or no file");
        if (!expected.empty()) listed += names[i] + "\r\n";
    }
    fuzz::check(fuzz::file_bytes(corpus / "REPERTOIRE_NEW.txt") == listed, "the list names the texts that kept one");
}

}  // namespace

VD_FUZZ_ENTRY(repeated_documents) {
    static fuzz::ScratchFolder scratch("repeated_documents");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    const fs::path corpus = fuzz::fresh_folder(scratch, "CORPUS");
    fs::create_directories(corpus / "ARCHIVE_BRUT");
    std::vector<std::string> names;
    std::vector<std::string_view> texts;
    while (names.size() < 3 && (!input.empty() || names.empty())) {
        texts.push_back(fuzz::take_piece(input));
        names.push_back("t" + std::to_string(names.size() + 1));
        fuzz::put_file(corpus / "ARCHIVE_BRUT" / (names.back() + ".txt"), texts.back());
    }
    try {
        if (choice & 1)
            filter_repeats_run(files, corpus, names, texts);
        else
            control_duplicates_run(files, corpus, names, texts);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(false, "every raw text is there: nothing fails");
    }
    return 0;
}
