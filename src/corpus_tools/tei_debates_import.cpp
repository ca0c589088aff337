#include "corpus_tools/tei_debates_import.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/utf8_conversion.h"

#include <pugixml.hpp>

#include <algorithm>

namespace vd {

namespace {

// The encoding the XML declaration names, lower-cased; empty when there is no declaration or it
// names none.
std::string declared_encoding(std::string_view source) {
    if (!source.starts_with("<?xml")) return {};
    const std::string_view decl = source.substr(0, source.find("?>"));
    const std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    const std::size_t open = decl.find_first_of("\"'", at);
    if (open == std::string_view::npos) return {};
    const std::size_t close = decl.find(decl[open], open + 1);
    if (close == std::string_view::npos) return {};
    return folded_name(decl.substr(open + 1, close - open - 1));
}

bool is_utf8_source(std::string_view source) {
    if (source.starts_with("\xEF\xBB\xBF")) return true;
    const std::string encoding = declared_encoding(source);
    return encoding.empty() || encoding == "utf-8" || encoding == "utf8";
}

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

void append_utterance_text(std::string& out, std::string_view text) {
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
                                            const SpeakerTable& speakers) {
    const std::string text = is_utf8_source(source) ? CONVERTIR_UTF8_ANSI(source) : std::string(source);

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
        const std::string date = text.substr(title_text, 4);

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
            std::string_view theme;
            if (!empty_paragraph) {
                theme = std::string_view(text).substr(theme_at);
                theme = theme.substr(0, theme.find("</p>"));
                theme = theme.substr(0, theme.find(' '));
            }
            for (const pugi::xml_node* u = first_in(marks.utterances, start_of(*paragraph), part_end); u;
                 u = first_in(marks.utterances, start_of(*u) + 1, part_end)) {
                const std::string_view speaker = u->attribute("who").value();
                const auto party = speakers.find(std::string(speaker));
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
