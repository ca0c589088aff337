#include "tagging/unknowns/unknown_detection.h"

#include <algorithm>

#include "platform/numbers.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/known_forms.h"
#include "toolkit/result_folder.h"
#include "toolkit/formats/resource_loaders.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

namespace {

constexpr std::string_view separateur_textes = "<---------->";
constexpr std::size_t concordance_width = 50;
constexpr std::int32_t concordance_lines = 10;

KnownForms load_known_forms(const FileSystem& files, std::string_view kelmo_res, bool all_resources) {
    KnownForms known;
    CHARGER_ROMAINS(files, kelmo_res, known);
    CHARGER_DICO_FORMES_SIMPLES(files, kelmo_res, known);
    if (all_resources) {
        CHARGER_ETRANGERS(files, kelmo_res, known);
        CHARGER_COMPOSANTS(files, kelmo_res, known);
        CHARGER_ABREVIATIONS(files, kelmo_res, known);
        CHARGER_RESCOR(files, kelmo_res, known);
        CHARGER_DICO_ACCENTS(files, kelmo_res, known);
        // The prefixes are loaded as the other commands load them, though no look-up here uses them.
        std::vector<std::string> prefixes;
        CHARGER_PREFIXES(files, kelmo_res, prefixes);
    }
    return known;
}

std::vector<ListedForm> list_unknown_forms(const FileSystem& files, std::string_view lexicon_path,
                                           const KnownForms& known, const DetectionOptions& options) {
    const std::string lexicon = files.read_file(lexicon_path);
    std::vector<std::string_view> lines;
    split_lines(lexicon, lines);
    BucketTable<NoValue> listed;  // lower-cased spellings listed so far
    std::vector<ListedForm> out;
    std::string mot;
    long line_number = 0;
    for (const std::string_view line : lines) {
        ++line_number;
        // A form shorter than the minimum is passed over before its line is read further.
        if (before_tab(line).size() < static_cast<std::size_t>(std::max<std::int16_t>(options.longueur_minimale, 0)))
            continue;
        const auto [forme, effectif] = checked_tab_pair(line, lexicon_path, line_number);
        const double count = checked_count_number(effectif, lexicon_path, line_number);
        if (!(count > static_cast<double>(options.seuil) - 1)) continue;
        mot.assign(forme);
        MINUSCULISER(mot);
        const BucketKey key = CLE_ALPHA_LONGUEUR(mot);
        if (known.find(key, mot) != KnownForms::npos) continue;
        if (listed.find_or_append(key, mot).found) continue;
        out.push_back({std::string(forme), mot, std::string(effectif), ANALYSER_CASSE(forme) == 1, {}, 0});
    }
    return out;
}

// The concordances of every listed form, text by text in list order: a LEXINDEX block notes the forms
// that follow one of its "f=" (a longer form beginning with the form counts too); the tagged lines of
// the matching TEXTE_ETIQ block then give the occurrences, at most ten lines a form, the limit tested
// before each text, block and line.
class ConcordanceGatherer {
public:
    ConcordanceGatherer(const FileSystem& files, std::vector<ListedForm>& forms) : files_(files), forms_(forms) {
        std::size_t capacity = 16;
        while (capacity < 2 * forms.size()) capacity *= 2;
        slots_.assign(capacity, 0);
        hashes_.reserve(forms.size());
        for (std::size_t i = 0; i < forms.size(); ++i) {
            const std::string& f = forms[i].forme;
            hashes_.push_back(hash(f));
            std::size_t at = hashes_[i] & (capacity - 1);
            while (slots_[at] != 0) at = (at + 1) & (capacity - 1);
            slots_[at] = static_cast<std::uint32_t>(i + 1);
            if (f.size() >= has_length_.size()) has_length_.resize(f.size() + 1, false);
            has_length_[f.size()] = true;
            any_blank_ = any_blank_ || f.find(' ') != std::string::npos;
        }
        noted_block_.assign(forms.size(), npos);
        note_stamp_.assign(forms.size(), npos);
        line_seen_.assign(forms.size(), npos);
        line_allowed_.assign(forms.size(), false);
        active_ = forms.size();
    }

