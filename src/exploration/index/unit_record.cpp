#include "exploration/index/unit_record.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <mutex>
#include <new>
#include <numeric>
#include <tuple>

#include "exploration/index/page_grid.h"
#include "platform/failure.h"
#include "platform/file_arena.h"
#include "platform/files.h"
#include "platform/large_memory.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/list_run.h"
#include "toolkit/token_tags.h"

namespace vd {

std::string_view tag_without_offset(std::string_view page_tag, std::string& scratch) {
    // Written out by hand: "Indexer" calls it at every corpus position.
    const std::size_t size = page_tag.size();
    std::size_t blank = 0;
    while (blank < size && page_tag[blank] != ' ') ++blank;
    if (blank + 2 >= size || page_tag[blank + 1] != 'k' || page_tag[blank + 2] != '=') return page_tag;
    std::size_t end = blank + 3;
    if (end < size && page_tag[end] == '-') ++end;
    while (end < size && page_tag[end] >= '0' && page_tag[end] <= '9') ++end;
    if (end >= size || page_tag[end] != ' ') return page_tag;
    const std::size_t head = blank + 1, tail = size - end - 1;
    scratch.resize(head + tail);
    std::memcpy(scratch.data(), page_tag.data(), head);
    std::memcpy(scratch.data() + head, page_tag.data() + end + 1, tail);
    return scratch;
}

struct UnitRecord::Data {
    std::string tags_path, numbers_path, places_path, layout_path;
    std::int64_t taille_corpus = 0;
    // The files, mapped where they lie (megabytes: no fresh memory to clear, no copy), or read whole when
    // they cannot be mapped.
    FileArena arena;
    std::string tags_read, numbers_read, places_read;
    mutable std::string_view tags_text;
    std::string_view numbers, places;
    // The layout file, read by the first parse only (an index opened for forms alone never needs it),
    // into an arena of its own.
    std::optional<std::filesystem::path> layout_native;
    mutable FileArena layout_arena;
    // A mapped tag file's bytes, read into memory of their own by the first parse: on some virtual
    // machines, bringing in the thousand pages of its mapping costs twice the parse, and the copy a third
    // of it.
    mutable LargeBlock tags_copy;
    bool has_places = false;
    // The tags, parsed the first time they are asked for; the numbers, checked against them by the first
    // pass over the record.
    mutable std::once_flag parsed;
    mutable std::atomic<bool> parse_done{false};
    mutable bool from_layout = false;
    mutable std::vector<RecordTable::Packed> tags;
    // The table's entries: `tags`, or the layout file's bytes where they lie in memory already.
    mutable std::span<const RecordTable::Packed> packed;
    mutable std::vector<RecordTag> whole_tags;
    mutable std::atomic<bool> checked{false};
    // Every tag number, and the index of the tags by them, made at the first find.
    mutable std::once_flag indexed;
    mutable std::vector<std::uint32_t> all_numbers;
    mutable std::optional<RecordTagIndex> by_tag;
    mutable std::once_flag companion_made;
    mutable std::shared_ptr<void> companion;
    // Where the places of each tag begin among the positions of the places file, and how many they are:
    // read and checked the first time places are asked for, side by side so that a tag's two are one
    // look-up.
    struct Span {
        std::uint32_t first, count;
    };
    mutable std::once_flag places_indexed;
    mutable std::atomic<bool> places_index_done{false};
    mutable std::vector<Span> place_spans;

