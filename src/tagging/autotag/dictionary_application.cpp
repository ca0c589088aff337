#include "tagging/autotag/dictionary_application.h"

#include <algorithm>
#include <functional>

#include "platform/files.h"
#include "platform/text.h"
#include "tagging/autotag/analysis_decoding.h"
#include "tagging/autotag/tag_attributes.h"
#include "toolkit/case_rules.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

constexpr std::string_view removed_token = "<M >";

// Digits and the signs of decimals, times, fractions, operators and percentages.
bool is_number_form(std::string_view mot) {
    for (const char c : mot)
        if (std::string_view("0123456789:/,+-%").find(c) == std::string_view::npos) return false;
    return true;
}

// Whether "f=.", "f=?" or "f=!" stands anywhere in the tag; one search for "f=" serves all three.
bool holds_stop_form(std::string_view tag) {
    for (std::size_t at = tag.find("f="); at != std::string_view::npos; at = tag.find("f=", at + 1)) {
        if (at + 2 >= tag.size()) return false;
        const char sign = tag[at + 2];
        if (sign == '.' || sign == '?' || sign == '!') return true;
    }
    return false;
}

bool append_decoded(std::string& out, std::string_view form, std::string_view analysis) {
    const std::size_t mark = out.size();
    out.append(" l=");
    std::string_view inflection;
    if (!append_lemma_category(out, form, analysis, inflection)) {
        out.resize(mark);
        return false;
    }
    if (!inflection.empty()) {
        out.append(" x=");
        out.append(inflection);
    }
    out.append(" >");
    return true;
}

}  // namespace

void DictionaryApplication::rewrite_text(std::string_view text, std::string& out) {
    split_lines(text, lines_);
    for (const std::string_view line : lines_) {
        if (line.empty()) continue;
        rewrite_line(line, out);
        out.append("\r\n");
    }
}

namespace {

// Records the values of f=, l= and x= of a tag kept as it was, from its parse, when they all lie in
// the tag (a tag without form reads its sign from elsewhere: it is left for the context pass).
void record_kept(WrittenLine::Token& token, std::string_view tag, const ParsedTag& parsed) {
    const auto inside = [&](std::string_view value) {
        return value.empty() || (value.data() >= tag.data() && value.data() + value.size() <= tag.data() + tag.size());
    };
    if (parsed.forme_balise.empty() || !inside(parsed.forme_balise) || !inside(parsed.lemme_balise) ||
        !inside(parsed.code_x))
        return;
    const auto offset = [&](std::string_view value) {
        return value.empty() ? token.tag_begin : token.tag_begin + static_cast<std::size_t>(value.data() - tag.data());
    };
    token.form_begin = offset(parsed.forme_balise);
    token.form_end = token.form_begin + parsed.forme_balise.size();
    token.lemma_begin = offset(parsed.lemme_balise);
    token.lemma_end = token.lemma_begin + parsed.lemme_balise.size();
    token.x_begin = offset(parsed.code_x);
    token.x_end = token.x_begin + parsed.code_x.size();
    token.parsed = true;
}

// Records a tag written by the pass ("<M f=F l=L >" or "<M f=F l=L x=X >"): when it reads as a plain tag,
// its values are those a parse finds; otherwise it is left for the context pass to parse. A "<" or ">"
// of its own would make a cut of the line find other tokens: the line is then cut again.
void record_written(WrittenLine::Token& token, std::string_view tag, WrittenLine& line, PlainTag& plain) {
    if (tag.empty() || tag.back() != '>' || tag.substr(1, tag.size() - 2).find_first_of("<>") != std::string_view::npos)
        line.exact = false;
    if (!read_plain_tag(tag, plain)) return;
    const auto place = [&](std::string_view value, std::size_t& begin, std::size_t& end) {
        begin = value.empty() ? token.tag_begin : token.tag_begin + static_cast<std::size_t>(value.data() - tag.data());
        end = begin + value.size();
    };
    place(plain.forme, token.form_begin, token.form_end);
    place(plain.lemme, token.lemma_begin, token.lemma_end);
    place(plain.code_x, token.x_begin, token.x_end);
    token.parsed = true;
}

}  // namespace