    void gather(std::string_view dossier_liste, const std::vector<std::string>& tab_liste) {
        for (const std::string& name : tab_liste) {
            if (active_ == 0) return;
            std::string index_path = per_text::in_corpus(dossier_liste, per_text::lexicon);
            index_path += "/";
            index_path += name;
            index_path += ".txt";
            std::string etiq_path = per_text::in_corpus(dossier_liste, per_text::tagged);
            etiq_path += "/";
            etiq_path += name;
            etiq_path += ".txt";
            text(index_path, etiq_path);
        }
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static constexpr std::uint64_t fnv_offset = 14695981039346656037ull;
    static constexpr std::uint64_t fnv_prime = 1099511628211ull;
    static std::uint64_t hash(std::string_view text) {
        std::uint64_t h = fnv_offset;
        for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * fnv_prime;
        return h;
    }

    // The listed form equal to `forme`, whose hash is `h`.
    const ListedForm* find(std::string_view forme, std::uint64_t h, std::size_t& at) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = h & mask; slots_[s] != 0; s = (s + 1) & mask) {
            const std::size_t i = slots_[s] - 1;
            if (hashes_[i] == h && forms_[i].forme == forme) {
                at = i;
                return &forms_[i];
            }
        }
        return nullptr;
    }
    const ListedForm* find(std::string_view forme, std::size_t& at) const { return find(forme, hash(forme), at); }

    void text(const std::string& index_path, const std::string& etiq_path) {
        const std::string index = files_.read_file(index_path);
        DECOUPER_CHAINE(index, separateur_textes, blocks_);
        // notes_[j]: the forms noted in block j, in ascending order of blocks.
        notes_.clear();
        for (std::size_t j = 0; j < blocks_.size(); ++j) note_block(j, blocks_[j]);
        if (notes_.empty() || !files_.file_exists(etiq_path)) return;
        const std::string etiq = files_.read_file(etiq_path);
        DECOUPER_CHAINE(etiq, separateur_textes, etiq_blocks_);
        std::size_t from = 0;
        while (from < notes_.size()) {
            const std::size_t j = notes_[from].block;
            std::size_t to = from;
            bool any = false;
            // Blocks are numbered anew in each file: the serial tells this block from those of
            // earlier texts.
            ++block_serial_;
            for (; to < notes_.size() && notes_[to].block == j; ++to) {
                const std::size_t f = notes_[to].form;
                const bool open = forms_[f].nb_occurrences_cas < concordance_lines;
                if (open) noted_block_[f] = block_serial_;
                any = any || open;
            }
            if (any) block_lines(etiq_blocks_[j]);
            from = to;
        }
    }

    // Notes block j for every listed form that some "f=" of the block is followed by. The prefixes of
    // the text after "f=" are hashed as they grow, so each "f=" costs one walk over its value.
    void note_block(std::size_t j, std::string_view block) {
        ++block_id_;
        for (std::size_t p = block.find("f="); p != std::string_view::npos; p = block.find("f=", p + 1)) {
            const std::string_view after = block.substr(p + 2);
            const std::size_t longest = std::min(after.size(), has_length_.size() - 1);
            std::uint64_t h = fnv_offset;
            for (std::size_t length = 0;; ++length) {
                if (has_length_[length]) note(j, after.substr(0, length), h);
                if (length == longest) break;
                const char c = after[length];
                // A form without blank cannot run past the blank that ends the value.
                if (c == ' ' && !any_blank_) break;
                h = (h ^ static_cast<unsigned char>(c)) * fnv_prime;
            }
        }
    }

    void note(std::size_t j, std::string_view prefix, std::uint64_t h) {
        std::size_t f = 0;
        const ListedForm* form = find(prefix, h, f);
        if (!form || form->nb_occurrences_cas >= concordance_lines || note_stamp_[f] == block_id_) return;
        note_stamp_[f] = block_id_;
        notes_.push_back({j, f});
    }

    void block_lines(std::string_view block) {
        DECOUPER_SANS_VIDES(block, "\r\n", lines_);
        for (const std::string_view line : lines_) {
            ++line_id_;
            DECOUPER_LIGNE_BALISEE(line, split_, line_split_tagging);
            tokens_.clear();
            for (const std::string_view tag : split_.tags) tokens_.push_back(ANALYSER_BALISE(tag).forme_balise);
            for (std::size_t t = 0; t < tokens_.size(); ++t) {
                std::size_t f = 0;
                if (!find(tokens_[t], f) || noted_block_[f] != block_serial_) continue;
                ListedForm& form = forms_[f];
                // Every occurrence of the line is written once the line is taken, even past the tenth.
                if (line_seen_[f] != line_id_) {
                    line_seen_[f] = line_id_;
                    line_allowed_[f] = form.nb_occurrences_cas < concordance_lines;
                }
                if (!line_allowed_[f]) continue;
                append_concordance_line(tokens_, t, form.concordance);
                if (++form.nb_occurrences_cas == concordance_lines) --active_;
            }
        }
    }

