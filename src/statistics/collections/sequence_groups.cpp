#include "statistics/collections/sequence_groups.h"

#include <algorithm>
#include <limits>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/lexicon_releve.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/result_folder.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/token_tags.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

namespace {

// The text before the first TAB of a line and the whole number after it.
std::pair<std::string_view, std::int32_t> item_and_count(std::string_view line, const std::string& file, std::size_t i) {
    const TabPair pair = checked_tab_pair(line, file, static_cast<long>(i + 1));
    return {pair.cle, checked_count32(pair.valeur, file, static_cast<long>(i + 1))};
}

// Drops the line end that LEXIQUE_EN_CHAINE puts after the last line.
void drop_final_line_end(std::string& text) {
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
}

bool digit_initial(std::string_view w) { return !w.empty() && w[0] >= '0' && w[0] <= '9'; }

}  // namespace

GroupKeys group_keys(std::string_view entry) {
    StringSplit parts;
    DECOUPER_CHAINE(entry, "_", parts);
    const std::size_t n = parts.size();
    if (n < 3) throw Failure(std::string("nom d'entrée de moins de trois parties : "_w) + std::string(entry));
    GroupKeys keys;
    keys.premiere = parts[0];
    for (std::size_t p = 1; p + 3 < n; ++p) {
        keys.premiere += '_';
        keys.premiere += parts[p];
    }
    keys.seconde = parts[n - 3];
    keys.seconde += '_';
    keys.seconde += parts[n - 2];
    return keys;
}

std::vector<EntryGroup> entry_groups(const std::vector<std::string>& tab_liste) {
    std::vector<EntryGroup> groups;
    GroupKeys previous;
    for (std::size_t e = 0; e < tab_liste.size(); ++e) {
        GroupKeys keys = group_keys(tab_liste[e]);
        if (e == 0 || keys != previous) groups.push_back({keys.name(), e, e});
        groups.back().last = e + 1;
        previous = std::move(keys);
    }
    return groups;
}

std::string group_folder(std::string_view dossier_corpus, std::string_view nom_liste) {
    return std::string(dossier_corpus) + "/LEXIQUES/PARMOIS_" + std::string(nom_liste);
}

namespace {

// The n-th name of a list's group folders: the plain name for n = 1, then "_2", "_3" ...
std::string nth_group_folder(const std::string& first, int n) {
    return n == 1 ? first : first + "_" + std::to_string(n);
}

// The rank, from 1, of the latest group folder.
int latest_group_rank(const FileSystem& files, const std::string& first) {
    int n = 1;
    while (files.folder_exists(nth_group_folder(first, n + 1))) ++n;
    return n;
}

// The files of one run, `folder`/name with its bytes, in writing order (each name once).
using RunFiles = std::vector<std::pair<std::string, std::string>>;

// What stands under the names of a run's files in `folder`, each with `suffix` before its ".txt".
enum class Standing {
    free,   // none of them
    same,   // every one, a file of the very same bytes
    other,  // anything else: the run would replace an earlier result
};

std::string suffixed(const std::string& name, std::string_view suffix) {
    const std::size_t dot = name.rfind('.');
    return name.substr(0, dot) + std::string(suffix) + name.substr(dot);
}

Standing standing_of(const FileSystem& files, const std::string& folder, const RunFiles& run, std::string_view suffix) {
    bool any = false;
    bool all_same = !run.empty();
    for (const auto& [name, bytes] : run) {
        const std::string path = folder + "/" + suffixed(name, suffix);
        const bool file = files.file_exists(path);
        if (!file && !files.folder_exists(path)) {
            all_same = false;
            continue;
        }
        any = true;
        if (!file || files.read_file(path) != bytes) all_same = false;
    }
    if (!any) return Standing::free;
    return all_same ? Standing::same : Standing::other;
}

}  // namespace

std::string latest_group_folder(const FileSystem& files, std::string_view dossier_corpus, std::string_view nom_liste) {
    const std::string first = group_folder(dossier_corpus, nom_liste);
    return nth_group_folder(first, latest_group_rank(files, first));
}

