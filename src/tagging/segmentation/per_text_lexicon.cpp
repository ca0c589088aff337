#include "tagging/segmentation/per_text_lexicon.h"

#include <charconv>
#include <vector>

#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"

namespace vd {

void PerTextLexicon::load_short_forms(const FileSystem& files, std::string_view kelmo_res) {
    std::string path(kelmo_res);
    path += short_frequent_forms_path;
    set_short_forms(files.read_file(path));
}

void PerTextLexicon::set_short_forms(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    courts_frequents_.clear();
    for (const std::string_view line : lines)
        if (!line.empty()) courts_frequents_.append(CLE_ALPHA_LONGUEUR(line), line);
}

void PerTextLexicon::enter(std::string_view balise, std::string_view forme, const PartitionCode& code) {
    // Lower-casing keeps the length and folds the first letter into the same letter class as the
    // key does (an initial E becomes e, é or ê, all of e's bucket): the form's key is its
    // lower-cased form's.
    const BucketKey key = CLE_ALPHA_LONGUEUR(forme);
    if (key.classe_longueur == 0 || key.classe_lettre == 0) return;
    const auto [entry, found] = lexique_.find_or_append(key, balise);
    LexiconCount& count = lexique_.value(key, entry);
    ++count.lexique_freq;
    // Whether a tag's form is a short frequent one is settled when its entry is made: an entry
    // without codes is one of those.
    if (found) {
        if (!count.lexique_infos.empty()) count.lexique_infos += code.view();
        return;
    }
    mot_.assign(forme);
    MINUSCULISER(mot_);
    if (courts_frequents_.find(key, mot_) == BucketTable<NoValue>::npos) count.lexique_infos = code.view();
}

void PerTextLexicon::write_and_clear(std::string& out) {
    char number[16];
    for (std::int32_t length = 1; length < nb_length_classes; ++length) {
        for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
            const BucketKey key{length, letter};
            const auto keys = lexique_.keys(key);
            const auto counts = lexique_.values(key);
            for (std::size_t i = 0; i < keys.size(); ++i) {
                out += keys[i];
                out += '\t';
                const auto end = std::to_chars(number, number + sizeof number, counts[i].lexique_freq).ptr;
                out.append(number, end);
                out += '\t';
                out += counts[i].lexique_infos.empty() ? std::string_view("!") : counts[i].lexique_infos;
                out += "\r\n";
            }
            lexique_.clear_bucket(key);
        }
    }
}

}  // namespace vd