    struct Note {
        std::size_t block;
        std::size_t form;
    };

    const FileSystem& files_;
    std::vector<ListedForm>& forms_;
    std::vector<std::uint32_t> slots_;  // open addressing: form index + 1, 0 for a free slot
    std::vector<std::uint64_t> hashes_;
    std::vector<bool> has_length_;      // has_length_[n]: some listed form has n characters
    bool any_blank_ = false;
    std::vector<std::size_t> noted_block_;
    std::size_t block_serial_ = 0;
    std::vector<std::size_t> note_stamp_;  // the last block (block_id_) that noted each form
    std::size_t block_id_ = 0;
    std::vector<std::size_t> line_seen_;
    std::vector<bool> line_allowed_;
    std::size_t line_id_ = 0;
    std::size_t active_ = 0;  // forms with fewer than ten lines
    std::vector<Note> notes_;
    StringSplit blocks_, etiq_blocks_, lines_;
    LineSplit split_;
    std::vector<std::string_view> tokens_;
};

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

bool is_numbered_file(std::string_view name) {
    if (name.size() < 5 || !same_name(name.substr(name.size() - 4), ".txt")) return false;
    const std::string_view digits = name.substr(0, name.size() - 4);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void append_concordance_line(const std::vector<std::string_view>& tokens, std::size_t t, std::string& out) {
    std::string left;
    for (std::size_t k = t + 1; k-- > 0;) {
        std::string piece(tokens[k]);
        piece += ' ';
        left.insert(0, piece);
        if (left.size() > concordance_width) {
            left.erase(0, left.size() - concordance_width);
            break;
        }
    }
    std::string right;
    for (std::size_t k = t + 1; k < tokens.size(); ++k) {
        right += ' ';
        right += tokens[k];
        if (right.size() > concordance_width) {
            right.resize(concordance_width);
            break;
        }
    }
    out.append(concordance_width - left.size(), ' ');
    out += left;
    out += right;
    out += "\r\n";
}

std::vector<ListedForm> find_unknown_forms(const FileSystem& files, std::string_view kelmo_res,
                                         std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                                         std::string_view lexicon_path, const DetectionOptions& options) {
    const KnownForms known = load_known_forms(files, kelmo_res, options.all_resources);
    std::vector<ListedForm> forms = list_unknown_forms(files, lexicon_path, known, options);
    if (options.concordances && !forms.empty()) {
        ConcordanceGatherer gatherer(files, forms);
        gatherer.gather(dossier_liste, tab_liste);
    }
    return forms;
}

void write_detection(const FileSystem& files, std::string_view dossier_cible, const std::vector<ListedForm>& forms,
                     bool concordances) {
    // The lists, their states and the concordances of a run replace those of an earlier one together.
    ResultFolder result(files, std::string(dossier_cible));
    if (concordances)
        for (const char* sub : {"CONC_FC", "CONC_NP"}) result.make_folder(sub);
    std::string liste_fc, liste_np;
    std::int32_t n_fc = 0, n_np = 0;
    for (const ListedForm& form : forms) {
        std::string& liste = form.nom_propre ? liste_np : liste_fc;
        liste += form.mot;
        liste += '\t';
        liste += form.effectif;
        liste += "\r\n";
        if (!concordances) continue;
        std::string name = form.nom_propre ? "CONC_NP/" : "CONC_FC/";
        name += format_whole(form.nom_propre ? ++n_np : ++n_fc);
        name += ".txt";
        result.write(name, form.concordance);
    }
    for (const auto& [suffix, liste] : {std::pair<std::string_view, const std::string*>{"FC", &liste_fc},
                                        std::pair<std::string_view, const std::string*>{"NP", &liste_np}}) {
        result.write("MNQVUS_TRX_" + std::string(suffix) + ".txt", "");
        result.write("LISTE_" + std::string(suffix) + ".txt", *liste);
        result.write("ETAT_" + std::string(suffix) + ".txt", "0");
    }
    result.commit();
    // Once the new lists stand: numbered concordances of an earlier run would be shown beside other forms.
    if (concordances) return;
    for (const std::string_view sub : {"CONC_FC", "CONC_NP"}) {
        const std::string folder = join_path(dossier_cible, sub);
        if (!files.folder_exists(folder)) continue;
        for (const FolderEntry& e : files.list(folder))
            if (!e.is_folder && is_numbered_file(e.name)) files.remove_file(join_path(folder, e.name));
    }
}

}  // namespace vd
