#include "corpus_tools/tei_debates_import.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/letter_case.h"
#include "platform/soft_hyphen.h"
#include "platform/text.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/utf8_conversion.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>

namespace vd {

namespace {

long line_of(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Where an element's "<" stands (the parser reports where its name begins).
std::size_t start_of(const pugi::xml_node& node) { return static_cast<std::size_t>(node.offset_debug()) - 1; }

// Just after the ">" that ends the start tag of the element whose "<" is at `at`, quoted values
// skipped; `self_closing` tells an empty-element tag.
std::size_t end_of_start_tag(std::string_view text, std::size_t at, bool* self_closing = nullptr) {
    char quote = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            if (self_closing) *self_closing = i > at && text[i - 1] == '/';
            return i + 1;
        }
    }
    return text.size();
}

// What may follow "<?xml" in a declaration: a blank of XML (a blank, a tab or a line end), taken here as
// any blank or control character.
constexpr bool is_xml_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool named(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && name == node.name();
}

// Every element of the document in document order, with the ones this import reads sorted out.
struct Marks {
    std::vector<pugi::xml_node> debates;
    std::vector<pugi::xml_node> titles, arguments, paragraphs, utterances;
};

void collect(const pugi::xml_node& node, Marks& marks) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (named(child, "TEI")) marks.debates.push_back(child);
        else if (named(child, "title")) marks.titles.push_back(child);
        else if (named(child, "argument")) marks.arguments.push_back(child);
        else if (named(child, "p")) marks.paragraphs.push_back(child);
        else if (named(child, "u") && child.attribute("who")) marks.utterances.push_back(child);
        collect(child, marks);
    }
}

// The first element of `list` (in document order) whose "<" lies in [from, to).
const pugi::xml_node* first_in(const std::vector<pugi::xml_node>& list, std::size_t from, std::size_t to) {
    const auto it = std::lower_bound(list.begin(), list.end(), from,
                                     [](const pugi::xml_node& n, std::size_t at) { return start_of(n) < at; });
    return it != list.end() && start_of(*it) < to ? &*it : nullptr;
}

Failure debate_failure(std::size_t k, std::string_view what) {
    return Failure(std::string("Débat "_w) + std::to_string(k) + " : " + std::string(what));
}

// The character an entity or character reference names ("&amp;", "&#287;"), as Windows-1252 bytes:
// a character the set lacks as its base letter, or nothing (platform/base_letters.h). Nothing when
// `name` (what stands between "&" and ";") names none, and the reference is then kept as written.
std::optional<std::string> entity_text(std::string_view name) {
    if (name == "amp") return "&";
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "quot") return "\"";
    if (name == "apos") return "'";
    // The soft hyphen's own entity, which TEI texts taken from web pages keep.
    if (name == "shy") return "\xAD";
    if (!name.starts_with('#') || name.size() < 2) return std::nullopt;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    char32_t code = 0;
    for (const char c : digits) {
        unsigned d;
        if (is_digit(c)) d = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        code = code * (hex ? 16 : 10) + d;
    }
    std::string utf8, text;
    if (code == 0 || code > 0x10FFFF) return text;  // no character: the reference leaves nothing
    append_utf8(utf8, code);
    append_from_utf8(text, utf8, Unconvertible::base_letter);
    return text;
}

// A character of a word, which markup between two of them parts: a letter or a digit.
constexpr bool in_word(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return is_digit(c) || is_capital(byte) || is_small_letter(byte);
}

// The length of the reference at `xml[at]` ("&"), its text into `decoded`; 0 when it names no character,
// and it is then kept as written.
std::size_t reference_at(std::string_view xml, std::size_t at, std::optional<std::string>& decoded) {
    const std::size_t semicolon = xml.find(';', at + 1);
    decoded = semicolon == std::string_view::npos || semicolon - at > 12 ? std::nullopt
                                                                          : entity_text(xml.substr(at + 1, semicolon - at - 1));
    return decoded ? semicolon + 1 - at : 0;
}

// Appends the reference decoded at the end of `out`, `next` the character that follows it: a soft hyphen
// written as a reference is the one a UTF-8 file holds, inside a word no character of the word
// ("inter&#173;nationale" is "internationale").
void append_reference(std::string& out, const std::string& decoded, std::optional<char> next) {
    const bool inside_word = decoded == "\xAD" && !out.empty() && next &&
                             soft_hyphen_inside_word(to_unicode(out.back()), to_unicode(*next));
    if (!inside_word) out += decoded;
}

