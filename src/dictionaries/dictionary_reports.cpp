/*
 * Turns dictionary and list texts held in memory into small report texts. dictionary_statistics
 * walks the buckets once, counting lines and collecting distinct lemma keys, and statistics_text
 * prints its result. orphan_lemmas is independent of them: it first indexes the frequency lines by
 * form, then tests each lemma line of the list against that index. orphan_file_path only derives a
 * name.
 */
#include "dictionaries/dictionary_reports.h"

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dictionaries/upkeep_texts.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

// The order here fixes both the slot of each category in DictionaryStatistics::categories and the
// order of the last seven printed lines, so a change must be made to that array as well.
constexpr std::array<std::string_view, 7> counted_categories = {"A", "J", "N", "R", "SF", "SM", "V"};

}  // namespace

DictionaryStatistics dictionary_statistics(const BucketTexts& dico, std::string_view dico_folder) {
    DictionaryStatistics s;
    std::unordered_set<std::string> keys;
    StringSplit analyses;
    std::string cle;
    for_each_dictionary_line(dico, dico_folder, [&](const DictionaryBucketLine& l) {
        ++s.formes;
        DECOUPER_CHAINE(l.analyses, "/", analyses);
        if (analyses.size() > 1) ++s.ambigues;
        for (std::string_view a : analyses) {
            checked_lemma_key(l.forme, a, cle, bucket_path(dico_folder, l.key), l.number);
            // A key of letter class 0 lies in no bucket that the count walks.
            if (CLE_ALPHA_LONGUEUR(cle).classe_lettre == 0) continue;
            // insert fails for a key already seen, so a lemma met through several forms counts
            // once, in lemmes and in its category alike.
            if (!keys.insert(cle).second) continue;
            ++s.lemmes;
            // The category is what follows the first "_" and is compared whole: "chat_SM" counts
            // under SM, while a category outside the seven adds to lemmes only.
            const std::string_view categorie = std::string_view(cle).substr(cle.find('_') + 1);
            for (std::size_t c = 0; c < counted_categories.size(); ++c)
                if (categorie == counted_categories[c]) {
                    ++s.categories[c];
                    break;
                }
        }
    });
    return s;
}

std::string statistics_text(const DictionaryStatistics& s) {
    std::string text;
    auto line = [&](std::int64_t n, std::string_view what) {
        text += format_whole(n);
        text += what;
        text += "\r\n";
    };
    line(s.formes, " formes");
    line(s.ambigues, " ambiguës"_w);
    line(s.lemmes, " lemmes");
    for (std::size_t c = 0; c < counted_categories.size(); ++c) {
        std::string what = " ";
        what += counted_categories[c];
        line(s.categories[c], what);
    }
    return text;
}

std::string orphan_lemmas(std::string_view frequencies, std::string_view frequencies_name, std::string_view list,
                          std::string_view list_name) {
    std::vector<std::string_view> lines;
    split_lines(frequencies, lines);
    // The keys are views into `frequencies`, not into `lines`, which is why `lines` can be
    // refilled from `list` further down.
    std::unordered_map<std::string_view, long long> frequency;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const TabPair pair = checked_tab_pair(lines[i], frequencies_name, static_cast<long>(i + 1));
        // emplace leaves an existing entry alone: after "mot" with 0, a second "mot" with 5 is
        // checked but the count stays 0.
        frequency.emplace(pair.cle, checked_count(pair.valeur, frequencies_name, static_cast<long>(i + 1)));
    }

    std::string orphans;
    split_lines(list, lines);
    StringSplit forms;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        const TabPair pair = checked_tab_pair(line, list_name, static_cast<long>(i + 1));
        if (pair.cle.ends_with("_N")) continue;
        DECOUPER_CHAINE(pair.valeur, "/", forms);
        // A form occurs when its count is above 0: counts are not summed, so that a negative count
        // cannot cancel a positive one and no sum can pass 64 bits.
        bool occurs = false;
        for (std::string_view f : forms)
            if (const auto it = frequency.find(f); it != frequency.end() && it->second > 0) occurs = true;
        if (!occurs) {
            orphans += pair.cle;
            orphans += "\r\n";
        }
    }
    return orphans;
}

std::string orphan_file_path(std::string_view list_path) {
    // "liste.txt" gives "liste_LEMMES_ORPHELINS.txt"; a path under 4 characters contributes
    // nothing.
    std::string path(list_path.substr(0, list_path.size() >= 4 ? list_path.size() - 4 : 0));
    path += "_LEMMES_ORPHELINS.txt";
    return path;
}

}  // namespace vd