    // Fills `tags` from the tag lines.
    void parse() const;
    // Sets `packed` to the layout file's entries, when there is one that describes the tag lines exactly.
    bool read_layout() const;
    // Fills `place_spans` from the places file's head.
    void index_places(const RecordTable& all) const;
};

std::shared_ptr<void> UnitRecord::companion(const std::function<std::shared_ptr<void>()>& make) const {
    if (!data_) return nullptr;
    std::call_once(data_->companion_made, [&] { data_->companion = make(); });
    return data_->companion;
}

namespace {
Failure damaged(const std::string& path) { return Failure(std::string(damaged_index_message()), path); }

// Numbers read as the files write them, low byte first.
void from_little_endian(std::span<std::uint32_t> numbers) {
    if constexpr (std::endian::native != std::endian::little)
        for (std::uint32_t& n : numbers)
            n = (n >> 24) | ((n >> 8) & 0xFF00) | ((n << 8) & 0xFF0000) | (n << 24);
}

// Places read together when the gap between them is no wider than this (positions): one read in place
// of many, for the tags of a category that lie among others.
constexpr std::uint32_t places_gap = 2048;
// The most positions read at once, unless one tag has more: 256 KB, which are checked then handed over
// while still in the nearest caches. A read of a megabyte (a frequent category's tags lie together)
// was brought in from memory twice, and cost "$V"'s query a fifth more.
constexpr std::uint32_t places_read_most = std::uint32_t{1} << 16;

// Positions a run of a scan: 64 KB of the record, checked then visited while it is still in the
// nearest caches; the pages are given back a megabyte at a time once visited.
constexpr std::int64_t scan_run = std::int64_t{1} << 14;
constexpr std::int64_t release_runs = 16;

// Reads the line at `start` of a record's tag file when it is as "Indexer" writes it: a plain tag (one
// read_plain_tag reads) without a control byte, a TAB, the count's digits (at most `most`), CR LF. Its
// bytes are then read once, its parts placed as read_plain_tag places them, and `start` moves to the
// next line. False, with nothing changed, for any other line: the general reading takes it, and refuses
// it when it is damaged. A byte below the blank ends the tag's scan, so the first TAB met is the tag's
// end, as the general reading finds it. It states read_plain_tag's rule again so as to read the line's
// bytes once, scanning past the tag's end (read_plain_tag, bounded by the tag, made the parse half as
// long again); the fuzz target unit_record holds the two to the same parts.
bool read_written_line(std::string_view text, std::size_t& start, std::int64_t most, RecordTable::Packed& p) {
    const char* const line = text.data() + start;
    const char* const end = text.data() + text.size();
    // The first byte at or past `at` that is a blank or below: eight bytes at a time, the scan that
    // costs most of the reading. A byte below 0x21 sets its high bit in (word - 0x21...) & ~word; a
    // borrow only runs upward, so the lowest bit set is the first such byte.
    const auto value_end = [end](const char* at) {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
            for (; end - at >= 8; at += 8) {
                std::uint64_t word;
                std::memcpy(&word, at, 8);
                if (const std::uint64_t below = (word - 0x21 * ones) & ~word & highs; below != 0)
                    return at + std::countr_zero(below) / 8;
            }
        }
        while (at < end && static_cast<unsigned char>(*at) > ' ') ++at;
        return at;
    };
    // The kind, then attributes f=, l= and x= in that order, f= first, each value up to a blank.
    const char* at = value_end(line);
    if (at == end || *at != ' ') return false;
    ++at;
    std::size_t part_at[3] = {}, part_size[3] = {};
    int last = -1;
    for (;;) {
        if (end - at < 2 || at[1] != '=') return false;
        const int name = at[0] == 'f' ? 0 : at[0] == 'l' ? 1 : at[0] == 'x' ? 2 : 3;
        if (name == 3 || name <= last || (last < 0 && name != 0)) return false;
        const char* const value = at + 2;
        const char* const after = value_end(value);
        if (after == end || *after != ' ' || after == value) return false;
        part_at[name] = static_cast<std::size_t>(value - line);
        part_size[name] = static_cast<std::size_t>(after - value);
        last = name;
        at = after + 1;
        if (end - at >= 2 && at[0] == '>' && at[1] == '\t') break;
    }
    const auto tag_size = static_cast<std::size_t>(at + 1 - line);
    // Past what the packed fields hold, the general reading keeps the tag whole.
    if (tag_size > 0xFFFF || start > 0xFFFFFFFF) return false;
    const char* digit = at + 2;
    std::int64_t count = 0;
    for (; digit < end && *digit >= '0' && *digit <= '9'; ++digit) {
        count = 10 * count + (*digit - '0');
        if (count > most || count > 0xFFFFFFFF) return false;
    }
    if (digit == at + 2 || end - digit < 2 || digit[0] != '\r' || digit[1] != '\n') return false;
    p.start = static_cast<std::uint32_t>(start);
    p.size = static_cast<std::uint16_t>(tag_size);
    p.frequence = static_cast<std::uint32_t>(count);
    p.forme_at = static_cast<std::uint16_t>(part_at[0]);
    p.forme_size = static_cast<std::uint16_t>(part_size[0]);
    p.lemme_at = static_cast<std::uint16_t>(part_at[1]);
    p.lemme_size = static_cast<std::uint16_t>(part_size[1]);
    p.code_at = static_cast<std::uint16_t>(part_at[2]);
    p.code_size = static_cast<std::uint16_t>(part_size[2]);
    p.ponctuation = std::string_view(line, tag_size).starts_with("<PC ");
    p.whole = false;
    start = static_cast<std::size_t>(digit + 2 - text.data());
    return true;
}

// The bytes of a layout file entry, as the file writes them (see unit_record.h), and as the entries lie
// in memory where numbers are stored low byte first: the file is then read straight into the table.
constexpr std::size_t layout_entry = 24;
using Packed = RecordTable::Packed;
static_assert(sizeof(Packed) == layout_entry && offsetof(Packed, frequence) == 4 && offsetof(Packed, size) == 8 &&
              offsetof(Packed, forme_at) == 10 && offsetof(Packed, code_size) == 20 && offsetof(Packed, ponctuation) == 22 &&
              offsetof(Packed, whole) == 23);

// The layout of the tag lines `text`, in which no count passes `most`: nothing when a line is not as
// read_written_line reads it.
std::optional<std::string> layout_of(std::string_view text, std::int64_t most) {
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, std::size_t size) {
        for (std::size_t b = 0; b < size; ++b) bytes += static_cast<char>((value >> (8 * b)) & 0xFF);
    };
    Packed p;
    for (std::size_t start = 0; start < text.size();) {
        if (!read_written_line(text, start, most, p)) return std::nullopt;
        put(p.start, 4);
        put(p.frequence, 4);
        for (const std::uint16_t field : {p.size, p.forme_at, p.forme_size, p.lemme_at, p.lemme_size, p.code_at, p.code_size})
            put(field, 2);
        put(p.ponctuation, 1);
        put(0, 1);
    }
    return bytes;
}