// The text of an utterance as the corpus carries it: its entities and character references decoded,
// CDATA kept as written, comments dropped, and every other piece of markup (an inner element's tags, the
// end tags that follow the utterance) taken as a word break: "budget<lb/>primitif<note>voir" is three
// words, as a reader of the transcript sees them; beside a sign or a blank it leaves nothing.
std::string utterance_text(std::string_view xml) {
    std::string out;
    out.reserve(xml.size());
    bool break_pending = false;
    // Before a character of the text: the blank that markup between two words stands for.
    const auto text_follows = [&](char next) {
        if (break_pending && !out.empty() && in_word(out.back()) && in_word(next)) out += ' ';
        break_pending = false;
    };
    std::size_t i = 0;
    while (i < xml.size()) {
        const char c = xml[i];
        if (c == '<') {
            if (xml.substr(i).starts_with("<![CDATA[")) {
                const std::size_t end = xml.find("]]>", i + 9);
                const std::string_view cdata = xml.substr(i + 9, end == std::string_view::npos ? end : end - i - 9);
                if (!cdata.empty()) text_follows(cdata.front());
                out += cdata;
                i = end == std::string_view::npos ? xml.size() : end + 3;
            } else if (xml.substr(i).starts_with("<!--")) {
                const std::size_t end = xml.find("-->", i + 4);
                i = end == std::string_view::npos ? xml.size() : end + 3;
            } else {
                i = end_of_start_tag(xml, i);
                break_pending = true;
            }
            continue;
        }
        std::optional<std::string> decoded;
        if (const std::size_t length = c == '&' ? reference_at(xml, i, decoded) : 0; length > 0) {
            i += length;
            if (!decoded->empty()) text_follows(decoded->front());
            append_reference(out, *decoded, i < xml.size() ? std::optional<char>(xml[i]) : std::nullopt);
        } else {
            text_follows(c);
            out += c;
            ++i;
        }
    }
    return out;
}

// An attribute value or an element's text as the header carries it: its references decoded, as in an
// utterance, so that one speaker is one label whichever set the file is in ("Š&#262;EKI&#262;" in a
// Windows-1252 file is "ŠCEKIC", as "ŠĆEKIĆ" in a UTF-8 file is).
std::string decoded_text(std::string_view xml) {
    std::string out;
    std::optional<std::string> decoded;
    for (std::size_t i = 0; i < xml.size();) {
        if (const std::size_t length = xml[i] == '&' ? reference_at(xml, i, decoded) : 0; length > 0) {
            i += length;
            append_reference(out, *decoded, i < xml.size() ? std::optional<char>(xml[i]) : std::nullopt);
        } else {
            out += xml[i++];
        }
    }
    return out;
}

// `source` cut before each XML declaration ("<?xml" and a blank) but one that opens it, with the
// byte-order mark an editor put before it: the files a user joined, each as it was saved.
std::vector<std::string_view> declared_pieces(std::string_view source) {
    constexpr std::string_view declaration = "<?xml";
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = source.find(declaration, 1); at != std::string_view::npos;
         at = source.find(declaration, at + 1)) {
        const std::size_t after = at + declaration.size();
        if (after >= source.size() || !is_xml_blank(source[after])) continue;
        const std::size_t cut = at >= mark.size() && source.substr(at - mark.size(), mark.size()) == mark ? at - mark.size() : at;
        if (cut <= start) continue;
        pieces.push_back(source.substr(start, cut - start));
        start = cut;
    }
    pieces.push_back(source.substr(start));
    return pieces;
}

void append_utterance_text(std::string& out, std::string_view xml) {
    const std::string text = utterance_text(xml);
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        out += line;
        out += ' ';
    }
    out += "\r\n";
}

}  // namespace

SpeakerTable read_speaker_table(std::string_view setting) {
    SpeakerTable table;
    StringSplit pairs;
    split_string(setting, ";", false, pairs);
    for (const std::string_view pair : pairs) {
        const std::size_t colon = pair.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view label = trim_blanks(pair.substr(0, colon));
        if (!label.empty()) table[std::string(label)] = std::string(trim_blanks(pair.substr(colon + 1)));
    }
    return table;
}

