/*
 * Reads, stages and checks the files of a compound half, and takes their lines apart. A line
 * splits at its first comma into words and analysis, and the analysis at its first dot, then at
 * the next colon. compound_line_fault returns what is wrong as a value, while
 * checked_compound_line and read_new_sequence_line throw Failure with the file and line number.
 */
#include "toolkit/formats/compound_files.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/list_run.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

std::string_view compound_half_name(CompoundHalf half) { return half == CompoundHalf::amb ? "amb" : "namb"; }

std::string compound_half_folder(std::string_view compounds, CompoundHalf half) {
    return path_in(compounds, compound_half_name(half));
}

// The match is exact, case included; any other answer, an empty one too, gives none rather than a
// Failure.
CompoundHalf half_named(std::string_view answer) {
    if (answer == "amb") return CompoundHalf::amb;
    if (answer == "namb") return CompoundHalf::namb;
    return CompoundHalf::none;
}

std::string compound_bucket_path(std::string_view half_folder, std::int32_t n, std::int32_t c) {
    // bucket_path refuses letter class 0, so that name is built here: n = 3 and c = 0 give
    // "3`.txt".
    if (c != 0) return bucket_path(half_folder, {n, c});
    return path_in(half_folder, std::to_string(n) + "`.txt");
}

CompoundHalfTexts read_compound_half(const FileReader& files, std::string_view half_folder) {
    CompoundHalfTexts texts;
    texts.reserve(nb_compound_bucket_files);
    for (const auto [n, c] : compound_buckets()) texts.push_back(files.read_file(compound_bucket_path(half_folder, n, c)));
    return texts;
}

void stage_compound_half(FileSetCommit& set, std::string_view half_folder, const CompoundHalfTexts& texts) {
    for (const auto [n, c] : compound_buckets())
        set.stage(compound_bucket_path(half_folder, n, c), texts.at(compound_bucket_index(n, c)));
}

std::int32_t compound_word_count(std::string_view line) {
    const std::string_view sequence = compound_sequence(line);
    // Two blanks give 3 words and an empty sequence gives 1; two blanks side by side count an
    // empty word between them.
    return static_cast<std::int32_t>(std::count(sequence.begin(), sequence.end(), ' ') + 1);
}

std::optional<CompoundLine> parse_compound_line(std::string_view line) {
    const std::optional<FirstCut> cut = cut_at_first(line, ',');
    return cut ? std::optional<CompoundLine>(CompoundLine{cut->before, cut->after}) : std::nullopt;
}

CompoundLine checked_compound_line(std::string_view line, std::string_view file, long number) {
    const std::optional<CompoundLine> parsed = parse_compound_line(line);
    if (!parsed) throw Failure(std::string(compound_fault_message(CompoundFault::no_comma)), std::string(file), number);
    return *parsed;
}

// "pomme de terre.N:fs" gives the lemma "pomme de terre", the category "N" and the inflection code
// "fs". Without a colon the code is empty, and a colon before the first dot stays in the lemma.
std::optional<CompoundAnalysis> decode_compound_analysis(std::string_view analyse) {
    const std::size_t dot = analyse.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view rest = analyse.substr(dot + 1);
    const std::size_t colon = rest.find(':');
    return CompoundAnalysis{analyse.substr(0, dot), rest.substr(0, colon),
                            colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1)};
}

void throw_compound_analysis_without_dot(std::string_view file, long number) {
    throw Failure(std::string(compound_fault_message(CompoundFault::analysis_without_dot)), std::string(file), number);
}

namespace {

// Whether every character of `text` but its blanks is one that a tag carries.
bool carried_between_blanks(std::string_view text) {
    // Each character is asked about alone, as a view of length one, so that blanks can be let
    // through.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || tag_can_carry({&c, 1}); });
}

}  // namespace

std::string_view compound_fault_message(CompoundFault fault) {
    switch (fault) {
        case CompoundFault::slash_or_bar: return "ligne de composé contenant \"/\" ou \"|\""_w;
        case CompoundFault::no_comma: return "ligne de composé sans virgule"_w;
        case CompoundFault::analysis_without_dot: return "analyse de composé sans point"_w;
        case CompoundFault::control_in_sequence: return "caractère de contrôle dans la séquence"_w;
        case CompoundFault::sign_in_sequence: return "\"<\", \">\", \"=\" ou guillemet dans la séquence"_w;
        case CompoundFault::sign_in_analysis: return fault_message(DictionaryFault::sign_in_analysis);
        case CompoundFault::none: break;
    }
    return {};
}

// The first fault found is the one returned, so the order of the tests decides what is reported
// for a line with several. The splits come before the character tests, which need their parts.
CompoundFault compound_line_fault(std::string_view line) {
    if (line.find_first_of("/|") != std::string_view::npos) return CompoundFault::slash_or_bar;
    const std::optional<CompoundLine> parsed = parse_compound_line(line);
    if (!parsed) return CompoundFault::no_comma;
    if (!decode_compound_analysis(parsed->analyse)) return CompoundFault::analysis_without_dot;
    // The same rule as a dictionary form's: a NUL or a line-breaking byte would cut a tag where it stands.
    const DictionaryFault words = form_fault(parsed->mots);
    if (words == DictionaryFault::control_in_form) return CompoundFault::control_in_sequence;
    // The blanks between the words, and those of a lemma written out, become "_" in the tag: what stands
    // between them, and the category and inflection code, must be what a tag carries.
    if (words != DictionaryFault::none && !carried_between_blanks(parsed->mots)) return CompoundFault::sign_in_sequence;
    // Dereferenced without a test because an analysis with no dot has already returned above.
    const CompoundAnalysis analysis = *decode_compound_analysis(parsed->analyse);
    if (!carried_between_blanks(analysis.lemme) || !tag_can_carry(analysis.categorie) ||
        !tag_can_carry(analysis.code_flexion))
        return CompoundFault::sign_in_analysis;
    return CompoundFault::none;
}

NewSequenceLine read_new_sequence_line(std::string_view line, std::string_view file, long number) {
    // fail always throws, so each step below may rely on the tests before it.
    const auto fail = [&](std::string_view what) { throw Failure(std::string(what), std::string(file), number); };
    const TabPair pair = checked_tab_pair(line, file, number);
    NewSequenceLine out;
    out.ligne = pair.cle;
    const std::string_view code = pair.valeur;
    if (code.empty() || !std::all_of(code.begin(), code.end(), is_digit)) fail("code de séquence autre que 0, 1 ou 2"_w);
    // Leading zeros aside, a code of more than one digit is above 2.
    const std::string_view digits = code.substr(std::min(code.find_first_not_of('0'), code.size() - 1));
    // At least one digit is left, so digits[0] exists: "002" becomes "2", and "00" keeps its last
    // "0". "12" keeps both digits and is refused.
    if (digits.size() > 1 || digits[0] > '2') fail("code de séquence autre que 0, 1 ou 2"_w);
    // The digit is cast straight to the enum, so the values of CompoundHalf are part of this file
    // format.
    out.half = static_cast<CompoundHalf>(digits[0] - '0');
    // Called only for its Failure when the sequence line has no comma; the parts are not used.
    checked_compound_line(out.ligne, file, number);
    out.n = compound_word_count(out.ligne);
    if (out.n > max_compound_words) fail("séquence de plus de huit mots"_w);
    out.c = CLE_ALPHA_LONGUEUR(out.ligne).classe_lettre;
    return out;
}

}  // namespace vd
