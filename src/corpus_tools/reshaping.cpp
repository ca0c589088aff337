/*
 * Three reshapings of text held in memory: line feeds given a carriage return, listed texts joined
 * into one file, and very long lines cut at blanks. Only the joining touches the disk; the other
 * two return their result, and the caller of the cutter must look at the failure flag before using
 * the text.
 */
#include "corpus_tools/reshaping.h"

#include "platform/numbers.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/stamped_names.h"

namespace vd {

std::string reline_line_feeds(std::string_view bytes) {
    std::string out;
    // Room for one added character per 32 bytes; a text with shorter lines only makes the string
    // grow again.
    out.reserve(bytes.size() + bytes.size() / 32);
    for (char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string concatenate_texts(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste) {
    require_list_names(tab_liste, corpus);
    require_listed_texts(files, corpus, tab_liste);
    std::string out;
    std::string text;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        files.read_file_into(std::string(corpus) + "/" + tab_liste[i] + ".txt", text);
        const bool ends_with_crlf = text.ends_with("\r\n");
        if (i + 1 < tab_liste.size()) {
            out += text;
            if (!ends_with_crlf) out += "\r\n";
        } else {
            // Only one closing CR LF is taken off the last text, so a blank line before it is
            // kept. A list of one text comes straight here.
            out.append(text, 0, ends_with_crlf ? text.size() - 2 : text.size());
        }
    }
    std::string path = unused_path(files, std::string(corpus) + "/CONCAT.txt");
    files.write_file(path, out);
    return path;
}

LineCut cut_long_lines(std::string_view bytes) {
    LineCut out;
    std::vector<std::string_view> lines;
    split_lines(bytes, lines);
    const auto trace = [&out](long long value) {
        append_whole(out.trace, value);
        out.trace += "\r\n";
    };
    std::string line;
    for (std::string_view input : lines) {
        if (input.size() < long_line_length) {
            out.text += input;
            out.text += "\r\n";
            continue;
        }
        line.assign(input);
        // Passes are counted anew for each long line. The ninth is the last that can end it, so at
        // most eight cuts are possible, and a line over 9 x 119,999 = 1,079,991 characters is sure
        // to fail.
        for (int pass = 1;; ++pass) {
            if (pass == failing_pass) {
                out.failed = true;
                return out;
            }
            if (line.size() >= long_line_length) {
                // The piece ends after the block's last blank; what follows it goes back to the line. The
                // block stops one short of the length, so that a blank at its very end cannot make a
                // piece of the full length, which is what the cut is there to prevent.
                const std::string_view block(line.data(), long_line_length - 1);
                const std::size_t last_blank = block.rfind(' ');
                // A last blank at index 119,989 gives a piece of 119,990 characters, the blank
                // included. Without a blank the piece is 0 and the line stays as it was, so the
                // passes repeat until the failing one ends the loop.
                const std::size_t piece = last_blank == std::string_view::npos ? 0 : last_blank + 1;
                out.text.append(line, 0, piece);
                out.text += "\r\n";
                line.erase(0, piece);
                out.trace += "A ";
                trace(pass);
                trace(static_cast<long long>(piece));
                trace(static_cast<long long>(out.text.size()));
            } else {
                // The rest is never empty, since a cut takes at most 119,999 characters from a
                // line of 120,000 or more.
                out.text += line;
                out.text += "\r\n";
                out.trace += "B ";
                trace(pass);
                trace(static_cast<long long>(line.size()));
                trace(static_cast<long long>(out.text.size()));
                break;
            }
        }
    }
    return out;
}

}  // namespace vd