// How many bytes of `text` are a blank or below (a control byte): eight at a time, exactly (no carry
// runs from one byte to the next), each byte's 0 or 1 added in its own lane for up to 255 words, then
// the lanes summed (a count of bits would call a slow routine where the processor's is not assumed).
std::size_t blanks_or_below(std::string_view text) {
    constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7Full, ones = 0x0101010101010101ull, past_blank = 0x5F5F5F5F5F5F5F5Full;
    constexpr std::uint64_t even_lanes = 0x00FF00FF00FF00FFull;
    std::size_t count = 0, i = 0;
    while (i + 8 <= text.size()) {
        std::uint64_t lanes = 0;
        for (int k = 0; k < 255 && i + 8 <= text.size(); ++k, i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            // A byte's high bit is set in the sum when its low seven bits pass 0x20.
            lanes += (~(word | ((word & lows) + past_blank)) >> 7) & ones;
        }
        const std::uint64_t pairs = (lanes & even_lanes) + ((lanes >> 8) & even_lanes);
        count += static_cast<std::size_t>((pairs * 0x0001000100010001ull) >> 48);
    }
    for (; i < text.size(); ++i) count += static_cast<unsigned char>(text[i]) <= ' ';
    return count;
}

// Whether the entries of a layout file are the lines of `text` as read_written_line reads them, counts
// up to `most`: each line where the one before ends; the kind, then " f=" and the form, " l=" and the
// lemma and " x=" and the code where the entry has them, " >", TAB, the count's digits, CR LF; whether
// it is a sign. The separators are checked where the entries put them, then the blanks and control bytes
// of the whole text counted: no more than the separators, so that no kind or part holds one, and the
// parts end where read_written_line ends them.
bool layout_fits(std::string_view text, std::span<const Packed> entries, std::int64_t most) {
    // Whether the text holds the bytes a, b, c at `at`: an entry may place a part anywhere, and past the
    // text nothing is.
    const char* const t = text.data();
    const std::size_t size = text.size();
    const auto is = [t, size](std::size_t at, char a, char b, char c) {
        return at < size && size - at >= 3 && t[at] == a && t[at + 1] == b && t[at + 2] == c;
    };
    std::size_t line = 0, separators = 0;
    for (const Packed& p : entries) {
        if (p.start != line || p.whole != 0 || p.ponctuation > 1 || p.forme_size == 0 || p.forme_at < 3 ||
            !is(line + p.forme_at - 3, ' ', 'f', '='))
            return false;
        std::size_t end = std::size_t{p.forme_at} + p.forme_size;
        const auto next = [&](std::uint16_t at, std::uint16_t part_size, char name) {
            if (part_size == 0) return at == 0;
            if (at != end + 3 || !is(line + end, ' ', name, '=')) return false;
            end = std::size_t{at} + part_size;
            return true;
        };
        if (!next(p.lemme_at, p.lemme_size, 'l') || !next(p.code_at, p.code_size, 'x') || p.size != end + 2 ||
            !is(line + end, ' ', '>', '\t'))
            return false;
        std::size_t digit = line + p.size + 1;
        const std::size_t first_digit = digit;
        std::int64_t count = 0;
        for (; digit < size && t[digit] >= '0' && t[digit] <= '9'; ++digit) {
            count = 10 * count + (t[digit] - '0');
            if (count > most) return false;
        }
        if (digit == first_digit || count != p.frequence || digit + 2 > size || t[digit] != '\r' || t[digit + 1] != '\n') return false;
        // The tag holds its kind, a blank and more: its first four bytes are its own.
        if ((p.ponctuation != 0) != (is(line, '<', 'P', 'C') && t[line + 3] == ' ')) return false;
        // A blank after the kind, one before each of " l=" and " x=" the tag has, one before ">", then
        // TAB, CR and LF.
        separators += 5 + (p.lemme_size != 0) + (p.code_size != 0);
        line = digit + 2;
    }
    return line == size && blanks_or_below(text) == separators;
}
}  // namespace

