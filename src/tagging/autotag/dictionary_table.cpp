/*
 * Turns the text of the dictionary files into entries and answers word look-ups through one hash
 * index per bucket. Loading goes from file text to lines, from a line to a record, and from the
 * record to a slot of its bucket's index. A look-up takes the bucket from the word's key, then
 * probes that bucket's index with the word's hash. Forms and lemma fields are views into the
 * buffers and arenas the table owns, so the text must be in its final place before it is split,
 * and clearing the table ends the use of the entries found in it.
 */
#include "tagging/autotag/dictionary_table.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tagging/autotag/tag_attributes.h"
#include "platform/parallel_jobs.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/first_entry_index.h"
#include "toolkit/formats/resource_paths.h"

namespace vd {

namespace {

// Whether one of the analyses is a noun, adjective, noun-adjective, verb or sentence word.
bool holds_main_category(std::string_view analyses) {
    // Tests the character after every dot, so a later analysis can decide: in "0.D/1r.V:3a" the D
    // is passed over and the V answers true. A dot that ends the text has no category and is
    // skipped.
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
    // Both results are reset first because add_lines hands in the same record for every line; an
    // empty line then leaves a blank entry instead of the previous line's.
    entry = DictionaryEntry{};
    form = {};
    if (line.empty()) return {};
    // The loader's check is the one every command that writes dictionary lines applies: each analysis
    // must decode against the form, whichever row of the pass later decodes it.
    DictionaryLine parts;
    std::size_t nb_analyses = 0;
    std::optional<DictionaryAnalysis> single;
    bool single_without_code = false;
    const DictionaryFault fault =
        read_dictionary_line(line, parts, [&](std::string_view piece, const DictionaryAnalysis& decoded) {
            // Only the first analysis is kept, since its decoded fields serve only when the count
            // ends at one. The rest are still counted and checked.
            if (++nb_analyses == 1) {
                single = decoded;
                single_without_code = piece.starts_with('.');
            }
        });
    if (fault != DictionaryFault::none) return fault_message(fault);
    form = parts.forme;
    const std::string_view analyses = parts.analyses;

    if (nb_analyses == 1) {
        // An analysis that starts with its dot gives no cut count: the lemma is the form in lower
        // case, stored in the arena only when lowering changed it, because scratch is overwritten
        // by later lines.
        if (single_without_code) {
            scratch.assign(form);
            MINUSCULISER(scratch);
            entry.lemma_field = scratch == form ? form : arena.store(scratch);
        } else {
            // The lemma is the form less its cut characters, plus the ending: "finit" with
            // "1r.V:3a" keeps "fini" and becomes "finir". The subtraction cannot wrap, as a cut
            // longer than the form has already been refused as a fault.
            const std::string_view kept = form.substr(0, form.size() - static_cast<std::size_t>(single->nb_car_coupes));
            entry.lemma_field = single->code_lemme.empty() ? kept : arena.store(kept, single->code_lemme);
        }
        entry.category = single->categorie;
        entry.inflection = single->code_x;
    } else if (holds_main_category(analyses)) {
        // The starred code replaces the analyses only when one of them is of a main category. With
        // several analyses that include a verb, "tu" becomes "tu_O*"; with none of a main category
        // it takes the plain "_O" below.
        entry.lemma_field = takes_starred_code(form) ? arena.store(form, "_O*") : analyses;
    } else {
        entry.lemma_field = arena.store(form, "_O");
    }
    // Computed from the final lemma field, not from the analyses read: an entry reduced to a
    // one-reading code no longer counts as ambiguous on account of the "/" between its analyses.
    entry.holds_slash = entry.lemma_field.find('/') != std::string_view::npos;
    entry.holds_proper = entry.lemma_field.find(".N") != std::string_view::npos;
    return {};
}

void DictionaryTable::clear() {
    arena_.clear();
    load_arenas_.clear();
    buffers_.clear();
    for (Bucket& bucket : buckets_) {
        bucket.records.clear();
        bucket.slots.clear();
    }
}

std::size_t DictionaryTable::size() const {
    std::size_t n = 0;
    for (const Bucket& bucket : buckets_) n += bucket.records.size();
    return n;
}

void DictionaryTable::load(const FileSystem& files, std::string_view lettre_lecteur, unsigned threads) {
    // Emptied before any file is read, so a load that fails leaves no entry of the former
    // dictionary to be found.
    clear();
    // Each file is read, decoded and indexed on its own, into the bucket it alone fills.
    struct BucketFile {
        std::string path;
        std::vector<std::string_view> lines;
        std::string_view error;  // of the first malformed line
        long error_line = 0;
    };
    std::vector<BucketFile> bucket_files(nb_bucket_files);
    // Sized before the jobs start, so that each job fills its own element and the container never
    // grows while several threads use it.
    buffers_.resize(nb_bucket_files);
    const unsigned used = std::max(threads, 1u);
    // Every file is read before any is decoded: a missing file stops the load before a malformed line
    // of an earlier file does.
    const std::string folder = resource_file(resource_prefix(lettre_lecteur), resource_paths::simple_forms);
    run_jobs(nb_bucket_files, used, [&](unsigned, std::size_t i) {
        BucketFile& file = bucket_files[i];
        file.path = bucket_path(folder, bucket_of_file(i));
        buffers_[i] = files.read_file(file.path);
        // Split only once the text sits in its buffer: a short string carries its characters
        // inside itself, and moving it later would leave the lines pointing at the old place.
        split_lines(buffers_[i], file.lines);
    });
    // A file too large for a bucket stops the load before any entry is made (the buckets are empty).
    for (const BucketFile& file : bucket_files) require_bucket_room(0, file.lines.size(), file.path);
    // One arena and one scratch string per worker, since jobs that run at the same time must not
    // append to the same storage.
    load_arenas_.resize(used);
    std::vector<std::string> scratch(used);
    run_jobs(nb_bucket_files, used, [&](unsigned worker, std::size_t i) {
        BucketFile& file = bucket_files[i];
        Bucket& bucket = buckets_[bucket_slot(bucket_of_file(i))];
        file.error = bucket.add_lines(file.lines, load_arenas_[worker], scratch[worker], file.error_line);
    });
    // Errors are gathered by the jobs and examined here in file order, so the failure reported
    // does not depend on which thread finished first. Other buckets may be full by then, hence the
    // clear.
    for (const BucketFile& file : bucket_files) {
        if (!file.error.empty()) {
            clear();
            throw Failure(std::string(file.error), file.path, file.error_line);
        }
    }
}

void DictionaryTable::add_bucket_text(const BucketKey& key, std::string text, std::string_view file) {
    Bucket& bucket = buckets_[bucket_slot(key)];
    buffers_.push_back(std::move(text));
    std::vector<std::string_view> lines;
    split_lines(buffers_.back(), lines);
    // Written as a subtraction so that a huge line count cannot overflow a sum. Once the buffer is
    // dropped the lines are dangling views, and only their number is used.
    if (lines.size() > max_bucket_entries - bucket.records.size()) {
        buffers_.pop_back();
        require_bucket_room(bucket.records.size(), lines.size(), file);
    }
    long error_line = 0;
    const std::string_view error = bucket.add_lines(lines, arena_, scratch_, error_line);
    if (!error.empty()) throw Failure(std::string(error), std::string(file), error_line);
}

std::string_view DictionaryTable::Bucket::add_lines(const std::vector<std::string_view>& lines, TextArena& arena,
                                                   std::string& scratch, long& error_line) {
    // Must precede the loop: index_last does not grow the index and relies on finding a free slot.
    reserve(lines.size());
    Record record;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view error = decode_dictionary_entry(lines[i], arena, scratch, record.entry, record.form);
        if (!error.empty()) {
            error_line = static_cast<long>(i + 1);
            return error;
        }
        // The record goes in before it is indexed, because index_last reads the last record and
        // numbers it by the current size.
        records.push_back(record);
        index_last(hash_of(record.form));
    }
    return {};
}

std::uint32_t DictionaryTable::hash_of(std::string_view form) {
    const std::size_t h = std::hash<std::string_view>{}(form);
    // Folds the upper half of a 64-bit hash into the lower, whose low bits choose the slot.
    // Widening first keeps the shift valid where size_t has 32 bits.
    return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
}

void DictionaryTable::Bucket::reserve(std::size_t more) {
    const std::size_t wanted = records.size() + more;
    // Growth may move the records, so entry pointers obtained from find do not outlast an addition
    // to the same bucket.
    records.reserve(wanted);
    // At most half full: a search always ends on a free slot, after a short run.
    std::size_t nb_slots = slots.empty() ? 16 : slots.size();
    while (wanted * 2 > nb_slots) nb_slots *= 2;
    // Eight records fit the initial 16 slots; 100 need 200, so doubling stops at 256. An empty
    // index always differs here and gets its slots, even for no lines.
    if (nb_slots == slots.size()) return;
    std::vector<Slot> old = std::move(slots);
    slots.assign(nb_slots, Slot{});
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.record_plus_one == 0) continue;
        // The stored hash suffices to place a slot again, and no forms are compared because the
        // old index holds each form once.
        std::size_t i = slot.hash & mask;
        while (slots[i].record_plus_one != 0) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

bool DictionaryTable::Bucket::holds(const Slot& slot, std::string_view form) const {
    // The length of the word sought picks the comparison: up to 7 bytes it can match only a form
    // copied into the slot, since the long-form mark 255 equals no such length. The slot must be
    // in use, as a longer word is compared with its record.
    if (form.size() <= Slot::inline_size)
        return slot.length == form.size() && std::equal(form.begin(), form.end(), slot.form);
    return slot.length == Slot::long_form && records[slot.record_plus_one - 1].form == form;
}

void DictionaryTable::Bucket::index_last(std::uint32_t hash) {
    const Record& last = records.back();
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    for (; slots[i].record_plus_one != 0; i = (i + 1) & mask)
        if (slots[i].hash == hash && holds(slots[i], last.form)) return;  // never found
    Slot& slot = slots[i];
    slot.hash = hash;
    // The index of the last record plus one is the current size, which leaves zero to mean a free
    // slot.
    slot.record_plus_one = static_cast<std::uint32_t>(records.size());
    if (last.form.size() <= Slot::inline_size) {
        slot.length = static_cast<std::uint8_t>(last.form.size());
        std::copy(last.form.begin(), last.form.end(), slot.form);
    } else {
        slot.length = Slot::long_form;
    }
}

const DictionaryEntry* DictionaryTable::Bucket::find(std::string_view form, std::uint32_t hash) const {
    // A bucket never filled has no slots, and the mask computed from a size of zero would wrap.
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask; slots[i].record_plus_one != 0; i = (i + 1) & mask)
        if (slots[i].hash == hash && holds(slots[i], form)) return &records[slots[i].record_plus_one - 1].entry;
    return nullptr;
}

const DictionaryEntry* DictionaryTable::find(std::string_view mot) const {
    // Only the bucket of the word's own key is searched, so a form filed under another key is not
    // found.
    return buckets_[bucket_slot(CLE_ALPHA_LONGUEUR(mot))].find(mot, hash_of(mot));
}

}  // namespace vd
