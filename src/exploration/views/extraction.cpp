#include "exploration/views/extraction.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"
#include "toolkit/ligatures.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";

bool is_word(std::string_view balise) { return balise.starts_with("<M "); }
bool is_compound(std::string_view balise) { return balise.starts_with("<MC "); }

void append_blanks(std::string_view gap, std::string& out) {
    out.append(static_cast<std::size_t>(std::count(gap.begin(), gap.end(), ' ')), ' ');
}

// A stop token of the expression extraction: its form occurs within ";:!?...", the empty form included.
bool is_stop(std::string_view forme) { return std::string_view(";:!?...").find(forme) != std::string_view::npos; }

void parse_forms(const LineSplit& split, std::vector<std::string_view>& forms) {
    forms.clear();
    for (const std::string_view balise : split.tags) forms.push_back(ANALYSER_BALISE(balise).forme_balise);
}

}  // namespace

ExtractionStrings read_extraction_strings(std::string_view answer, bool with_exclusions) {
    std::string_view wanted = answer;
    std::string_view excluded;
    if (with_exclusions) {
        if (const std::size_t percent = answer.find('%'); percent != std::string_view::npos) {
            wanted = answer.substr(0, percent);
            excluded = answer.substr(percent + 1);
        }
    }
    ExtractionStrings strings;
    StringSplit cut;
    // Spelt as the tagged texts spell their forms ("cœur" as "coeur"), as every typed word is, and with
    // the blank the texts hold between words wherever a blank was typed (a no-break space, a tab). A
    // string of blanks would be found in every text, as an empty one would: it is no string.
    const auto add = [&](std::string_view part, std::vector<std::string>& to) {
        DECOUPER_SANS_VIDES(part, "/", cut);
        // The blanks at the ends of a string are no part of it; those between its words are.
        for (const std::string_view piece : cut)
            if (const std::string_view string = trim_typed_blanks(piece); !string.empty())
                to.push_back(fold_typed_word(plain_blanks(string), false));
    };
    add(wanted, strings.chaines);
    add(excluded, strings.exclues);
    return strings;
}

std::string extraction_name(const ExtractionStrings& strings) {
    if (strings.chaines.empty()) return {};
    std::string name = strings.chaines.front();
    if (strings.chaines.size() > 1) name += "_ETC";
    return name;
}

bool holds_wanted_string(std::string_view text, const ExtractionStrings& strings) {
    const auto found = [text](const std::string& s) { return text.find(s) != std::string_view::npos; };
    return std::any_of(strings.chaines.begin(), strings.chaines.end(), found) &&
           std::none_of(strings.exclues.begin(), strings.exclues.end(), found);
}

bool is_sentence_header(std::string_view line) { return line.size() >= 12 && line.starts_with("<VRDN_ATTR "); }

SentenceExtractor::SentenceExtractor(ExtractionStrings strings, bool by_list)
    : strings_(std::move(strings)), by_list_(by_list) {
    // The forms are compared lower-cased: so are the strings ("Cœur" finds "coeur" and "Coeur").
    for (std::string& s : strings_.chaines) s = fold_typed_word(s, true);
    for (std::string& s : strings_.exclues) s = fold_typed_word(s, true);
}

void SentenceExtractor::extract_text(std::string_view tagged_text, std::string& entete, std::string& raw) {
    std::string pending;
    split_lines(tagged_text, lines_);
    const auto flush = [&] {
        if (pending.empty()) return;
        raw += entete;
        raw += crlf;
        raw += pending;
        pending.clear();
    };
    for (const std::string_view line : lines_) {
        if (line.empty()) continue;
        if (is_sentence_header(line)) {
            flush();
            entete.assign(line);
            continue;
        }
        scan_line(line, pending);
    }
    flush();
}

bool SentenceExtractor::matches(std::string_view forme) {
    key_.assign(forme);
    MINUSCULISER(key_);
    if (by_list_) return std::find(strings_.chaines.begin(), strings_.chaines.end(), key_) != strings_.chaines.end();
    return holds_wanted_string(key_, strings_);
}

bool SentenceExtractor::is_boundary(std::size_t i) const {
    const std::string_view forme = forms_[i];
    // Imported texts carry their line breaks as "<br>", others as "<BR>"; either ends a sentence (as
    // the index reads them), or the words on both sides of a break would be glued into one.
    const std::string_view gap = split_.gap(i + 1);
    return forme == "!" || forme == "?" || forme.starts_with('.') || gap.find("<BR>") != std::string_view::npos ||
           gap.find("<br>") != std::string_view::npos;
}

std::size_t SentenceExtractor::append_sentence(std::size_t j, std::string& pending) {
    const std::size_t m = split_.count();
    // The sentence is written from left to right: its first token is found before anything is copied.
    std::size_t first = j;
    for (std::size_t i = j; i-- > 0;) {
        if (is_compound(split_.tags[i])) continue;
        if (is_boundary(i)) break;
        first = i;
    }
    for (std::size_t i = first; i < j; ++i) {
        if (is_compound(split_.tags[i])) continue;
        pending += forms_[i];
        append_blanks(split_.gap(i + 1), pending);
    }
    pending += forms_[j];
    pending += ' ';
    std::size_t i = j + 1;
    for (; i < m; ++i) {
        if (is_compound(split_.tags[i])) continue;
        if (is_boundary(i)) break;
        pending += forms_[i];
        append_blanks(split_.gap(i + 1), pending);
    }
    pending += crlf;
    return i;
}

