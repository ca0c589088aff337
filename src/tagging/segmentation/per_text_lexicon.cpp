#include "tagging/segmentation/per_text_lexicon.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/failure.h"
#include "platform/large_memory.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/tag_hash.h"

namespace vd {

void PerTextLexicon::load_short_forms(const FileSystem& files, std::string_view kelmo_res) {
    set_short_forms(files.read_file(resource_file(kelmo_res, resource_paths::short_frequent_forms)));
}

void PerTextLexicon::set_short_forms(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    courts_frequents.clear();
    for (const std::string_view line : lines)
        if (!line.empty()) courts_frequents.append(corpus_word_key(line), line);
}

namespace {

constexpr std::size_t min_slots = 1024;

}  // namespace

void PerTextLexicon::clear() {
    if (slots_.size() > min_slots) slots_.resize(min_slots);
    std::fill(slots_.begin(), slots_.end(), Slot{});
    tags_.clear();
    entries_.clear();
    occurrences_.clear();
}

// The lexicon's tables grow through reserve_large (here and as entries come): a long text's tables, kept
// for the texts after it, then take huge pages rather than a small page fault each. The slots are moved
// from the old table, which holds their hashes, so that growing reads no entry.
void PerTextLexicon::grow() {
    const std::size_t nb_slots = slots_.empty() ? min_slots : slots_.size() * 2;
    old_slots_.swap(slots_);
    reserve_large(slots_, nb_slots);
    slots_.assign(nb_slots, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old_slots_) {
        if (slot.entry_plus_one == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].entry_plus_one != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

std::uint32_t PerTextLexicon::hash_of(std::string_view balise) { return tag_hash(balise); }

void PerTextLexicon::prefetch(std::uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
}

PerTextLexicon::Entry& PerTextLexicon::entry_for(std::string_view balise, std::string_view forme, std::uint32_t h) {
    if ((entries_.size() + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    for (; slots_[i].entry_plus_one != 0; i = (i + 1) & mask) {
        if (slots_[i].hash != h) continue;
        Entry& e = entries_[slots_[i].entry_plus_one - 1];
        if (tag_of(e) == balise) return e;
    }
    if (balise.size() > std::numeric_limits<std::uint32_t>::max() ||
        (balise.size() > Entry::inline_size && tags_.size() + balise.size() > std::numeric_limits<std::uint32_t>::max()))
        throw Failure(std::string("lexique du texte trop grand : plus de 4294967295 octets de balises distinctes"));
    reserve_large_growing(entries_, entries_.size() + 1);
    Entry& e = entries_.emplace_back();
    slots_[i] = {static_cast<std::uint32_t>(entries_.size()), h};
    e.hash = h;
    e.tag_size = static_cast<std::uint32_t>(balise.size());
    if (balise.size() <= Entry::inline_size) {
        std::memcpy(e.tag, balise.data(), balise.size());
    } else {
        e.tag_begin = static_cast<std::uint32_t>(tags_.size());
        reserve_large_growing(tags_, tags_.size() + balise.size());
        tags_ += balise;
    }
    // The same tag always has the same form, hence the same bucket: it is settled once.
    const BucketKey key = corpus_word_key(forme);
    if (key.classe_longueur == 0 || key.classe_lettre == 0) return e;
    e.bucket = static_cast<std::int16_t>(bucket_slot(key));
    // Whether a tag's form is a short frequent one is settled when its entry is made: an entry
    // without codes is one of those. Lower-casing keeps the length and folds the first letter into the
    // same letter class as the key does (an initial E becomes e, é or ê, all of e's bucket; Š becomes š,
    // in s's): the form's key is its lower-cased form's.
    mot.assign(forme);
    MINUSCULISER(mot);
    e.with_codes = courts_frequents.find(key, mot) == BucketTable<NoValue>::npos;
    return e;
}

void PerTextLexicon::enter(std::string_view balise, std::string_view forme, const PartitionCode& code) {
    enter(balise, forme, code, tag_hash(balise));
}

void PerTextLexicon::enter(std::string_view balise, std::string_view forme, const PartitionCode& code,
                           std::uint32_t hash) {
    Entry& e = entry_for(balise, forme, hash);
    if (e.bucket < 0) return;
    ++e.lexique_freq;
    if (!e.with_codes) return;
    reserve_large_growing(occurrences_, occurrences_.size() + 1);
    occurrences_.push_back({static_cast<std::uint32_t>(&e - entries_.data()), code});
}

void PerTextLexicon::write_and_clear(std::string& out) {
    // Entries by bucket (length class, then letter class), each bucket in order of first occurrence.
    constexpr std::size_t nb_buckets = nb_length_classes * nb_letter_classes;
    std::size_t starts[nb_buckets + 1] = {};
    for (const Entry& e : entries_)
        if (e.bucket >= 0) ++starts[static_cast<std::size_t>(e.bucket) + 1];
    for (std::size_t b = 0; b < nb_buckets; ++b) starts[b + 1] += starts[b];
    reserve_large_growing(order_, starts[nb_buckets]);
    order_.resize(starts[nb_buckets]);
    for (std::uint32_t n = 0; n < entries_.size(); ++n)
        if (entries_[n].bucket >= 0) order_[starts[static_cast<std::size_t>(entries_[n].bucket)]++] = n;

    // The codes of each entry, in text order, one run per entry.
    reserve_large_growing(code_starts_, entries_.size() + 1);
    code_starts_.assign(entries_.size() + 1, 0);
    for (std::size_t n = 0; n < entries_.size(); ++n)
        code_starts_[n + 1] = code_starts_[n] + (entries_[n].with_codes ? 3 * static_cast<std::uint32_t>(entries_[n].lexique_freq) : 0);
    reserve_large_growing(codes_, code_starts_.back());
    codes_.resize(code_starts_.back());
    for (const Occurrence& o : occurrences_) {
        std::memcpy(codes_.data() + code_starts_[o.entry], o.code.bytes.data(), 3);
        code_starts_[o.entry] += 3;
    }
    // code_starts_[n] now ends entry n's run, which begins where entry n - 1's ends.

    char number[16];
    for (const std::uint32_t n : order_) {
        const Entry& e = entries_[n];
        out += tag_of(e);
        out += '\t';
        const auto end = std::to_chars(number, number + sizeof number, e.lexique_freq).ptr;
        out.append(number, end);
        out += '\t';
        if (e.with_codes) {
            const std::uint32_t begin = n == 0 ? 0 : code_starts_[n - 1];
            out.append(codes_, begin, code_starts_[n] - begin);
        } else {
            out += '!';
        }
        out += "\r\n";
    }
    clear();
}

}  // namespace vd
