/*
 * Cuts dictionary lines into form and analyses, decodes an analysis into the parts that rebuild
 * its lemma, and names the fault when either step fails. Parsing and decoding return nothing on
 * damage; the checked variants call them and turn that into a failure with file and line. The
 * reason is worked out after the failure, so lines that read pay nothing for it. A lemma is
 * rebuilt from a form and the analysis decoded against that same form.
 */
#include "toolkit/formats/dictionary_line.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/string_split.h"

namespace vd {

std::string_view fault_message(DictionaryFault fault) {
    switch (fault) {
        case DictionaryFault::no_comma: return "ligne de dictionnaire sans virgule";
        case DictionaryFault::analysis_without_dot: return "analyse sans point";
        case DictionaryFault::cut_beyond_form: return "coupe plus longue que la forme";
        case DictionaryFault::control_in_form: return "caractère de contrôle dans la forme"_w;
        case DictionaryFault::sign_in_form: return R"(blanc, "<", ">", "=" ou guillemet dans la forme)";
        case DictionaryFault::sign_in_analysis:
            return "caractère de contrôle, blanc, \"<\", \">\", \"=\" ou guillemet dans l'analyse"_w;
        case DictionaryFault::none: break;
    }
    return {};
}

void throw_dictionary_fault(DictionaryFault fault, std::string_view file, long number) {
    throw Failure(std::string(fault_message(fault)), std::string(file), number);
}

std::optional<DictionaryLine> parse_dictionary_line(std::string_view line) {
    const std::optional<FirstCut> cut = cut_at_first(line, ',');
    return cut ? std::optional<DictionaryLine>(DictionaryLine{cut->before, cut->after}) : std::nullopt;
}

DictionaryLine checked_dictionary_line(std::string_view line, std::string_view file, long number) {
    const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
    if (!parsed) throw_dictionary_fault(DictionaryFault::no_comma, file, number);
    return *parsed;
}

std::optional<DictionaryAnalysis> decode_analysis(std::string_view forme, std::string_view analyse) {
    const std::size_t dot = analyse.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    // Looks for the cut count before the first "." alone, so digits in the category are not taken
    // for it. In "2l.SM:p" the piece "2l" gives 2 and "l".
    const InitialNumber cut = NOMBRE_INITIAL(analyse.substr(0, dot));
    // NOMBRE_INITIAL saturates a count too large for 32 bits, which no form can match either.
    if (static_cast<std::size_t>(cut.nb_car_coupes) > forme.size()) return std::nullopt;
    const CategoryInflection tail = SEPARER_CATEGORIE_FLEXION(analyse.substr(dot + 1));
    return DictionaryAnalysis{cut.nb_car_coupes, cut.code_lemme, tail.chaine_travail, tail.code_x};
}

DictionaryFault analysis_fault(std::string_view forme, std::string_view analyse) {
    if (analyse.find('.') == std::string_view::npos) return DictionaryFault::analysis_without_dot;
    // Relies on decode_analysis having just two ways to fail: with a "." present, a failure can
    // only be the cut. A third way added there would be misnamed here.
    return decode_analysis(forme, analyse) ? DictionaryFault::none : DictionaryFault::cut_beyond_form;
}

DictionaryAnalysis checked_analysis(std::string_view forme, std::string_view analyse, std::string_view file,
                                    long number) {
    const std::optional<DictionaryAnalysis> decoded = decode_analysis(forme, analyse);
    if (!decoded) throw_dictionary_fault(analysis_fault(forme, analyse), file, number);
    return *decoded;
}

LemmaParts checked_lemma_key(std::string_view forme, std::string_view analyse, std::string& lemme_balise,
                             std::string_view file, long number) {
    const std::optional<LemmaParts> parts = CLE_LEMME(forme, analyse, lemme_balise);
    if (!parts) throw_dictionary_fault(analysis_fault(forme, analyse), file, number);
    return *parts;
}

DictionaryFault form_fault(std::string_view forme) {
    if (tag_can_carry(forme)) return DictionaryFault::none;
    // A NUL or a line-breaking byte inside a form would cut a tagged text's tag or line where it stands.
    const bool control = std::any_of(forme.begin(), forme.end(), [](char c) {
        // Where char is signed, an accented letter's byte is negative and would pass the test
        // below 32 as a control character without this cast.
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127;
    });
    // A form holding both kinds is reported for its control character; any other refusal by
    // tag_can_carry falls to sign_in_form.
    return control ? DictionaryFault::control_in_form : DictionaryFault::sign_in_form;
}

DictionaryFault dictionary_line_fault(std::string_view line) {
    DictionaryLine parts;
    return read_dictionary_line(line, parts, [](std::string_view, const DictionaryAnalysis&) {});
}

void lemma_of(std::string_view forme, const DictionaryAnalysis& analysis, std::string& lemme) {
    // Needs a cut no longer than the form, which decode_analysis has checked for that form; with a
    // shorter one the unsigned subtraction would wrap. For "chevaux" and a cut of 2, 7 - 2 keeps
    // "cheva", and the suffix "l" makes "cheval".
    lemme.assign(forme.substr(0, forme.size() - static_cast<std::size_t>(analysis.nb_car_coupes)));
    lemme += analysis.code_lemme;
}

}  // namespace vd
