#include "exploration/index/unit_record.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <tuple>

#include "exploration/index/unit_record_files.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/large_memory.h"
#include "platform/little_endian.h"
#include "toolkit/token_tags.h"

// The places file of the per-position record: where each tag's places lie, read a few tags at a time
// in the order they lie in the file, and the file as "Indexer" writes it.

namespace vd {

namespace {

// Places read together when the gap between them is no wider than this (positions): one read in place
// of many, for the tags of a category that lie among others.
constexpr std::uint32_t places_gap = 2048;
// The most positions read at once, unless one tag has more: 256 KB, which are checked then handed over
// while still in the nearest caches. A read of a megabyte (a frequent category's tags lie together)
// was brought in from memory twice, and cost "$V"'s query a fifth more.
constexpr std::uint32_t places_read_most = std::uint32_t{1} << 16;

// Sorts `pieces` by their first place. The tens of thousands of tags of a frequent category go by their
// digits, eleven bits a pass, rather than by comparisons.
template <class Piece>
void sort_by_first(std::vector<Piece>& pieces) {
    if (pieces.size() < 1024) {
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.first < b.first; });
        return;
    }
    constexpr unsigned bits = 11;
    constexpr std::size_t buckets = std::size_t{1} << bits;
    std::vector<Piece> sorted(pieces.size());
    for (unsigned shift = 0; shift < 32; shift += bits) {
        std::vector<std::size_t> start(buckets + 1);
        for (const Piece& p : pieces) ++start[((p.first >> shift) & (buckets - 1)) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const Piece& p : pieces) sorted[start[(p.first >> shift) & (buckets - 1)]++] = p;
        pieces.swap(sorted);
    }
}

// The places file of the tags `tags` (the tag lines) given the numbers of every position: the tags of
// one category and code together, each tag's positions in corpus order.
std::vector<std::uint32_t> places_of(std::string_view tags, const std::vector<std::uint32_t>& numbers) {
    struct Tag {
        std::string_view categorie, code;
        std::uint32_t number;
    };
    std::vector<Tag> order;
    for (std::size_t start = 0; start < tags.size();) {
        std::size_t end = tags.find("\r\n", start);
        if (end == std::string_view::npos) end = tags.size();
        const std::string_view line = tags.substr(start, end - start);
        start = end + 2;
        const ParsedTag parsed = ANALYSER_BALISE(line.substr(0, line.rfind('\t')));
        const std::size_t underscore = parsed.lemme_balise.rfind('_');
        const std::string_view categorie = underscore == std::string_view::npos ? std::string_view() : parsed.lemme_balise.substr(underscore + 1);
        order.push_back({categorie, parsed.code_x, static_cast<std::uint32_t>(order.size())});
    }
    std::sort(order.begin(), order.end(), [](const Tag& a, const Tag& b) {
        return std::tie(a.categorie, a.code, a.number) < std::tie(b.categorie, b.code, b.number);
    });
    std::vector<std::uint32_t> count(order.size());
    for (const std::uint32_t n : numbers) ++count[n];
    const std::size_t head = order.size();
    std::vector<std::uint32_t> places;
    reserve_large(places, head + numbers.size());
    places.resize(head + numbers.size());
    std::uint32_t at = 0;
    for (const Tag& t : order) {
        places[t.number] = at;
        at += count[t.number];
    }
    // Each tag's next place, past the head.
    std::vector<std::uint32_t> next(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(head));
    std::uint32_t* const positions = places.data() + head;
    for (std::size_t p = 0; p < numbers.size(); ++p) positions[next[numbers[p]]++] = static_cast<std::uint32_t>(p + 1);
    return places;
}

}  // namespace

