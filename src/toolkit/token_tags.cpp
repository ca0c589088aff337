#include "toolkit/token_tags.h"

#include <array>
#include <charconv>
#include <limits>

namespace vd {

namespace {

// Full stops for the "S" code of a tag without form: the sign is a prefix of this run.
constexpr auto full_stops = [] {
    std::array<char, max_ellipsis_count> run{};
    for (char& c : run) c = '.';
    return run;
}();

// The value that follows the first occurrence of `search` ("f=" preceded by a blank), up to the next
// blank or the end of the tag; nothing when the tag lacks it. `blank_follows` tells which end it reached.
struct Attribute {
    std::string_view value;
    bool blank_follows = false;
};

std::optional<Attribute> find_attribute(std::string_view tag, std::string_view search) {
    const std::size_t at = tag.find(search);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = tag.substr(at + search.size());
    const std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) return Attribute{rest, false};
    return Attribute{rest.substr(0, blank), true};
}

// A decimal offset within 32 bits, an optional "-" before it; anything else reads as 0.
std::int32_t read_offset(std::string_view text) {
    std::int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return 0;
    return value;
}

// The sign a punctuation code stands for when the tag carries no form.
std::string_view sign_of_code(std::string_view code) {
    if (code == "E") return "!";
    if (code == "I") return "?";
    if (code == "V") return ",";
    if (code == "PT") return ".";
    if (code == "DP") return ":";
    if (code == "PO") return "(";
    if (code == "PF") return ")";
    if (code == "PV") return ";";
    if (code.size() > 1 && code.front() == 'S') {
        const std::string_view digits = code.substr(1);
        std::int32_t count = 0;
        const char* const end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, count);
        if (ec == std::errc{} && ptr == end && digits.front() != '-' && count <= max_ellipsis_count)
            return {full_stops.data(), static_cast<std::size_t>(count)};
    }
    return {};
}

ParsedTag parse_tag(std::string_view balise, bool with_offset) {
    ParsedTag tag;
    tag.balise = balise;
    // Nearly every tag is one the writers wrote: read in one pass, to the same parts (it holds no k=).
    if (PlainTag plain; read_plain_tag(balise, plain)) {
        tag.forme_balise = plain.forme;
        tag.lemme_balise = plain.lemme;
        tag.code_x = plain.code_x;
        return tag;
    }
    if (const auto f = find_attribute(balise, " f=")) tag.forme_balise = f->value;
    if (with_offset) {
        if (const auto k = find_attribute(balise, " k="); k && k->blank_follows)
            tag.decalage_k = read_offset(k->value);
    }
    if (const auto l = find_attribute(balise, " l=")) tag.lemme_balise = l->value;
    if (const auto x = find_attribute(balise, " x=")) tag.code_x = x->value;
    if (tag.forme_balise.empty()) {
        tag.forme_balise = sign_of_code(tag.lemme_balise);
        tag.lemme_balise = tag.forme_balise;
    }
    return tag;
}

}  // namespace

ParsedTag ANALYSER_BALISE(std::string_view balise) { return parse_tag(balise, true); }

ParsedTag ANALYSER_BALISE_FORME_LEMME(std::string_view balise) { return parse_tag(balise, false); }

InitialNumber NOMBRE_INITIAL(std::string_view code_lemme) {
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    std::size_t digits = 0;
    while (digits < code_lemme.size() && code_lemme[digits] >= '0' && code_lemme[digits] <= '9') {
        value = value * 10 + (code_lemme[digits] - '0');
        if (value > max) value = max;
        ++digits;
    }
    return {static_cast<std::int32_t>(value), code_lemme.substr(digits)};
}

CategoryInflection SEPARER_CATEGORIE_FLEXION(std::string_view code_x) {
    const std::size_t colon = code_x.find(':');
    if (colon == std::string_view::npos) return {code_x, {}};
    return {code_x.substr(0, colon), code_x.substr(colon + 1)};
}

std::optional<LemmaParts> CLE_LEMME(std::string_view forme, std::string_view analyse,
                                    std::string& lemme_balise) {
    lemme_balise.clear();
    const std::size_t dot = analyse.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    LemmaParts parts;
    std::string_view category = analyse.substr(dot + 1);
    if (const std::size_t colon = category.find(':'); colon != std::string_view::npos)
        category = category.substr(0, colon);
    parts.chaine_travail = category;
    const InitialNumber number = NOMBRE_INITIAL(analyse.substr(0, dot));
    parts.nb_car_coupes = number.nb_car_coupes;
    parts.code_lemme = number.code_lemme;
    if (static_cast<std::size_t>(parts.nb_car_coupes) > forme.size()) return std::nullopt;
    lemme_balise.reserve(forme.size() + parts.code_lemme.size() + 1 + category.size());
    lemme_balise.append(forme.substr(0, forme.size() - static_cast<std::size_t>(parts.nb_car_coupes)));
    lemme_balise.append(parts.code_lemme);
    lemme_balise.push_back('_');
    lemme_balise.append(category);
    return parts;
}

bool tag_can_carry(std::string_view value) {
    for (const char c : value) {
        const auto code = static_cast<unsigned char>(c);
        if (code <= 32 || code == 127 || c == '<' || c == '>' || c == '=' || c == '"') return false;
    }
    return true;
}

bool tag_can_carry_words(std::string_view words) {
    for (std::size_t start = 0;;) {
        const std::size_t blank = words.find(' ', start);
        if (!tag_can_carry(words.substr(start, blank - start))) return false;
        if (blank == std::string_view::npos) return true;
        start = blank + 1;
    }
}

bool read_plain_tag(std::string_view tag, PlainTag& out) {
    const std::size_t blank = tag.find(' ');
    if (blank == std::string_view::npos) return false;
    out.kind_size = blank + 1;
    out.lemme = {};
    out.code_x = {};
    std::size_t p = out.kind_size;
    char last = 0;  // the attribute read last: 'f', 'l' or 'x'
    for (;;) {
        if (p + 2 > tag.size() || tag[p + 1] != '=') return false;
        const char name = tag[p];
        // f first, then l, then x, each at most once.
        if (name == 'f' ? last != 0 : name == 'l' ? last != 'f' : name == 'x' ? (last != 'f' && last != 'l') : true)
            return false;
        const std::size_t value = p + 2;
        const std::size_t end = tag.find(' ', value);
        if (end == std::string_view::npos || end == value) return false;
        const std::string_view v = tag.substr(value, end - value);
        (name == 'f' ? out.forme : name == 'l' ? out.lemme : out.code_x) = v;
        last = name;
        p = end + 1;
        if (p + 1 == tag.size() && tag[p] == '>') return true;
    }
}

}  // namespace vd