std::vector<std::string> import_tei_debates(std::string_view source, std::string_view source_path,
                                            const SpeakerTable& speakers, TeiSourceRead* read) {
    // UTF-16 holds a NUL byte in every ASCII character, which no parse of UTF-8 or Windows-1252 gets
    // past: the user is told how to save the file instead, wherever that text stands in it.
    if (!utf16_stretches(source).empty()) throw Failure(std::string(utf16_refusal), std::string(source_path));
    // Files of debates joined (as `cat` joins them) may have been saved in either set: each piece that
    // opens with an XML declaration is read in the set decided on its own bytes.
    const std::vector<std::string_view> pieces = declared_pieces(source);
    const std::vector<PieceRead> sets = read_in_runs(pieces, std::vector<bool>(pieces.size(), true));
    std::string text, piece_text;
    TeiSourceRead tally;
    bool utf8 = false, windows_1252 = false;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        read_in_charset(pieces[k], sets[k].charset, piece_text, &tally.losses);
        text += piece_text;
        utf8 = utf8 || sets[k].charset == SourceCharset::utf8;
        if (sets[k].charset != SourceCharset::windows_1252) continue;
        windows_1252 = true;
        // The mark an editor put before a piece is no letter of it.
        tally.sequences_read_as_windows_1252 +=
            sets[k].census.sequences - (pieces[k].starts_with("\xEF\xBB\xBF") ? 1 : 0);
    }
    tally.charset = windows_1252 ? SourceCharset::windows_1252 : utf8 ? SourceCharset::utf8 : SourceCharset::ascii;
    tally.mixed = utf8 && windows_1252;
    if (read) *read = std::move(tally);

    // Minimal parsing keeps the buffer as it was, so the offsets the parser reports are byte offsets
    // of `text`; the structure is still checked whole.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_minimal, pugi::encoding_utf8);
    if (!parsed)
        throw Failure(std::string("XML mal formé : "_w) + parsed.description(), std::string(source_path),
                      line_of(text, static_cast<std::size_t>(parsed.offset)));

    Marks marks;
    collect(document, marks);
    // Where one utterance's text stops: the next utterance, the next part or the next debate.
    std::vector<std::size_t> boundaries;
    for (const auto* list : {&marks.debates, &marks.arguments, &marks.utterances})
        for (const pugi::xml_node& n : *list) boundaries.push_back(start_of(n));
    std::sort(boundaries.begin(), boundaries.end());
    const auto next_boundary = [&](std::size_t after) {
        const auto it = std::upper_bound(boundaries.begin(), boundaries.end(), after);
        return it == boundaries.end() ? text.size() : *it;
    };

    std::vector<std::string> files;
    for (std::size_t d = 0; d < marks.debates.size(); ++d) {
        const std::size_t k = d + 1;
        const std::size_t begin = start_of(marks.debates[d]);
        const std::size_t end = d + 1 < marks.debates.size() ? start_of(marks.debates[d + 1]) : text.size();

        const pugi::xml_node* title = first_in(marks.titles, begin, end);
        if (!title) throw debate_failure(k, "pas de titre");
        const std::size_t title_text = end_of_start_tag(text, start_of(*title));
        const std::string_view title_words = std::string_view(text).substr(title_text);
        const std::string date = decoded_text(title_words.substr(0, title_words.find('<'))).substr(0, 4);

        std::vector<std::size_t> parts;
        for (const pugi::xml_node* a = first_in(marks.arguments, begin, end); a;
             a = first_in(marks.arguments, start_of(*a) + 1, end))
            parts.push_back(start_of(*a));
        if (parts.empty()) throw debate_failure(k, "pas d'argument");

        std::string out;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const std::size_t part_end = p + 1 < parts.size() ? parts[p + 1] : end;
            const pugi::xml_node* paragraph = first_in(marks.paragraphs, parts[p], part_end);
            if (!paragraph) throw debate_failure(k, "partie " + std::to_string(p + 1) + " sans paragraphe");
            bool empty_paragraph = false;
            const std::size_t theme_at = end_of_start_tag(text, start_of(*paragraph), &empty_paragraph);
            std::string theme;
            if (!empty_paragraph) {
                const std::string_view paragraph_text = std::string_view(text).substr(theme_at);
                theme = decoded_text(paragraph_text.substr(0, paragraph_text.find("</p>")));
                theme.resize(std::min(theme.size(), theme.find(' ')));
            }
            for (const pugi::xml_node* u = first_in(marks.utterances, start_of(*paragraph), part_end); u;
                 u = first_in(marks.utterances, start_of(*u) + 1, part_end)) {
                const std::string speaker = decoded_text(u->attribute("who").value());
                const auto party = speakers.find(speaker);
                begin_text_header(out);
                add_header_attribute(out, "DATE", date);
                add_header_attribute(out, "THEME", theme);
                add_header_attribute(out, "LOCUTEUR", speaker);
                add_header_attribute(out, "parti", party == speakers.end() ? std::string_view("MEDIA")
                                                                            : std::string_view(party->second));
                end_text_header(out);
                out += "\r\n";
                const std::size_t from = end_of_start_tag(text, start_of(*u));
                append_utterance_text(out, std::string_view(text).substr(from, next_boundary(start_of(*u)) - from));
            }
        }
        files.push_back(std::move(out));
    }
    return files;
}

}  // namespace vd
