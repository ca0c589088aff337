/*
 * Draws each line word by word from one seeded generator: first a token, then the punctuation that
 * may follow it. Two flags, sentence start and open quotation, carry over from word to word and
 * are reset on each line. The sequence of draws is part of the result, so adding, removing or
 * moving one changes the text after it. Lines are made in order after the pool of rare words, so a
 * larger count with the same seed and line length only adds lines at the end.
 */
#include "synthetic_french.h"

#include <cmath>
#include <random>
#include <string_view>

#include "platform/text.h"

namespace vd::bench {

namespace {

// The most frequent words of French novels, roughly by rank.
constexpr std::string_view frequent[] = {
    "de", "la", "le", "et", "les", "des", "il", "un", "une", "en", "que", "à"_w, "du", "qui", "elle", "dans",
    "ne", "pas", "se", "au", "pour", "sur", "son", "sa", "lui", "avec", "mais", "plus", "ce", "était"_w,
    "je", "vous", "on", "par", "comme", "tout", "ses", "a", "est", "avait", "nous", "bien", "sans", "même"_w,
    "ils", "y", "deux", "où"_w, "fait", "cette", "leur", "si", "dit", "été"_w, "faire", "homme", "peu",
    "encore", "rien", "alors", "femme", "jamais", "jour", "temps", "main", "yeux", "cœur"_w, "porte",
    "maison", "monsieur", "madame", "père"_w, "mère"_w, "voix", "tête"_w, "nuit", "moment", "vie",
    "après"_w, "avant", "toujours", "quelque", "chose", "quand", "entre", "aussi", "très"_w, "dont",
    "ici", "là"_w, "puis", "enfin", "cependant", "pendant", "depuis", "grand", "petite", "vieux",
    "jeune", "pauvre", "premier", "dernière"_w, "regarda", "répondit"_w, "pensait", "voulait", "pouvait",
    "savait", "sortit", "entra", "reprit", "demanda", "sourire", "regard", "silence", "chambre",
    "fenêtre"_w, "rue", "ville", "Paris", "France", "Dieu", "Jean", "Marie", "Pierre", "Lucien",
    "aujourd'hui", "peut-être"_w, "c'est-à-dire"_w, "grand-mère"_w, "arc-en-ciel",
};

constexpr std::string_view elided[] = {"l'", "d'", "qu'", "n'", "s'", "j'", "c'", "m'"};
// Each word begins with a vowel or a silent h, so that any elided form above can stand before it.
constexpr std::string_view vowel_words[] = {"homme", "amour", "être"_w, "avait", "était"_w, "eau",
                                            "âme"_w, "ombre", "heure", "ami", "idée"_w, "enfant"};
constexpr std::string_view verbs[] = {"dit", "reprit", "fit", "répondit"_w, "demanda", "pensa", "cria"};
constexpr std::string_view subjects[] = {"-il", "-elle", "-t-il", "-t-elle", "-on", "-je", "-vous"};
constexpr std::string_view syllables[] = {"ra", "mon", "ti", "cou", "ver", "chan", "lé"_w, "bri", "é"_w,
                                          "gar", "de", "rè"_w, "ment", "tion", "sse", "plu", "dou", "fan"};

}  // namespace

std::vector<std::string> french_lines(std::size_t count, std::size_t words_per_line, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Rare words: made of syllables, a few thousand of them.
    std::vector<std::string> rare(4000);
    // Two to four syllables each. Nothing removes duplicates, so the pool may hold fewer than 4000
    // distinct words.
    for (std::string& w : rare) {
        const std::size_t n = 2 + rng() % 3;
        for (std::size_t i = 0; i < n; ++i) w += syllables[rng() % std::size(syllables)];
    }
    const auto word = [&]() -> std::string {
        if (unit(rng) < 0.82) {
            // Raising the list size to a power between 0 and 1 favours the first ranks. With 131
            // words, a draw of 0.5 gives 11.4, cut to 11, less 1: index 10, "que". The power is at
            // least 1, so the subtraction does not wrap.
            const auto rank = static_cast<std::size_t>(std::pow(static_cast<double>(std::size(frequent)), unit(rng))) - 1;
            return std::string(frequent[rank < std::size(frequent) ? rank : 0]);
        }
        return rare[rng() % rare.size()];
    };

    const char nbsp = static_cast<char>(0xA0);
    std::vector<std::string> lines(count);
    for (std::string& line : lines) {
        bool sentence_start = true;
        bool in_quote = false;
        for (std::size_t w = 0; w < words_per_line; ++w) {
            if (!line.empty()) line += ' ';
            // The bounds are cumulative: 5 % elisions, 2 % verbs with a subject, 1 % numbers, and
            // plain words for the rest.
            const double r = unit(rng);
            std::string token;
            if (r < 0.05) {
                token = std::string(elided[rng() % std::size(elided)]) + std::string(vowel_words[rng() % std::size(vowel_words)]);
            } else if (r < 0.07) {
                token = std::string(verbs[rng() % std::size(verbs)]) + std::string(subjects[rng() % std::size(subjects)]);
            } else if (r < 0.08) {
                token = std::to_string(rng() % 2000);
                // One number in three gets a decimal comma and one digit, as in "1204,5".
                if (rng() % 3 == 0) token += "," + std::to_string(rng() % 10);
            } else {
                token = word();
            }
            // Only a to z are raised, by the ASCII distance of 32; a first letter with an accent
            // stays lower case, and "l'homme" becomes "L'homme".
            if (sentence_start && !token.empty() && token[0] >= 'a' && token[0] <= 'z') token[0] = static_cast<char>(token[0] - 32);
            sentence_start = false;
            line += token;
            const double p = unit(rng);
            if (p < 0.08) {
                line += ',';
            } else if (p < 0.13) {
                line += std::string_view(".?!;:").substr(rng() % 5, 1);
                // A semicolon or a colon does not end the sentence, so the next word keeps its
                // case.
                sentence_start = line.back() != ';' && line.back() != ':';
            } else if (p < 0.14) {
                line += "...";
                sentence_start = true;
            } else if (p < 0.15 && !in_quote) {
                // Inside a quotation, a draw from 0.14 to 0.15 fails this test and falls to the
                // closing branch, which thus has a 3 % chance per word. Outside one, draws from
                // 0.15 up add nothing.
                line += ' ';
                line += "«"_w;
                line += nbsp;
                // This word comes on top of words_per_line and is not capitalised.
                line += word();
                in_quote = true;
            } else if (p < 0.17 && in_quote) {
                line += nbsp + std::string("»"_w);
                in_quote = false;
            }
        }
        // A quotation still open is closed here, so guillemets balance within each line.
        if (in_quote) line += nbsp + std::string("»"_w);
        // Added whatever came before, so a line of zero words is "." and not empty.
        line += '.';
    }
    return lines;
}

std::string french_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace vd::bench
