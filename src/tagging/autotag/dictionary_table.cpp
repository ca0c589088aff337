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
    records_.clear();
    counts_.fill(0);
    slots_.clear();
}

void DictionaryTable::load(const FileSystem& files, std::string_view lettre_lecteur) {
    clear();
    // All files first, so that the index is sized once for the whole dictionary.
    struct BucketFile {
        BucketKey key;
        std::string path;
        std::string text;
    };
    std::vector<BucketFile> texts;
    std::size_t nb_lines = 0;
    for (std::int32_t length = 1; length < nb_length_classes; ++length) {
        for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
            BucketFile& file = texts.emplace_back();
            file.key = {length, letter};
            file.path.assign(lettre_lecteur);
            file.path.append(dictionary_folder);
            file.path.append(FICHIER_SEAU(length, letter));
            file.text = files.read_file(file.path);
            nb_lines += static_cast<std::size_t>(std::count(file.text.begin(), file.text.end(), '\n')) + 1;
        }
    }
    reserve(nb_lines);
    for (BucketFile& file : texts) add_bucket_text(file.key, std::move(file.text), file.path);
}

void DictionaryTable::add_bucket_text(const BucketKey& key, std::string text, std::string_view file) {
    const std::size_t bucket = bucket_number(key);
    buffers_.push_back(std::move(text));
    std::vector<std::string_view> lines;
    split_lines(buffers_.back(), lines);
    reserve(lines.size());
    Record record;
    record.bucket = static_cast<std::uint16_t>(bucket);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view error = decode_dictionary_entry(lines[i], arena_, scratch_, record.entry, record.form);
        if (!error.empty()) throw Failure(std::string(error), std::string(file), static_cast<long>(i + 1));
        records_.push_back(record);
        index_last(hash_of(bucket, record.form));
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

void DictionaryTable::reserve(std::size_t more) {
    const std::size_t wanted = records_.size() + more;
    if (wanted >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("dictionary too large");
    records_.reserve(wanted);
    // At most half full: a search always ends on a free slot, after a short run.
    std::size_t nb_slots = slots_.empty() ? 1024 : slots_.size();
    while (wanted * 2 > nb_slots) nb_slots *= 2;
    if (nb_slots != slots_.size()) grow(nb_slots);
}

bool DictionaryTable::holds(const Slot& slot, std::size_t bucket, std::string_view form) const {
    if (form.size() <= Slot::inline_size) {
        if (slot.length != form.size() || !std::equal(form.begin(), form.end(), slot.form)) return false;
        return records_[slot.record_plus_one - 1].bucket == bucket;
    }
    if (slot.length != Slot::long_form) return false;
    const Record& r = records_[slot.record_plus_one - 1];
    return r.bucket == bucket && r.form == form;
}

void DictionaryTable::index_last(std::uint32_t hash) {
    const Record& last = records_.back();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    for (; slots_[i].record_plus_one != 0; i = (i + 1) & mask)
        if (slots_[i].hash == hash && holds(slots_[i], last.bucket, last.form)) return;  // never found
    Slot& slot = slots_[i];
    slot.hash = hash;
    slot.record_plus_one = static_cast<std::uint32_t>(records_.size());
    if (last.form.size() <= Slot::inline_size) {
        slot.length = static_cast<std::uint8_t>(last.form.size());
        std::copy(last.form.begin(), last.form.end(), slot.form);
    } else {
        slot.length = Slot::long_form;
    }
}

void DictionaryTable::grow(std::size_t nb_slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(nb_slots, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.record_plus_one == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].record_plus_one != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

const DictionaryEntry* DictionaryTable::find(std::string_view mot) const {
    if (slots_.empty()) return nullptr;
    const std::size_t bucket = bucket_number(CLE_ALPHA_LONGUEUR(mot));
    const std::uint32_t h = hash_of(bucket, mot);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask; slots_[i].record_plus_one != 0; i = (i + 1) & mask) {
        if (slots_[i].hash == h && holds(slots_[i], bucket, mot)) return &records_[slots_[i].record_plus_one - 1].entry;
    }
    return nullptr;
}

}  // namespace vd