void SentenceExtractor::scan_line(std::string_view line, std::string& pending) {
    DECOUPER_LIGNE_BALISEE(line, split_, line_split_home);
    parse_forms(split_, forms_);
    const std::size_t m = split_.count();
    std::size_t j = 0;
    while (j < m) {
        if (!is_word(split_.tags[j]) || !matches(forms_[j])) {
            ++j;
            continue;
        }
        const std::size_t right = append_sentence(j, pending);
        if (right >= m) break;  // the sentence ran to the end of the line
        // By list a sentence is written once; by string once for each matching word it holds.
        j = by_list_ ? right + 1 : j + 1;
    }
}

void plain_text_of_line(std::string_view line, LineSplit& split, std::string& plain) {
    plain.clear();
    split_tagged_line(line, line_split_tagging, split);
    PlainTag tag;
    for (std::size_t i = 0; i < split.count(); ++i) {
        const std::string_view forme =
            read_plain_tag(split.tags[i], tag) ? tag.forme : ANALYSER_BALISE(split.tags[i]).forme_balise;
        plain += forme;
        const std::string_view gap = split.gap(i + 1);
        // A line break is a blank, but for a word cut there, which keeps its hyphen glued to what follows.
        const bool line_break = gap.find("<br>") != std::string_view::npos || gap.find("<BR>") != std::string_view::npos;
        if (gap.find(' ') != std::string_view::npos || (line_break && !forme.ends_with('-'))) plain += ' ';
    }
}

void extract_paragraphs(std::string_view tagged_text, const ExtractionStrings& strings, std::string& entete,
                        std::vector<std::string_view>& lines, std::string& out) {
    // A string of one word is sought in the tagged line, markup included (a lemma's "l=chat_SM" finds
    // its words); a string of several words in the line's text, where words stand side by side, since
    // in the tagged line markup stands between them.
    const auto of_words = [](const std::string& s) { return s.find(' ') != std::string::npos; };
    const bool by_words = std::any_of(strings.chaines.begin(), strings.chaines.end(), of_words) ||
                          std::any_of(strings.exclues.begin(), strings.exclues.end(), of_words);
    LineSplit split;
    std::string plain;
    split_lines(tagged_text, lines);
    for (const std::string_view line : lines) {
        if (line.starts_with("<VRDN")) {
            entete.assign(line);
            continue;
        }
        if (by_words) plain_text_of_line(line, split, plain);
        const auto found = [&](const std::string& s) {
            return (of_words(s) ? std::string_view(plain) : line).find(s) != std::string_view::npos;
        };
        if (!std::any_of(strings.chaines.begin(), strings.chaines.end(), found) ||
            std::any_of(strings.exclues.begin(), strings.exclues.end(), found))
            continue;
        out += entete;
        out += crlf;
        out += line;
        out += crlf;
    }
}

void ExpressionExtractor::extract_text(std::string_view tagged_text, std::string& raw) {
    std::string block;
    bool has_sentence = false;
    split_lines(tagged_text, lines_);
    const auto flush = [&] {
        if (has_sentence) {
            raw += block;
            raw += crlf;
        }
        has_sentence = false;
    };
    for (const std::string_view line : lines_) {
        if (line.empty()) continue;
        if (is_sentence_header(line)) {
            flush();
            block.assign(line);
            continue;
        }
        const std::int64_t before = occurrences_;
        scan_line(line, block);
        has_sentence = has_sentence || occurrences_ != before;
    }
    flush();
}

void ExpressionExtractor::scan_line(std::string_view line, std::string& block) {
    DECOUPER_LIGNE_BALISEE(line, split_, line_split_home);
    parse_forms(split_, forms_);
    const std::size_t m = split_.count();
    std::size_t j = 0;
    while (j < m) {
        // "un de ces" is tried before "une de ces"; the forms hold no blank, so word by word is the
        // same as the three forms joined by blanks.
        const bool found = j + 2 < m && (forms_[j] == "un" || forms_[j] == "une") && forms_[j + 1] == "de" &&
                           forms_[j + 2] == "ces";
        if (!found) {
            ++j;
            continue;
        }
        std::size_t first = j;
        for (std::size_t i = j; i-- > 0;) {
            if (is_stop(forms_[i])) break;
            first = i;
        }
        block += crlf;
        for (std::size_t i = first; i < j + 3; ++i) {
            if (i > first) block += ' ';
            block += forms_[i];
        }
        std::size_t i = j + 3;
        for (; i < m && !is_stop(forms_[i]); ++i) {
            block += ' ';
            block += forms_[i];
        }
        ++occurrences_;
        j = i < m ? i + 1 : j + 1;
    }
}

}  // namespace vd
