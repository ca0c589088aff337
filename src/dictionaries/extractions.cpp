#include "dictionaries/extractions.h"

#include <algorithm>
#include <vector>

#include "dictionaries/upkeep_texts.h"
#include "dictionaries/simple_form_dictionary.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/known_forms.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {


// The keys of the counting table by bucket key, letter classes 1 to 20, in order of first insertion.
template <class Line>
std::string write_table(const CountingTable& table, Line&& line) {
    std::string text;
    for (const BucketKey k : file_buckets()) {
        for (std::size_t e = 0; e < table.count(k); ++e) {
            line(text, table.key(k, e), table.value(k, e));
            text += "\r\n";
        }
    }
    return text;
}

// The lemma by the rule D: the first one or two characters (two when the second is a digit) are the cut
// count, the rest the suffix. False when the code does not begin with a digit or cuts too much.
bool lemma_rule_d(std::string_view forme, std::string_view code, std::string& lemme) {
    if (code.empty()) {
        lemme.assign(forme);
        return true;
    }
    if (!is_digit(code[0])) return false;
    const std::size_t digits = code.size() >= 2 && is_digit(code[1]) ? 2 : 1;
    std::size_t k = 0;
    for (std::size_t i = 0; i < digits; ++i) k = k * 10 + static_cast<std::size_t>(code[i] - '0');
    if (k > forme.size()) return false;
    lemme.assign(forme.substr(0, forme.size() - k));
    lemme += code.substr(digits);
    return true;
}

}  // namespace

std::string lemmas_and_forms(const BucketTexts& dico, std::string_view dico_folder) {
    CountingTable table;
    StringSplit codes;
    std::string lemme, cle, info;
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        const std::string_view rest = l.analyses;
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos)
            throw_dictionary_fault(DictionaryFault::analysis_without_dot, bucket_path(dico_folder, l.key), l.number);
        const std::string_view forme = l.forme;
        const std::string_view tail = rest.substr(dot + 1);
        // The category of the first analysis stops at its inflection code; without one it runs on into
        // the next analyses, up to the next ":" or the end of the line (vite,.A/.J:xs gives A/.J).
        const std::string_view categorie = tail.substr(0, tail.find(':'));
        info = "/";
        info += forme;
        DECOUPER_CHAINE(rest.substr(0, dot), "/", codes);
        for (std::string_view code : codes) {
            if (!lemma_rule_d(forme, code, lemme))
                throw Failure("code de lemme illisible", bucket_path(dico_folder, l.key), l.number);
            cle = lemme;
            cle += '_';
            cle += categorie;
            AJOUTER_AU_LEXIQUE(table, CLE_ALPHA_LONGUEUR(cle), cle, info);
        }
    });
    return write_table(table, [](std::string& text, const std::string& key, const LexiconCount& v) {
        text += key;
        text += '\t';
        text += std::string_view(v.lexique_infos).substr(1);
    });
}

std::string category_lines(const BucketTexts& dico, std::string_view categorie, const CompoundHalfTexts* amb,
                           const CompoundHalfTexts* namb) {
    std::string needle = ".";
    needle += categorie;
    std::string text;
    auto take = [&](std::string_view line) {
        if (line.find(needle) == std::string_view::npos) return;
        text += line;
        text += "\r\n";
    };
    for_each_bucket_line(dico, [&](const BucketKey&, long, std::string_view line) { take(line); });
    std::vector<std::string_view> lines;
    for (const CompoundHalfTexts* half : {amb, namb}) {
        if (!half) continue;
        for (const std::string& bucket : *half) {
            split_lines(bucket, lines);
            for (std::string_view line : lines)
                if (!line.empty()) take(line);
        }
    }
    return text;
}

std::string category_file_name(std::string_view categorie) {
    std::string name = "EXTRAIT_";
    if (!categorie.empty()) {
        const char c = categorie[0];
        const bool unsafe = c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32;
        name += unsafe ? '_' : c;
    }
    name += ".txt";
    return name;
}

std::string ambiguous_b_readings(const BucketTexts& dico, std::string_view dico_folder) {
    CountingTable table;
    StringSplit analyses;
    std::string lemme, cle;
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        if (l.text.find('/') == std::string_view::npos || l.text.find(".B") == std::string_view::npos) return;
        const std::string_view forme = l.forme;
        DECOUPER_CHAINE(l.analyses, "/", analyses);
        for (std::string_view a : analyses) {
            if (a.find('B') == std::string_view::npos) continue;
            const DictionaryAnalysis decoded = checked_analysis(forme, a, bucket_path(dico_folder, l.key), l.number);
            if (decoded.code_x.starts_with('y') || decoded.code_x.starts_with('x')) continue;
            lemma_of(forme, decoded, lemme);
            cle = lemme;
            cle += '_';
            cle += decoded.categorie;
            cle += '#';
            cle += forme;
            AJOUTER_AU_LEXIQUE(table, CLE_ALPHA_LONGUEUR(cle), cle, "");
        }
    });
    return write_table(table, [](std::string& text, const std::string& key, const LexiconCount&) { text += key; });
}

std::string analyses_of_forms(const BucketTexts& dico, std::string_view dico_folder, std::string_view list) {
    // Below length class 15 a line begins with a form of its bucket only when its form is that form;
    // in class 15 a longer form may begin with it: a sorted copy of the bucket finds the lines that do,
    // of which the first in file order is taken.
    SimpleFormDictionary table;
    std::vector<std::vector<std::pair<std::string_view, std::size_t>>> longest(nb_letter_classes);
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        if (l.key.classe_longueur == 15)
            longest[l.key.classe_lettre].emplace_back(l.text, table.lines(l.key).size());
        table.append(l.key, l.text);
    });
    for (auto& sorted : longest) std::sort(sorted.begin(), sorted.end());

    std::string text;
    std::vector<std::string_view> forms;
    split_lines(list, forms);
    StringSplit analyses;
    std::string lemme;
    for (std::string_view forme : forms) {
        if (forme.empty()) continue;
        const BucketKey key = CLE_ALPHA_LONGUEUR(forme);
        if (!has_bucket_file(key)) continue;
        std::size_t at = SimpleFormDictionary::npos;
        if (key.classe_longueur < 15) {
            at = table.find_form(key, forme);
        } else {
            const auto& sorted = longest[key.classe_lettre];
            auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair<std::string_view, std::size_t>{forme, 0});
            for (; it != sorted.end() && it->first.starts_with(forme); ++it) at = std::min(at, it->second);
        }
        if (at == SimpleFormDictionary::npos) continue;
        // Every line held has passed the check of the walk.
        const DictionaryLine found = *parse_dictionary_line(table.lines(key)[at]);
        const std::string_view forme_dico = found.forme;
        DECOUPER_CHAINE(found.analyses, "/", analyses);
        for (std::string_view a : analyses) {
            if (a.find('V') != std::string_view::npos) continue;
            const DictionaryAnalysis decoded = checked_analysis(forme_dico, a, bucket_path(dico_folder, key), 0);
            lemma_of(forme_dico, decoded, lemme);
            text += forme;
            text += '\t';
            text += lemme;
            text += '_';
            text += decoded.categorie;
            text += "\r\n";
        }
    }
    return text;
}

}  // namespace vd
