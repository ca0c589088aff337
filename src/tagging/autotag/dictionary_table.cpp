#include "tagging/autotag/dictionary_table.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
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
    arena_.clear();
    buffers_.clear();
    entries_.clear();
    forms_.clear();
    counts_.fill(0);
    slots_.clear();
    used_ = 0;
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
    const std::size_t bucket = bucket_number(key);
    buffers_.push_back(std::move(text));
    std::vector<std::string_view> lines;
    split_lines(buffers_.back(), lines);
    DictionaryEntry entry;
    std::string_view form;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view error = decode_dictionary_entry(lines[i], arena_, scratch_, entry, form);
        if (!error.empty()) throw Failure(std::string(error), std::string(file), static_cast<long>(i + 1));
        entries_.push_back(entry);
        forms_.push_back(form);
        index_entry(bucket, form, entries_.size() - 1);
    }
    counts_[bucket] += lines.size();
}

std::size_t DictionaryTable::bucket_number(const BucketKey& key) {
    if (key.classe_longueur < 0 || key.classe_longueur >= nb_length_classes || key.classe_lettre < 0 ||
        key.classe_lettre >= nb_letter_classes)
        throw std::out_of_range("bucket key out of range");
    return static_cast<std::size_t>(key.classe_longueur * nb_letter_classes + key.classe_lettre);
}

std::uint32_t DictionaryTable::hash_of(std::size_t bucket, std::string_view form) {
    const std::size_t h = std::hash<std::string_view>{}(form) ^ (bucket * 0x9E3779B97F4A7C15ull);
    return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
}

std::uint8_t DictionaryTable::length_mark(std::string_view form) {
    return form.size() <= Slot::inline_size ? static_cast<std::uint8_t>(form.size()) : Slot::long_form;
}

bool DictionaryTable::same(const Slot& slot, std::size_t bucket, std::string_view form) const {
    if (slot.bucket != bucket || slot.length != length_mark(form)) return false;
    if (slot.length == Slot::long_form) return forms_[slot.entry_plus_one - 1] == form;
    return std::equal(form.begin(), form.end(), slot.form);
}

void DictionaryTable::index_entry(std::size_t bucket, std::string_view form, std::size_t entry) {
    if (entry >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("dictionary too large");
    // At most half full: a search always ends on a free slot, after a short run.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::uint32_t h = hash_of(bucket, form);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    for (; slots_[i].entry_plus_one != 0; i = (i + 1) & mask)
        if (slots_[i].hash == h && same(slots_[i], bucket, form)) return;  // a later equal entry is never found
    Slot& slot = slots_[i];
    slot.hash = h;
    slot.entry_plus_one = static_cast<std::uint32_t>(entry + 1);
    slot.bucket = static_cast<std::uint16_t>(bucket);
    slot.length = length_mark(form);
    if (slot.length != Slot::long_form) std::copy(form.begin(), form.end(), slot.form);
    ++used_;
}

void DictionaryTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry_plus_one == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].entry_plus_one != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

const DictionaryEntry* DictionaryTable::find(std::string_view mot) const {
    if (slots_.empty()) return nullptr;
    const std::size_t bucket = bucket_number(CLE_ALPHA_LONGUEUR(mot));
    const std::uint32_t h = hash_of(bucket, mot);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask; slots_[i].entry_plus_one != 0; i = (i + 1) & mask)
        if (slots_[i].hash == h && same(slots_[i], bucket, mot)) return &entries_[slots_[i].entry_plus_one - 1];
    return nullptr;
}

}  // namespace vd