bool UnitRecord::Data::read_layout() const {
    if constexpr (std::endian::native != std::endian::little) return false;
    if (!layout_native) return false;
    std::string_view layout;
    try {
        const std::optional<std::string_view> bytes = layout_arena.read(*layout_native, layout_path, FileArena::Pages::on_demand);
        if (!bytes) return false;
        layout = *bytes;
    } catch (const Failure&) {
        // Unreadable, it saves nothing: the tag file is parsed.
        return false;
    }
    if (layout.size() % layout_entry != 0) return false;
    const std::size_t count = layout.size() / layout_entry;
    // A file of less than a few megabytes was read, not mapped: its entries are used where they lie. A
    // mapped one is read into the table, as the tag file is, rather than brought in page by page.
    std::span<const Packed> entries;
    if (!layout_arena.mapped(layout) && reinterpret_cast<std::uintptr_t>(layout.data()) % alignof(Packed) == 0) {
        entries = {std::launder(reinterpret_cast<const Packed*>(layout.data())), count};
    } else {
        reserve_large(tags, count);
        tags.resize(count);
        layout_arena.copy(layout, reinterpret_cast<char*>(tags.data()));
        entries = tags;
    }
    if (layout_fits(tags_text, entries, taille_corpus)) {
        packed = entries;
        return from_layout = true;
    }
    tags.clear();
    return false;
}