ReleveResult write_group_lexicons(const FileSystem& files, std::string_view dossier_corpus, std::string_view nom_liste,
                         const std::vector<std::string>& tab_liste, NiveauReleve niveau,
                         const PostClitics* postclitiques) {
    // Every name is checked before the first folder or file is made.
    const std::vector<EntryGroup> groups = entry_groups(tab_liste);
    const std::string dossier_index = per_text::in_corpus(dossier_corpus, per_text::lexicon) + "/";
    ReleveResult result;
    if (niveau == NiveauReleve::lemmas) {
        std::vector<std::string> paths;
        for (const std::string& entry : tab_liste) paths.push_back(dossier_index + entry + ".txt");
        result.sans_lemmes = lemma_gaps(files, tab_liste, paths);
        if (!result.sans_lemmes.empty()) {
            result.outcome = ReleveOutcome::no_lemmas;
            return result;
        }
    }
    RunFiles run;
    LexiqueSeaux lexicon;
    std::string contents;
    std::string texte_sortie;
    const auto keep = [&run](std::string name, std::string bytes) {
        // A group met again after another one replaces its own files of this run.
        for (auto& [known, text] : run)
            if (known == name) {
                text = std::move(bytes);
                return;
            }
        run.emplace_back(std::move(name), std::move(bytes));
    };
    for (const EntryGroup& group : groups) {
        for (std::size_t e = group.first; e < group.last; ++e) {
            const std::string nom_fichier = dossier_index + tab_liste[e] + ".txt";
            files.read_file_into(nom_fichier, contents);
            CUMULER_LEXIQUE_TEXTE(nom_fichier, contents, niveau, postclitiques, lexicon);
        }
        const LexiconCounts counts = LEXIQUE_EN_CHAINE(lexicon, texte_sortie);
        drop_final_line_end(texte_sortie);
        keep("LEXIQUES/" + group.name + ".txt", texte_sortie);
        std::string memo;
        append_whole(memo, counts.nb_occurrences);
        memo += "\r\n";
        append_whole(memo, counts.nb_vocables);
        keep("MEMOS/MEMO_" + group.name + ".txt", std::move(memo));
    }

    // The group folder: the latest one when it holds none of this run's files (or holds them all,
    // byte for byte: then nothing is written), otherwise the next name of the row. An earlier run's
    // files are never replaced.
    const std::string first = group_folder(dossier_corpus, nom_liste);
    std::string dossier;
    for (int n = latest_group_rank(files, first);; ++n) {
        dossier = nth_group_folder(first, n);
        // A run killed once its files were decided left them for this one to complete, before it looks
        // at what the folder holds: a folder half renamed is never judged, nor said to be unchanged.
        const std::size_t completed = files.folder_exists(dossier) ? finish_file_set(files, dossier) : 0;
        const Standing standing = standing_of(files, dossier, run, "");
        if (standing == Standing::free) break;
        if (standing == Standing::same) {
            result.dossier = dossier;
            result.unchanged = completed == 0;
            return result;
        }
    }
    // The files appear all together or not at all. In a group folder that stands already, the
    // sub-folders are made before the files, so that giving the files their names needs no room;
    // those made are removed again when the run stops. SEQUENCES appears with the files of "seq_provi".
    const char* const subs[] = {"MEMOS", "LEXIQUES"};
    std::vector<std::string> made;
    try {
        if (files.folder_exists(dossier)) {
            for (const char* sub : subs) {
                const std::string path = dossier + "/" + sub;
                if (files.folder_exists(path)) continue;
                files.create_folder(path);
                made.push_back(path);
            }
        }
        ResultFolder folder(files, dossier);
        for (const char* sub : subs) folder.make_folder(sub);
        for (const auto& [name, bytes] : run) folder.write(name, bytes);
        folder.commit();
    } catch (const Failure&) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) files.remove_empty_folder(*it);
        throw;
    }
    result.dossier = dossier;
    return result;
}

GroupSequences::GroupSequences(const SequenceExclusions& lists, std::int32_t seuil, std::string_view lexique,
                               std::string_view lexicon_file)
    : lists_(lists), seuil(seuil) {
    std::vector<std::string_view> lines;
    split_lines(lexique, lines);
    const std::string file(lexicon_file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto [item, frequency] = item_and_count(lines[i], file, i);
        if (frequency > static_cast<std::int64_t>(seuil) - 1) frequent_words_.emplace(item);
    }
}

void GroupSequences::count_line(std::string_view line) {
    DECOUPER_BALISES(line, split_);
    const std::size_t n = split_.count();
    lowered_.clear();
    starts_.assign(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        starts_[k] = lowered_.size();
        const std::string_view balise = split_.tags[k];
        if (!balise.starts_with("<M")) continue;
        mot.assign(ANALYSER_BALISE_FORME_LEMME(balise).forme_balise);
        MINUSCULISER(mot);
        lowered_ += mot;
    }
    starts_[n] = lowered_.size();
    mots_ligne.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        mots_ligne[k] = std::string_view(lowered_).substr(starts_[k], starts_[k + 1] - starts_[k]);

    for (std::size_t k = 0; k + 1 < n; ++k) {
        const std::string_view start = mots_ligne[k];
        if (start.empty() || lists_.is_stop_word(start)) continue;
        std::int64_t d = (lists_.date_number_count(start) > 0 ? 1 : 0) + (digit_initial(start) ? 1 : 0);
        if (!frequent(start)) continue;
        run_.assign(start);
        word_ends_.assign(1, run_.size());
        std::int64_t m = 1;
        std::int64_t s = 0;
        pattern_.assign("n");
        for (std::size_t j = k + 1; j < n; ++j) {
            const std::string_view w = mots_ligne[j];
            if (!frequent(w)) break;
            run_ += ' ';
            run_ += w;
            word_ends_.push_back(run_.size());
            ++m;
            if (lists_.is_stop_word(w)) {
                ++s;
                pattern_ += 'o';
            } else {
                pattern_ += 'n';
            }
            d += lists_.date_number_count(w) + (digit_initial(w) ? 1 : 0);
        }
        if (!(m > d + s + 1)) continue;
        // At most the last four stop words are dropped.
        std::int64_t t = 0;
        while (t < 4 && static_cast<std::size_t>(t) < pattern_.size() && pattern_[pattern_.size() - 1 - t] == 'o') ++t;
        m -= t;
        const std::string_view text = std::string_view(run_).substr(0, word_ends_[static_cast<std::size_t>(m - 1)]);
        if (m == 2) {
            const std::string_view first = text.substr(0, word_ends_[0]);
            const std::string_view second = text.substr(word_ends_[0] + 1);
            if (lists_.is_proper_noun(first) && lists_.is_proper_noun(second)) continue;
        }
        if (lists_.is_excluded(text)) continue;
        const BucketKey key = sequence_key(text);
        const auto found = sequences_provisoires.find_or_append(key, text, 1);
        if (found.found) ++sequences_provisoires.value(key, found.entry);
    }
}

