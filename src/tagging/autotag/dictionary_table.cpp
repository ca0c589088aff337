#include "tagging/autotag/dictionary_table.h"

#include <optional>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tagging/autotag/tag_attributes.h"
#include "toolkit/case_rules.h"
#include "toolkit/dictionary_line.h"

namespace vd {

namespace {

constexpr std::string_view dictionary_folder = ":/KELMORAN/kelmo_res/dico/sorven/";

// Whether one of the analyses is a noun, adjective, noun-adjective, verb or sentence word.
bool holds_main_category(std::string_view analyses) {
    for (std::size_t dot = analyses.find('.'); dot != std::string_view::npos; dot = analyses.find('.', dot + 1)) {
        if (dot + 1 < analyses.size()) {
            const char c = analyses[dot + 1];
            if (c == 'J' || c == 'S' || c == 'R' || c == 'V' || c == 'M') return true;
        }
    }
    return false;
}

// Forms whose grammatical readings the review settles apart from the other one-reading codes.
bool takes_starred_code(std::string_view form) {
    return form == "tu" || form == "la" || form == "lui" || form == "plus";
}

}  // namespace

std::string_view decode_dictionary_entry(std::string_view line, TextArena& arena, std::string& scratch,
                                        DictionaryEntry& entry, std::string_view& form) {
    entry = DictionaryEntry{};
    form = {};
    if (line.empty()) return {};
    const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
    if (!parsed) return "ligne mal formée : virgule absente"_w;
    form = parsed->forme;
    const std::string_view analyses = parsed->analyses;

    // Every analysis must decode against the form, whichever row of the pass later decodes it.
    std::size_t nb_analyses = 0;
    std::optional<DictionaryAnalysis> single;
    bool single_without_code = false;
    std::string_view error;
    for_each_analysis(analyses, [&](std::string_view piece) {
        const std::optional<DictionaryAnalysis> decoded = decode_analysis(form, piece);
        if (!decoded) {
            error = piece.find('.') == std::string_view::npos ? "ligne mal formée : analyse sans point"_w
                                                               : "ligne mal formée : coupe plus longue que la forme"_w;
            return false;
        }
        if (++nb_analyses == 1) {
            single = decoded;
            single_without_code = piece.starts_with('.');
        }
        return true;
    });
    if (!error.empty()) return error;

    if (nb_analyses == 1) {
        if (single_without_code) {
            scratch.assign(form);
            MINUSCULISER(scratch);
            entry.lemma_field = scratch == form ? form : arena.store(scratch);
        } else {
            const std::string_view kept = form.substr(0, form.size() - static_cast<std::size_t>(single->nb_car_coupes));
            entry.lemma_field = single->code_lemme.empty() ? kept : arena.store(kept, single->code_lemme);
        }
        entry.category = single->categorie;
        entry.inflection = single->code_x;
    } else if (holds_main_category(analyses)) {
        entry.lemma_field = takes_starred_code(form) ? arena.store(form, "_O*") : analyses;
    } else {
        entry.lemma_field = arena.store(form, "_O");
    }
    entry.holds_slash = entry.lemma_field.find('/') != std::string_view::npos;
    entry.holds_proper = entry.lemma_field.find(".N") != std::string_view::npos;
    return {};
}

void DictionaryTable::clear() {
    table_.clear();
    arena_.clear();
    buffers_.clear();
    size_ = 0;
}

void DictionaryTable::load(const FileSystem& files, std::string_view lettre_lecteur) {
    clear();
    std::string path;
    for (std::int32_t length = 1; length < nb_length_classes; ++length) {
        for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
            path.assign(lettre_lecteur);
            path.append(dictionary_folder);
            path.append(FICHIER_SEAU(length, letter));
            add_bucket_text({length, letter}, files.read_file(path), path);
        }
    }
}

void DictionaryTable::add_bucket_text(const BucketKey& key, std::string text, std::string_view file) {
    buffers_.push_back(std::move(text));
    std::vector<std::string_view> lines;
    split_lines(buffers_.back(), lines);
    DictionaryEntry entry;
    std::string_view form;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view error = decode_dictionary_entry(lines[i], arena_, scratch_, entry, form);
        if (!error.empty()) throw Failure(std::string(error), std::string(file), static_cast<long>(i + 1));
        table_.append(key, form, entry);
    }
    size_ += lines.size();
}

const DictionaryEntry* DictionaryTable::find(std::string_view mot) const {
    const BucketKey key = CLE_ALPHA_LONGUEUR(mot);
    const std::size_t at = table_.find(key, mot);
    return at == BucketTable<DictionaryEntry>::npos ? nullptr : &table_.value(key, at);
}

}  // namespace vd