void UnitRecord::Data::parse() const {
    tags.clear();
    whole_tags.clear();
    if (!tags_copy && arena.mapped(tags_text)) {
        tags_copy = allocate_large(tags_text.size());
        arena.copy(tags_text, tags_copy.get());
        tags_text = {tags_copy.get(), tags_text.size()};
    }
    if (read_layout()) return;
    const std::string_view text = tags_text;
    // Room for twice the lines of the file "Indexer" writes (over thirty bytes each), rather than a first
    // pass to count them, which brought the file in from memory once more: the room past the lines
    // read is never touched.
    reserve_large(tags, text.size() / 16 + 1);
    // A hundred thousand lines at the first query, each read in one pass where "Indexer" wrote it;
    // any other line is read as the tag up to its TAB (no tag holds one), then the count's digits up to
    // the line's end.
    for (std::size_t start = 0; start < text.size();) {
        reserve_large_growing(tags, tags.size() + 1);
        if (read_written_line(text, start, taille_corpus, tags.emplace_back())) continue;
        tags.pop_back();
        const std::size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos) throw damaged(tags_path);
        const std::string_view balise = text.substr(start, tab - start);
        // A line cut short of its count would otherwise run into the next.
        if (balise.find('\n') != std::string_view::npos) throw damaged(tags_path);
        std::size_t end = tab + 1;
        std::int64_t count = 0;
        // No tag is met more often than there are positions.
        for (; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end) {
            count = 10 * count + (text[end] - '0');
            if (count > taille_corpus) throw damaged(tags_path);
        }
        if (end == tab + 1 || text.substr(end, 2) != "\r\n") throw damaged(tags_path);
        start = end + 2;
        const ParsedTag parsed = ANALYSER_BALISE(balise);
        RecordTable::Packed& p = tags.emplace_back();
        p.ponctuation = balise.starts_with("<PC ");
        // Where a part lies in the tag, when it does and the packed fields hold it.
        const auto inside = [&](std::string_view part, std::uint16_t& at, std::uint16_t& size) {
            if (part.empty()) return true;
            if (part.data() < balise.data() || part.data() + part.size() > balise.data() + balise.size()) return false;
            at = static_cast<std::uint16_t>(part.data() - balise.data());
            size = static_cast<std::uint16_t>(part.size());
            return true;
        };
        constexpr std::size_t most = 0xFFFF;
        if (balise.size() <= most && tab <= 0xFFFFFFFF && count <= 0xFFFFFFFF && inside(parsed.forme_balise, p.forme_at, p.forme_size) &&
            inside(parsed.lemme_balise, p.lemme_at, p.lemme_size) && inside(parsed.code_x, p.code_at, p.code_size)) {
            p.start = static_cast<std::uint32_t>(balise.data() - text.data());
            p.size = static_cast<std::uint16_t>(balise.size());
            p.frequence = static_cast<std::uint32_t>(count);
            continue;
        }
        p = {};
        p.whole = true;
        p.start = static_cast<std::uint32_t>(whole_tags.size());
        whole_tags.push_back({balise, parsed.forme_balise, parsed.lemme_balise, parsed.code_x, count, balise.starts_with("<PC ")});
    }
    packed = tags;
}

RecordTable UnitRecord::table() const {
    if (!data_) return {};
    const Data& d = *data_;
    if (!d.parse_done.load(std::memory_order_acquire)) {
        // A failure leaves the flag unset: every later ask parses again and throws again.
        std::call_once(d.parsed, [&d] {
            d.parse();
            d.parse_done.store(true, std::memory_order_release);
        });
    }
    return {d.tags_text, d.packed, d.whole_tags};
}

bool UnitRecord::table_from_layout() const {
    return data_ && data_->parse_done.load(std::memory_order_acquire) && data_->from_layout;
}

void UnitRecord::scan(const std::function<void(std::int64_t, std::span<const std::uint32_t>)>& visit) const {
    if (!data_) return;
    const Data& d = *data_;
    const RecordTable all = table();
    const bool checking = !d.checked.load(std::memory_order_acquire);
    // What each tag has left of its count: a number past the table, or a tag met once more than its
    // count, would make a reader sized by the counts write outside what it made.
    std::vector<std::uint32_t> left;
    if (checking) {
        left.resize(all.size());
        for (std::size_t n = 0; n < all.size(); ++n) left[n] = static_cast<std::uint32_t>(all[n].frequence);
    }
    // A run is read into one buffer that serves from run to run, rather than through the record's
    // mapping: bringing in tens of megabytes of mapped pages and giving them back costs several times
    // the copy.
    std::vector<std::uint32_t> read;
    const std::int64_t taille = d.taille_corpus;
    for (std::int64_t first = 1; first <= taille; first += scan_run) {
        const auto size = static_cast<std::size_t>(std::min(scan_run, taille - first + 1));
        const char* bytes = numbers_ + 4 * static_cast<std::size_t>(first - 1);
        read.resize(size);
        d.arena.copy({bytes, 4 * size}, reinterpret_cast<char*>(read.data()));
        from_little_endian(read);
        const std::span<const std::uint32_t> numbers = read;
        if (checking)
            for (const std::uint32_t n : numbers) {
                if (n >= left.size()) throw damaged(d.numbers_path);
                if (left[n]-- == 0) throw damaged(d.tags_path);
            }
        visit(first, numbers);
        const std::int64_t run = (first - 1) / scan_run;
        if (run % release_runs == release_runs - 1 || first + scan_run > taille) {
            const char* from = numbers_ + 4 * static_cast<std::size_t>(run - run % release_runs) * scan_run;
            d.arena.release({from, static_cast<std::size_t>(bytes + 4 * size - from)});
        }
    }
    if (!checking) return;
    if (std::any_of(left.begin(), left.end(), [](std::uint32_t l) { return l != 0; })) throw damaged(d.tags_path);
    d.checked.store(true, std::memory_order_release);
}