std::string GroupSequences::write() const {
    std::string out;
    for (const BucketKey key : file_buckets()) {
        const auto keys = sequences_provisoires.keys(key);
        const auto counts = sequences_provisoires.values(key);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (2 * static_cast<std::int64_t>(counts[i]) <= seuil) continue;
            out += keys[i];
            out += '\t';
            append_whole(out, counts[i]);
            out += "\r\n";
        }
    }
    return out;
}

GroupSequencesWritten write_group_sequences(const FileSystem& files, std::string_view dossier_corpus,
                                            std::string_view nom_liste, const std::vector<std::string>& tab_liste,
                                            const SequenceExclusions& lists, std::int32_t seuil) {
    const std::vector<EntryGroup> groups = entry_groups(tab_liste);
    const std::string dossier = latest_group_folder(files, dossier_corpus, nom_liste);
    // The group lexicons are read whole: a set "séquences_1" decided before a kill is completed first,
    // and so is one of this command's own in SEQUENCES.
    if (files.folder_exists(dossier)) finish_file_set(files, dossier);
    const std::size_t completed =
        files.folder_exists(dossier + "/SEQUENCES") ? finish_file_set(files, dossier + "/SEQUENCES") : 0;
    const std::string dossier_etiq = per_text::in_corpus(dossier_corpus, per_text::tagged) + "/";
    RunFiles run;
    std::string text;
    std::vector<std::string_view> lines;
    for (const EntryGroup& group : groups) {
        const std::string lexicon_file = dossier + "/LEXIQUES/" + group.name + ".txt";
        GroupSequences sequences(lists, seuil, files.read_file(lexicon_file), lexicon_file);
        for (std::size_t e = group.first; e < group.last; ++e) {
            files.read_file_into(dossier_etiq + tab_liste[e] + ".txt", text);
            split_lines(text, lines);
            for (std::string_view line : lines) sequences.count_line(line);
        }
        // A group met again after another one replaces its own file of this run.
        std::string name = "SEQ_" + group.name + ".txt";
        const auto known = std::find_if(run.begin(), run.end(), [&](const auto& file) { return file.first == name; });
        if (known != run.end())
            known->second = sequences.write();
        else
            run.emplace_back(std::move(name), sequences.write());
    }

    GroupSequencesWritten written;
    written.dossier = dossier + "/SEQUENCES";
    // The names of an earlier run take the set's one suffix ("_2" ...) for all its files; the very
    // same files standing already are not written again.
    std::string suffix;
    for (int n = 2;; ++n) {
        const Standing standing = standing_of(files, written.dossier, run, suffix);
        if (standing == Standing::same) {
            written.unchanged = completed == 0;
            return written;
        }
        if (standing == Standing::free) break;
        suffix = "_" + std::to_string(n);
    }
    written.suffixed = !suffix.empty();
    ResultFolder folder(files, written.dossier);
    for (const auto& [name, bytes] : run) {
        written.names.push_back(suffixed(name, suffix));
        folder.write(written.names.back(), bytes);
    }
    folder.commit();
    return written;
}

SequenceTotal total_sequences(const FileSystem& files, std::string_view dossier_liste,
                              const std::vector<std::string>& tab_liste) {
    LexiqueSeaux totals;
    std::string text;
    std::vector<std::string_view> lines;
    for (const std::string& entry : tab_liste) {
        const std::string path = std::string(dossier_liste) + "/SEQUENCES/" + entry + ".txt";
        files.read_file_into(path, text);
        split_lines(text, lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            const auto [sequence, count] = item_and_count(lines[i], path, i);
            const BucketKey key = sequence_key(sequence);
            const auto found = totals.find_or_append(key, sequence, count);
            if (!found.found) continue;
            std::int32_t& total = totals.value(key, found.entry);
            const std::int64_t sum = static_cast<std::int64_t>(total) + count;
            if (sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min())
                throw Failure("total hors limites", path, static_cast<long>(i + 1));
            total = static_cast<std::int32_t>(sum);
        }
    }
    SequenceTotal result;
    result.nb_occurrences = LEXIQUE_EN_CHAINE(totals, result.texte).nb_occurrences;
    drop_final_line_end(result.texte);
    return result;
}

}  // namespace vd