void RecordPlacesFile::index(const FileArena& arena, const RecordTable& all, std::int64_t taille_corpus) const {
    const std::size_t head = all.size();
    if (bytes.size() != 4 * (head + static_cast<std::size_t>(taille_corpus))) throw damaged_record(path);
    std::vector<std::uint32_t> first(head);
    arena.copy(bytes.substr(0, 4 * head), reinterpret_cast<char*>(first.data()));
    blocks.prove(arena, bytes, 0, 4 * head, path, {}, reinterpret_cast<const char*>(first.data()));
    le_to_native(first);
    spans.resize(head);
    for (std::size_t n = 0; n < head; ++n) {
        // The table's counts fit in 32 bits (a larger one would be past the corpus).
        const std::uint64_t count = static_cast<std::uint64_t>(all[n].frequence);
        if (first[n] + count > static_cast<std::uint64_t>(taille_corpus)) throw damaged_record(path);
        spans[n] = {first[n], static_cast<std::uint32_t>(count)};
    }
    // Each place once: the tags' lists, put end to end in the order they lie, run from the first place to
    // the last with neither gap nor overlap. Without this a head pointing a tag at another's places would
    // give it those.
    std::vector<Span> lying(spans);
    sort_by_first(lying);
    std::uint64_t end = 0;
    for (const Span& span : lying) {
        if (span.count == 0) continue;
        if (span.first != end) throw damaged_record(path);
        end += span.count;
    }
    if (end != static_cast<std::uint64_t>(taille_corpus)) throw damaged_record(path);
}

void UnitRecord::places(std::span<const std::uint32_t> numbers,
                        const std::function<void(std::size_t, std::span<const std::uint32_t>)>& visit) const {
    if (!data_) return;
    const Data& d = *data_;
    const RecordPlacesFile& file = d.places;
    const RecordTable all = table();
    if (!file.index_done.load(std::memory_order_acquire)) {
        std::call_once(file.indexed, [&d, &file, &all] {
            file.index(d.arena, all, d.taille_corpus);
            file.index_done.store(true, std::memory_order_release);
        });
    }
    // The tags in the order their places lie, then read in pieces: tags whose places lie near one another
    // share a read.
    struct Piece {
        std::uint32_t first, count, i;
    };
    std::vector<Piece> order(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] >= file.spans.size()) throw damaged_record(file.path);
        const RecordPlacesFile::Span span = file.spans[numbers[i]];
        order[i] = {span.first, span.count, static_cast<std::uint32_t>(i)};
    }
    sort_by_first(order);
    const std::size_t head = all.size();
    const auto taille = static_cast<std::uint32_t>(d.taille_corpus);
    // Filled by each read: no clearing first.
    std::unique_ptr<std::uint32_t[]> read;
    std::size_t room = 0;
    for (std::size_t k = 0; k < order.size();) {
        const std::uint64_t from = order[k].first;
        std::uint64_t to = from + order[k].count;
        std::size_t next = k + 1;
        for (; next < order.size(); ++next) {
            const std::uint64_t b = order[next].first, e = std::max(to, b + order[next].count);
            if (b > to + places_gap || e - from > places_read_most) break;
            to = e;
        }
        const auto size = static_cast<std::size_t>(to - from);
        if (size > room) {
            room = std::max(size, 2 * room);
            read = std::make_unique_for_overwrite<std::uint32_t[]>(room);
        }
        // Copied, then proven where the copy holds whole blocks, before anything is made of them.
        d.arena.copy(file.bytes.substr(4 * (head + from), 4 * size), reinterpret_cast<char*>(read.get()));
        file.blocks.prove(d.arena, file.bytes, 4 * (head + from), 4 * (head + from + size), file.path, {},
                          reinterpret_cast<const char*>(read.get()));
        le_to_native({read.get(), size});
        for (; k < next; ++k) {
            const std::span<const std::uint32_t> tag_places(read.get() + (order[k].first - from), order[k].count);
            std::uint32_t last = 0;
            for (const std::uint32_t p : tag_places) {
                if (p <= last || p > taille) throw damaged_record(file.path);
                last = p;
            }
            visit(order[k].i, tag_places);
        }
    }
}

void UnitRecord::check_place(std::uint32_t number, std::int64_t p) const {
    if (number_at(p) != number) refuse_disagreement(p, data_->places.path);
}

RecordFileSums write_unit_record_places(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers) {
    std::string scratch;
    const std::vector<std::uint32_t> places = places_of(tags, numbers);
    const std::string_view bytes = le_bytes(places, scratch);
    index.write(unit_record_places_file, bytes);
    return sums_of(unit_record_places_file, bytes);
}

}  // namespace vd
