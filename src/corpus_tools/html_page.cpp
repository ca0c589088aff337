#include "corpus_tools/html_page.h"

#include "platform/numbers.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";

// Appends `text` with every occurrence of `what` left out, found left to right in one pass (what the
// removal uncovers is not looked at again).
void append_without(std::string_view text, std::string_view what, std::string& out) {
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what)) {
        out.append(text.substr(0, at));
        text.remove_prefix(at + what.size());
    }
    out.append(text);
}

// Appends `text` without its line ends: every CR LF, lone LF and lone CR. A page saved with bare line
// feeds then gives the text of its CR LF twin, and no line end of the page reaches the paragraph lines.
void append_without_line_ends(std::string_view text, std::string& out) {
    for (const char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
}

std::string_view first_line_rule(std::string_view piece) {
    const std::string_view line = piece.substr(0, piece.find_first_of("\r\n"));
    const std::size_t blank = line.find(' ');
    return blank == std::string_view::npos ? line : line.substr(blank + 1);
}

// Whether the inside of a tag names one that the paragraph text keeps.
bool kept_tag(std::string_view inside) {
    return inside == "/u" || inside == "u" || inside == "/i" || inside == "i" || inside == "/b" || inside == "b" ||
           inside == "br" || inside.starts_with("tiret");
}

// Joins the lines of the body again at their "<br>", pulling the first word of a line up to the line
// before it when that line ends with "-".
void join_cut_words(std::string_view body, std::string& out) {
    StringSplit lines;
    DECOUPER_CHAINE(body, "<br>", lines);
    std::string_view previous = lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (previous.ends_with('-')) {
            // d: the position from 1 of the first blank or "<" of the line, 0 when it holds neither.
            const std::size_t cut = line.find_first_of(" <");
            const long long d = cut == std::string_view::npos ? 0 : static_cast<long long>(cut) + 1;
            const std::string_view moved = d == 0 ? line : line.substr(0, cut);
            std::string_view rest = d == 0 ? std::string_view{} : line.substr(cut);
            if (rest.starts_with(' ')) rest.remove_prefix(1);
            out.append(previous.substr(0, previous.size() - 1));
            out.append(moved);
            out.append("<tiret v=");
            append_whole(out, d - 1);
            out.append("><br>");
            previous = rest;
        } else {
            out.append(previous);
            out.append("<br>");
            previous = line;
        }
    }
    out.append(previous);
}

// Keeps the text and the kept tags, and turns the paragraph divisions into "<p>" ... "</p>".
void keep_paragraphs(std::string_view body, std::string& out) {
    StringSplit pieces;
    DECOUPER_CHAINE(body, "<", pieces);
    // What stands before the first "<" is text.
    out.append(pieces[0]);
    bool paragraph_open = false;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        if (piece.empty()) continue;
        const std::size_t close = piece.find('>');
        if (close == std::string_view::npos) {
            // A "<" in the text, which opens no tag.
            out.push_back('<');
            out.append(piece);
            continue;
        }
        const std::string_view inside = piece.substr(0, close);
        if (kept_tag(inside)) {
            out.push_back('<');
            out.append(inside);
            out.push_back('>');
        } else if (inside.starts_with("div class=paragraph")) {
            out.append(paragraph_open ? "</p><p>" : "<p>");
            paragraph_open = true;
        }
        out.append(piece.substr(close + 1));
    }
}

}  // namespace

HtmlPage convert_html_page(std::string_view page) {
    HtmlPage result;
    std::string_view body = page;
    constexpr std::string_view head_close = "</head>";
    if (const std::size_t h = page.find(head_close); h != std::string_view::npos) {
        StringSplit pieces;
        DECOUPER_CHAINE(page.substr(0, h + head_close.size()), ".font", pieces);
        result.head = pieces[0];
        for (std::size_t i = 1; i < pieces.size(); ++i) result.rules.emplace_back(first_line_rule(pieces[i]));
        // What lies between "</head>" and the next "<" is text; the closing tag itself gives nothing.
        body = page.substr(h + head_close.size());
    }
    if (const std::size_t table = body.find("<table"); table != std::string_view::npos) body.remove_prefix(table);
    constexpr std::string_view table_close = "</table>";
    if (const std::size_t end = body.rfind(table_close); end != std::string_view::npos)
        body = body.substr(0, end + table_close.size());

    std::string one_line;
    append_without_line_ends(body, one_line);

    std::string divided;
    constexpr std::string_view division = "<div class=paragraph";
    {
        std::string_view rest = one_line;
        for (std::size_t at = rest.find(division); at != std::string_view::npos; at = rest.find(division, 1)) {
            ++result.paragraph_count;
            divided.append(rest.substr(0, at));
            divided.append(crlf);
            rest.remove_prefix(at);
        }
        divided.append(rest);
    }

    std::string joined;
    join_cut_words(divided, joined);

    std::string kept;
    keep_paragraphs(joined, kept);
    kept.append("</p>");

    std::string flat;
    append_without(kept, crlf, flat);
    std::string_view paragraphs = flat;
    // A text that opens with its first paragraph loses that "<p>", which the next cut puts back.
    if (paragraphs.starts_with("<p>")) paragraphs.remove_prefix(3);

    std::string lined;
    StringSplit pieces;
    DECOUPER_CHAINE(paragraphs, "<p>", pieces);
    for (const std::string_view piece : pieces) {
        lined.append(crlf);
        lined.append("<p>");
        lined.append(piece);
    }
    append_without(lined, "\r\n<p></p>", result.text);
    return result;
}

}  // namespace vd
