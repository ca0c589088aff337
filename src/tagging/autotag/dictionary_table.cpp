#include "tagging/autotag/dictionary_table.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tagging/autotag/analysis_decoding.h"
#include "toolkit/case_rules.h"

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

std::string_view parse_dictionary_line(std::string_view line, TextArena& arena, std::string& scratch,
                                       DictionaryEntry& entry, std::string_view& form) {
    entry = DictionaryEntry{};
    form = {};
    if (line.empty()) return {};
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return "ligne mal formée : virgule absente"_w;
    form = line.substr(0, comma);
    const std::string_view analyses = line.substr(comma + 1);

    // Every analysis must decode against the form, whichever row of the pass later decodes it.
    std::size_t nb_analyses = 0;
    std::optional<AnalysisParts> single;
    for (std::size_t start = 0;;) {
        const std::size_t slash = analyses.find('/', start);
        const std::string_view piece = analyses.substr(start, slash == std::string_view::npos ? slash : slash - start);
        std::optional<AnalysisParts> parts = split_analysis(piece);
        if (!parts) return "ligne mal formée : analyse sans point"_w;
        if (!parts->empty_code && static_cast<std::size_t>(parts->nb_car_coupes) > form.size())
            return "ligne mal formée : coupe plus longue que la forme"_w;
        if (++nb_analyses == 1) single = parts;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }

    if (nb_analyses == 1) {
        const AnalysisParts& p = *single;
        if (p.empty_code) {
            scratch.assign(form);
            MINUSCULISER(scratch);
            entry.lemma_field = scratch == form ? form : arena.store(scratch);
        } else {
            const std::string_view kept = form.substr(0, form.size() - static_cast<std::size_t>(p.nb_car_coupes));
            entry.lemma_field = p.suffix.empty() ? kept : arena.store(kept, p.suffix);
        }
        entry.category = p.category;
        entry.inflection = p.inflection;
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
        const std::string_view error = parse_dictionary_line(lines[i], arena_, scratch_, entry, form);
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