bool UnitRecord::has_places() const { return data_ && data_->has_places; }

void UnitRecord::Data::index_places(const RecordTable& all) const {
    const std::size_t head = all.size();
    if (places.size() != 4 * (head + static_cast<std::size_t>(taille_corpus))) throw damaged(places_path);
    std::vector<std::uint32_t> first(head);
    arena.copy(places.substr(0, 4 * head), reinterpret_cast<char*>(first.data()));
    from_little_endian(first);
    place_spans.resize(head);
    for (std::size_t n = 0; n < head; ++n) {
        // The table's counts fit in 32 bits (a larger one would be past the corpus).
        const std::uint64_t count = static_cast<std::uint64_t>(all[n].frequence);
        if (first[n] + count > static_cast<std::uint64_t>(taille_corpus)) throw damaged(places_path);
        place_spans[n] = {first[n], static_cast<std::uint32_t>(count)};
    }
}

namespace {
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
}  // namespace

void UnitRecord::places(std::span<const std::uint32_t> numbers,
                        const std::function<void(std::size_t, std::span<const std::uint32_t>)>& visit) const {
    if (!has_places()) return;
    const Data& d = *data_;
    const RecordTable all = table();
    if (!d.places_index_done.load(std::memory_order_acquire)) {
        std::call_once(d.places_indexed, [&d, &all] {
            d.index_places(all);
            d.places_index_done.store(true, std::memory_order_release);
        });
    }
    // The tags in the order their places lie, then read in pieces: tags whose places lie near one another
    // share a read.
    struct Piece {
        std::uint32_t first, count, i;
    };
    std::vector<Piece> order(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] >= d.place_spans.size()) throw damaged(d.places_path);
        const Data::Span span = d.place_spans[numbers[i]];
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
        d.arena.copy(d.places.substr(4 * (head + from), 4 * size), reinterpret_cast<char*>(read.get()));
        from_little_endian({read.get(), size});
        for (; k < next; ++k) {
            const std::span<const std::uint32_t> tag_places(read.get() + (order[k].first - from), order[k].count);
            std::uint32_t last = 0;
            for (const std::uint32_t p : tag_places) {
                if (p <= last || p > taille) throw damaged(d.places_path);
                last = p;
            }
            visit(order[k].i, tag_places);
        }
    }
}

bool UnitRecord::checked() const { return data_ && data_->checked.load(std::memory_order_acquire); }

void UnitRecord::check() const {
    if (!data_ || data_->checked.load(std::memory_order_acquire)) return;
    scan([](std::int64_t, std::span<const std::uint32_t>) {});
}

RecordTable UnitRecord::tags() const {
    const RecordTable all = table();
    check();
    return all;
}

std::optional<std::uint32_t> UnitRecord::find(std::string_view balise) const {
    if (!data_) return std::nullopt;
    const RecordTable all = tags();
    const Data& d = *data_;
    std::call_once(d.indexed, [&d, all] {
        d.all_numbers.resize(all.size());
        std::iota(d.all_numbers.begin(), d.all_numbers.end(), std::uint32_t{0});
        d.by_tag.emplace(all, d.all_numbers);
    });
    const std::optional<std::size_t> n = d.by_tag->place(balise);
    if (!n) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

namespace {
constexpr std::uint64_t low_half = 0xFFFFFFFF;
std::uint64_t high_half(std::uint64_t hash) { return hash & ~low_half; }
}  // namespace

RecordTagIndex::RecordTagIndex(const RecordTable& tags, const std::vector<std::uint32_t>& numbers)
    : tags_(tags), numbers_(&numbers), slots_(std::bit_ceil(2 * numbers.size() + 2)), mask_(slots_.size() - 1) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string_view tag = tags[numbers[i]].balise;
        const std::uint64_t hash = TextHash{}(tag);
        std::size_t at = 0;
        if (!probe(tag, hash, at)) slots_[at] = high_half(hash) | (i + 1);
    }
}