void DictionaryApplication::rewrite_line(std::string_view line, std::string& out, WrittenLine* written) {
    split_tagged_line(line, line_split_tagging, split_);
    if (written) {
        written->tokens.clear();
        written->exact = out.empty();
    }
    out.append(split_.gaps[0]);
    if (written) written->head_end = out.size();
    bool has_previous = false;
    bool previous_ends_sentence = false;
    bool previous_holds_stop = false;
    const std::size_t n = split_.count();
    for (std::size_t t = 0; t < n; ++t) {
        const std::string_view tag = split_.tags[t];
        if (tag == removed_token) {
            if (written) written->exact = false;
            continue;
        }
        const std::size_t start = out.size();
        const ParsedTag parsed = is_word_tag(tag) ? ANALYSER_BALISE_FORME_LEMME(tag) : ParsedTag{};
        bool kept = true;  // the tag as it was
        if (!is_word_tag(tag)) {
            out.append(tag);
        } else if (!parsed.lemme_balise.empty() || parsed.forme_balise.empty()) {
            out.append(tag);
            if (attribute_value(tag, " l=").empty()) ++counts_.nb_formes_non_identifiees;
        } else {
            const std::string_view form = parsed.forme_balise;
            mot.assign(form);
            MINUSCULISER(mot);
            // A sentence-initial "A" is nearly always the preposition written without its accent.
            if (form == "A" && (!has_previous || previous_ends_sentence) &&
                (t + 1 >= n || split_.tags[t + 1] != "<M f=¤t >"_w))
                mot.assign("à"_w);
            std::string_view ending;
            if (const DictionaryEntry* entry = find(mot, ending)) {
                kept = false;
                out.append("<M f=");
                out.append(form);
                if (!ending.empty())
                    out.append(ending);
                else
                    append_ending(out, form, *entry, previous_holds_stop);
                ++(entry->holds_slash ? counts_.nb_etiquetages_pluriels : counts_.nb_etiquetages_univoques);
            } else if (is_number_form(mot)) {
                kept = false;
                out.append("<M f=");
                out.append(mot);
                out.append(" l=");
                out.append(mot);
                out.append("_U >");
            } else {
                out.append(tag);
                ++counts_.nb_formes_non_identifiees;
            }
        }
        const std::string_view written_tag = std::string_view(out).substr(start);
        has_previous = true;
        previous_ends_sentence = ends_sentence(written_tag);
        previous_holds_stop = holds_stop_form(written_tag);
        out.append(split_.gaps[t + 1]);
        if (written) {
            WrittenLine::Token& token = written->tokens.emplace_back();
            token.tag_begin = start;
            token.tag_end = start + written_tag.size();
            token.gap_end = out.size();
            if (kept)
                record_kept(token, tag, parsed);
            else
                record_written(token, std::string_view(out).substr(start, written_tag.size()), *written, plain_);
        }
    }
}

const DictionaryEntry* DictionaryApplication::find(std::string_view mot, std::string_view& ending) {
    ending = {};
    if (mot.size() > Memo::form_size) return table_.find(mot);
    if (memos_.empty()) memos_.resize(nb_memos);
    const std::size_t h = std::hash<std::string_view>{}(mot);
    Memo& memo = memos_[h % nb_memos];
    const auto hash = static_cast<std::uint32_t>(h >> 32);
    if (memo.hash != hash || memo.form_length != mot.size() || !std::equal(mot.begin(), mot.end(), memo.form)) {
        memo.hash = hash;
        memo.form_length = static_cast<std::uint8_t>(mot.size());
        std::copy(mot.begin(), mot.end(), memo.form);
        memo.entry = table_.find(mot);
        memo.ending_length = 0;
        if (memo.entry && !memo.entry->category.empty()) {
            // The ending of an entry of one reading is the same whatever the form and the tokens around.
            scratch_.clear();
            append_ending(scratch_, mot, *memo.entry, false);
            if (scratch_.size() <= Memo::ending_size) {
                std::copy(scratch_.begin(), scratch_.end(), memo.ending);
                memo.ending_length = static_cast<std::uint8_t>(scratch_.size());
            }
        }
    }
    if (memo.ending_length > 0) ending = std::string_view(memo.ending, memo.ending_length);
    return memo.entry;
}

void DictionaryApplication::append_ending(std::string& out, std::string_view form, const DictionaryEntry& entry,
                                          bool after_stop) {
    if (!entry.category.empty()) {
        out.append(" l=");
        out.append(entry.lemma_field);
        out.push_back('_');
        out.append(entry.category);
        if (!entry.inflection.empty()) {
            out.append(" x=");
            out.append(entry.inflection);
        }
        out.append(" >");
        return;
    }
    const auto keep_field = [&] {
        out.append(" l=");
        out.append(entry.lemma_field);
        out.append(" >");
    };
    if (!entry.holds_proper || !entry.holds_slash || after_stop) return keep_field();
    if (in_capital_range(form.front())) {
        out.append(" l=");
        out.append(mot);
        out.append("_N >");
        return;
    }
    // A word without a capital inside a sentence: its proper-noun readings are dropped, unless it has
    // no other, in which case it stays ambiguous for the review.
    const std::string_view field = entry.lemma_field;
    std::size_t nb_pieces = 0;
    std::size_t nb_proper = 0;
    for_each_analysis(field, [&](std::string_view piece) {
        ++nb_pieces;
        if (piece.find(".N") != std::string_view::npos) ++nb_proper;
        return true;
    });
    if (nb_proper == nb_pieces) return keep_field();
    if (nb_pieces == 2) {
        const std::size_t mark = out.size();
        bool decoded = true;
        for_each_analysis(field, [&](std::string_view piece) {
            if (piece.find(".N") == std::string_view::npos) decoded = append_decoded(out, form, piece);
            return decoded;
        });
        if (!decoded) {
            out.resize(mark);
            keep_field();
        }
        return;
    }
    out.append(" l=");
    bool first = true;
    for_each_analysis(field, [&](std::string_view piece) {
        if (piece != ".N") {
            if (!first) out.push_back('/');
            out.append(piece);
            first = false;
        }
        return true;
    });
    out.append(" >");
}

}  // namespace vd
