// The tag parsers of the three windows and the decoders of a dictionary analysis. The input is a tag;
// after its first LF, the rest is an analysis decoded against the tag's form.

#include "fuzz/fuzz_support.h"
#include "toolkit/token_tags.h"

using namespace vd;

namespace {

// A field is a view into the tag, or the sign of a punctuation code (full stops and the signs of
// "E", "I", "V", "DP", "PO", "PF", "PV").
bool field_ok(std::string_view field, std::string_view tag) {
    if (field.empty() || fuzz::views_into(field, tag)) return true;
    return field.find_first_not_of(".!?,:();") == std::string_view::npos;
}

void check_parse(const ParsedTag& p, std::string_view tag) {
    fuzz::check(p.balise.data() == tag.data() && p.balise.size() == tag.size(), "balise is the tag");
    fuzz::check(field_ok(p.forme_balise, tag), "form views into the tag or is a sign");
    fuzz::check(field_ok(p.lemme_balise, tag), "lemma views into the tag or is a sign");
    fuzz::check(p.code_x.empty() || fuzz::views_into(p.code_x, tag), "x= views into the tag");
}

}  // namespace

VD_FUZZ_ENTRY(token_tags) {
    const std::string_view input = fuzz::bytes_of(data, size);
    const std::size_t lf = input.find('\n');
    const std::string_view tag = input.substr(0, lf);

    const ParsedTag full = ANALYSER_BALISE(tag);
    check_parse(full, tag);
    const ParsedTag short_parse = ANALYSER_BALISE_FORME_LEMME(tag);
    check_parse(short_parse, tag);
    fuzz::check(short_parse.decalage_k == 0, "the statistics parse reads no offset");
    fuzz::check(short_parse.forme_balise == full.forme_balise && short_parse.lemme_balise == full.lemme_balise,
                "both parses agree on form and lemma");

    // A tag as the writers write it is read in one pass: to the parts the general rule finds (each
    // attribute's first " f=", " l=", " x=", its value up to the next blank), and no offset.
    if (PlainTag plain; read_plain_tag(tag, plain)) {
        const auto attribute = [&](std::string_view name) -> std::string_view {
            const std::size_t at = tag.find(name);
            if (at == std::string_view::npos) return {};
            const std::size_t from = at + name.size(), blank = tag.find(' ', from);
            return tag.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from);
        };
        fuzz::check(plain.forme == full.forme_balise && plain.lemme == full.lemme_balise && plain.code_x == full.code_x,
                    "a plain tag parses to its plain parts");
        fuzz::check(full.forme_balise == attribute(" f=") && full.lemme_balise == attribute(" l=") &&
                        full.code_x == attribute(" x=") && full.decalage_k == 0,
                    "a plain tag's parts are those the general rule finds");
    }

    const InitialNumber number = NOMBRE_INITIAL(full.lemme_balise);
    fuzz::check(number.nb_car_coupes >= 0, "a cut count is not negative");
    const CategoryInflection parts = SEPARER_CATEGORIE_FLEXION(full.code_x);
    fuzz::check(parts.chaine_travail.size() + parts.code_x.size() <= full.code_x.size(), "the split stays inside");

    if (lf != std::string_view::npos) {
        const std::string_view analyse = input.substr(lf + 1);
        std::string lemme;
        const auto decoded = CLE_LEMME(full.forme_balise, analyse, lemme);
        if (!decoded) fuzz::check(lemme.empty(), "a refused analysis leaves the lemma empty");
        else fuzz::check(decoded->nb_car_coupes >= 0, "a decoded cut count is not negative");
    }
    return 0;
}