std::optional<std::size_t> RecordTagIndex::place(std::string_view tag) const {
    std::size_t at = 0;
    if (!probe(tag, TextHash{}(tag), at)) return std::nullopt;
    return (slots_[at] & low_half) - 1;
}

bool RecordTagIndex::probe(std::string_view tag, std::uint64_t hash, std::size_t& at) const {
    for (at = hash & mask_; slots_[at] != 0; at = (at + 1) & mask_)
        if (high_half(slots_[at]) == high_half(hash) && tags_[(*numbers_)[(slots_[at] & low_half) - 1]].balise == tag) return true;
    return false;
}

UnitRecord UnitRecord::load(const FileSystem& files, std::string_view dossier_index, std::int64_t taille_corpus) {
    const std::string tags_path = path_in(dossier_index, unit_record_tags_file);
    const std::string numbers_path = path_in(dossier_index, unit_record_file);
    const std::string places_path = path_in(dossier_index, unit_record_places_file);
    const bool tags_there = files.file_exists(tags_path), numbers_there = files.file_exists(numbers_path);
    UnitRecord record;
    if (!tags_there && !numbers_there) return record;
    if (!tags_there) throw damaged(tags_path);
    if (!numbers_there) throw damaged(numbers_path);

    auto data = std::make_shared<Data>();
    data->tags_path = tags_path;
    data->numbers_path = numbers_path;
    data->places_path = places_path;
    data->layout_path = path_in(dossier_index, unit_record_layout_file);
    data->taille_corpus = taille_corpus;
    const auto read = [&](const std::string& path, std::string& fallback) -> std::string_view {
        // The pages come in as the tags are first asked for, not here.
        if (const auto native = files.resolve(path))
            if (const auto bytes = data->arena.read(*native, path, FileArena::Pages::on_demand)) return *bytes;
        files.read_file_into(path, fallback);
        return fallback;
    };
    data->tags_text = read(tags_path, data->tags_read);
    data->numbers = read(numbers_path, data->numbers_read);
    if (static_cast<std::int64_t>(data->numbers.size()) != 4 * taille_corpus) throw damaged(numbers_path);
    // A record written before the places were kept answers through its numbers alone.
    data->has_places = files.file_exists(places_path);
    if (data->has_places) data->places = read(places_path, data->places_read);
    if (files.file_exists(data->layout_path)) data->layout_native = files.resolve(data->layout_path);
    record.data_ = data;
    record.numbers_ = data->numbers.data();
    return record;
}

namespace {
void write_numbers(const FolderWriter& index, std::string_view file, const std::vector<std::uint32_t>& numbers) {
    if constexpr (std::endian::native == std::endian::little) {
        index.write(file, {reinterpret_cast<const char*>(numbers.data()), 4 * numbers.size()});
    } else {
        std::string bytes(4 * numbers.size(), '\0');
        for (std::size_t i = 0; i < numbers.size(); ++i)
            for (std::size_t b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<char>((numbers[i] >> (8 * b)) & 0xFF);
        index.write(file, bytes);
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

void write_unit_record_numbers(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers) {
    index.write(unit_record_tags_file, tags);
    if (const std::optional<std::string> layout = layout_of(tags, static_cast<std::int64_t>(numbers.size())))
        index.write(unit_record_layout_file, *layout);
    write_numbers(index, unit_record_file, numbers);
}

void write_unit_record_places(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers) {
    write_numbers(index, unit_record_places_file, places_of(tags, numbers));
}

void write_unit_record(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers) {
    write_unit_record_numbers(index, tags, numbers);
    write_unit_record_places(index, tags, numbers);
}

}  // namespace vd
