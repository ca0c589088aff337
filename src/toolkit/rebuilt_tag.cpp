#include "toolkit/rebuilt_tag.h"

#include <charconv>
#include <functional>

namespace vd {

namespace {

// The value of an attribute as the tag holds it (" l=" ...): up to the next blank, or to the end of
// the tag when none follows.
std::string_view raw_attribute(std::string_view tag, std::string_view search) {
    const std::size_t at = tag.find(search);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = tag.substr(at + search.size());
    return rest.substr(0, rest.find(' '));
}

// The l= value as the tag holds it. The parser gives a tag without a form of its own the sign of its
// code as lemma (and an empty one to the hidden article); a rebuilt tag keeps the code itself. A form
// the parser read from f= is a view into the tag; the sign of a code is not.
std::string_view lemma_as_written(std::string_view tag, const ParsedTag& parsed) {
    const std::string_view forme = parsed.forme_balise;
    const std::less<const char*> before;
    const bool own_form = !forme.empty() && !before(forme.data(), tag.data()) && before(forme.data(), tag.data() + tag.size());
    return own_form ? parsed.lemme_balise : raw_attribute(tag, " l=");
}

}  // namespace

void append_rebuilt_tag(std::string& out, std::string_view tag, const ParsedTag& parsed, std::optional<std::int64_t> offset) {
    out += tag.substr(0, tag.find(' ') + 1);
    if (offset) {
        char digits[24];
        out += "k=";
        out.append(digits, std::to_chars(digits, digits + sizeof digits, *offset).ptr);
        out += ' ';
    }
    out += "f=";
    out += parsed.forme_balise;
    if (const std::string_view lemme = lemma_as_written(tag, parsed); !lemme.empty()) {
        out += " l=";
        out += lemme;
    }
    if (!parsed.code_x.empty()) {
        out += " x=";
        out += parsed.code_x;
    }
    out += " >";
}

std::string_view rebuilt_tag(std::string_view tag, std::string& scratch) {
    if (PlainTag plain; read_plain_tag(tag, plain)) return tag;
    scratch.clear();
    append_rebuilt_tag(scratch, tag, ANALYSER_BALISE(tag));
    return scratch;
}

}  // namespace vd
