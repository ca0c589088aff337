#pragma once
// Whether the tags of a tagged text carry a dictionary line written by a command: the line is put into
// the tags the automatic pass would write for it, each tag into a tagged line, and the line is read back
// by the readers of the tagged texts (the line cut, the splitter, ANALYSER_BALISE). Nothing here asks the
// writer's own check: a line that it lets through and a tag cannot carry ends the run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/formats/compound_files.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

namespace vd::fuzz {

// The value that follows `name` (" flex=") in `tag`, up to the next blank; empty when it is absent.
inline std::string_view tag_value(std::string_view tag, std::string_view name) {
    const std::size_t at = tag.find(name);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = tag.substr(at + name.size());
    return rest.substr(0, rest.find(' '));
}

// `tag` put into a tagged line before its word comes back as that one tag, and its form, lemma and code
// come back whole.
inline void check_tag_reads_back(const std::string& tag, std::string_view form, std::string_view lemma,
                                 std::string_view code, std::string_view code_name) {
    const std::string line = tag + "mot";
    std::vector<std::string_view> lines;
    split_lines(line, lines);
    check(lines.size() == 1, "a tag holds no line end");
    // The indexer of the tagged texts refuses a tag holding a TAB; the index files are lines of text.
    for (const char c : tag) {
        const auto code_point = static_cast<unsigned char>(c);
        check(code_point >= 32 && code_point != 127, "a tag holds no control character");
    }
    LineSplit split;
    DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
    check(split.count() == 1 && split.tag(0) == tag && split.gap(0).empty() && split.gap(1) == "mot",
          "the splitter reads the tag whole, and nothing more");
    const ParsedTag parsed = ANALYSER_BALISE(split.tag(0));
    check(parsed.forme_balise == form, "the tag gives back the form");
    check(parsed.lemme_balise == lemma, "the tag gives back the lemma");
    const std::string_view code_read = code_name == " x=" ? parsed.code_x : tag_value(split.tag(0), code_name);
    check(code_read == code, "the tag gives back the code");
}

// A line of the simple-form dictionary as the automatic pass writes it: each analysis decoded
// ("<M f=chevaux l=cheval_SM x=p >"), and for a form of several analyses the analyses whole as its l=.
// A line with an empty form makes no tag of a word and is not judged.
inline void check_dictionary_line_in_tag(std::string_view line) {
    const std::optional<DictionaryLine> parts = parse_dictionary_line(line);
    if (!parts || parts->forme.empty()) return;
    std::string lemma;
    for_each_analysis(parts->analyses, [&](std::string_view piece) {
        const std::optional<DictionaryAnalysis> decoded = decode_analysis(parts->forme, piece);
        check(decoded.has_value(), "every analysis written decodes");
        lemma_of(parts->forme, *decoded, lemma);
        lemma += '_';
        lemma += decoded->categorie;
        std::string tag = "<M f=" + std::string(parts->forme) + " l=" + lemma;
        if (!decoded->code_x.empty()) tag += " x=" + std::string(decoded->code_x);
        tag += " >";
        check_tag_reads_back(tag, parts->forme, lemma, decoded->code_x, " x=");
        return true;
    });
    check_tag_reads_back("<M f=" + std::string(parts->forme) + " l=" + std::string(parts->analyses) + " >",
                         parts->forme, parts->analyses, {}, " x=");
}

// A line of the compound dictionary as the compound marking writes it: the words joined by "_", the
// lemma (the words when the analysis has none) with its blanks joined the same way, "_" and the
// category, and the inflection code as flex= ("<MC f=pomme_de_terre l=pomme_de_terre_SF flex=s >").
inline void check_compound_line_in_tag(std::string_view line) {
    const std::optional<CompoundLine> parts = parse_compound_line(line);
    check(parts.has_value(), "every compound line written holds a comma");
    const std::optional<CompoundAnalysis> analysis = decode_compound_analysis(parts->analyse);
    check(analysis.has_value(), "every compound analysis written decodes");
    const auto joined = [](std::string_view words) {
        std::string out(words);
        for (char& c : out)
            if (c == ' ') c = '_';
        return out;
    };
    const std::string form = joined(parts->mots);
    if (form.empty()) return;
    const std::string lemma = joined(analysis->lemme.empty() ? parts->mots : analysis->lemme) + "_" +
                              std::string(analysis->categorie);
    std::string tag = "<MC f=" + form + " l=" + lemma;
    if (!analysis->code_flexion.empty()) tag += " flex=" + std::string(analysis->code_flexion);
    tag += " >";
    check_tag_reads_back(tag, form, lemma, analysis->code_flexion, " flex=");
}

}  // namespace vd::fuzz
