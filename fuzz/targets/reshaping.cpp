// The reshaping of text files. The first byte chooses, modulo 3: "Gros fichiers sans lignes" over the
// input; "Concaténer des fichiers" over up to three texts of a scratch corpus (the input cut at NUL
// bytes); the long-line cutter over a text made by repeating the input (after a second byte that sets
// the length, 100,000 to 240,000 characters) so that its lines pass 120,000 characters.
//
// Promised: every line feed, and nothing else, gains a CR before it; the joined file holds the texts in
// order with exactly one line end between two and none at the end; a cut text holds every line of the
// input, a long one as pieces of at most 120,000 characters, each but the last ended by a blank, the
// last under 120,000, unless a line needed a tenth pass (then the cut fails).

#include "corpus_tools/reshaping.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

void relined(std::string_view input) {
    const std::string out = reline_line_feeds(input);
    std::string expected;
    for (const char c : input) {
        if (c == '\n') expected += '\r';
        expected += c;
    }
    fuzz::check(out == expected, "a CR before every line feed, all else kept");
}

void concatenated(const fuzz::ScratchFolder& scratch, std::string_view input) {
    static const FileSystem files{DriveTable{}};
    const fs::path corpus = fuzz::fresh_folder(scratch, "CORPUS");
    std::vector<std::string> names;
    std::vector<std::string_view> texts;
    while (names.size() < 3 && (!input.empty() || names.empty())) {
        texts.push_back(fuzz::take_piece(input));
        names.push_back("t" + std::to_string(names.size() + 1));
        fuzz::put_file(corpus / (names.back() + ".txt"), texts.back());
    }
    concatenate_texts(files, corpus.string(), names);
    std::string expected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string_view text = texts[i];
        const bool ended = text.ends_with("\r\n");
        if (i + 1 < texts.size()) {
            expected += text;
            if (!ended) expected += "\r\n";
        } else {
            if (ended) text.remove_suffix(2);
            expected += text;
        }
    }
    fuzz::check(fuzz::file_bytes(corpus / "CONCAT.txt") == expected, "the texts in order, one line end between two");
}

void cut(std::string_view input) {
    const std::size_t length = 100000 + (fuzz::take_byte(input) % 8) * 20000;
    std::string text;
    if (input.empty()) input = " ";
    while (text.size() < length) text.append(input.substr(0, length - text.size()));
    const LineCut result = cut_long_lines(text);
    const std::vector<std::string_view> lines = fuzz::lines_of(text);
    if (result.failed) {
        bool long_line = false;
        for (const std::string_view line : lines) long_line = long_line || line.size() >= long_line_length;
        fuzz::check(long_line, "only a long line can fail the cut");
        return;
    }
    const std::vector<std::string_view> pieces = fuzz::lines_of(result.text);
    std::size_t next = 0;
    for (const std::string_view line : lines) {
        std::string joined;
        for (;;) {
            fuzz::check(next < pieces.size(), "every line of the input is in the cut text");
            const std::string_view piece = pieces[next++];
            fuzz::check(piece.size() < long_line_length, "every piece is under 120,000 characters");
            joined += piece;
            if (joined.size() >= line.size()) {
                fuzz::check(piece.size() < long_line_length || line.size() < long_line_length,
                            "the last piece of a long line is under 120,000 characters");
                break;
            }
            fuzz::check(piece.ends_with(' '), "a piece before the last ends with a blank");
        }
        fuzz::check(joined == line, "the pieces make the line again");
    }
    fuzz::check(next == pieces.size(), "nothing but the lines of the input");
}

}  // namespace

VD_FUZZ_ENTRY(reshaping) {
    static fuzz::ScratchFolder scratch("reshaping");
    std::string_view input = fuzz::bytes_of(data, size);
    try {
        switch (fuzz::take_byte(input) % 3) {
            case 0: relined(input); break;
            case 1: concatenated(scratch, input); break;
            default: cut(input); break;
        }
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(false, "every text is there: nothing fails");
    }
    return 0;
}
