#include "exploration/index/unit_record.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <new>

#include "exploration/index/unit_record_files.h"
#include "platform/failure.h"
#include "platform/file_arena.h"
#include "platform/large_memory.h"
#include "platform/little_endian.h"
#include "platform/text.h"
#include "toolkit/token_tags.h"

// The tag file of the per-position record: its lines read in one pass where "Indexer" wrote them, or
// through their layout, and the look-up of tags by their bytes.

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

namespace {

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

}  // namespace

std::optional<std::string> layout_of(std::string_view text, std::int64_t most) {
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, std::size_t size) { append_le(bytes, value, size); };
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

namespace {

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

bool RecordTagFile::read_layout(std::int64_t most) const {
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
    if (layout.size() % layout_entry != 0) {
        layout_blocks.prove_all(layout, layout_path);
        return false;
    }
    const std::size_t count = layout.size() / layout_entry;
    // A file of less than a few megabytes was read, not mapped: its entries are used where they lie. A
    // mapped one is read into the table, as the tag file is, rather than brought in page by page.
    // Proven, like the tag file, before it is used: a damaged layout is a damaged record.
    std::span<const Packed> entries;
    if (!layout_arena.mapped(layout) && reinterpret_cast<std::uintptr_t>(layout.data()) % alignof(Packed) == 0) {
        layout_blocks.prove_all(layout, layout_path);
        entries = {std::launder(reinterpret_cast<const Packed*>(layout.data())), count};
    } else {
        reserve_large(tags, count);
        tags.resize(count);
        layout_arena.copy(layout, reinterpret_cast<char*>(tags.data()));
        layout_blocks.prove_all({reinterpret_cast<const char*>(tags.data()), layout.size()}, layout_path);
        entries = tags;
    }
    if (layout_fits(text, entries, most)) {
        packed = entries;
        return from_layout = true;
    }
    tags.clear();
    return false;
}

void RecordTagFile::parse(const FileArena& arena, std::int64_t most) const {
    tags.clear();
    whole_tags.clear();
    if (!copy && arena.mapped(text)) {
        copy = allocate_large(text.size());
        arena.copy(text, copy.get());
        text = {copy.get(), text.size()};
    }
    blocks.prove_all(text, path);
    if (read_layout(most)) return;
    // Room for twice the lines of the file "Indexer" writes (over thirty bytes each), rather than a first
    // pass to count them, which brought the file in from memory once more: the room past the lines
    // read is never touched.
    reserve_large(tags, text.size() / 16 + 1);
    // A hundred thousand lines at the first query, each read in one pass where "Indexer" wrote it;
    // any other line is read as the tag up to its TAB (no tag holds one), then the count's digits up to
    // the line's end.
    for (std::size_t start = 0; start < text.size();) {
        reserve_large_growing(tags, tags.size() + 1);
        if (read_written_line(text, start, most, tags.emplace_back())) continue;
        tags.pop_back();
        const std::size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos) throw damaged_record(path);
        const std::string_view balise = text.substr(start, tab - start);
        // A line cut short of its count would otherwise run into the next.
        if (balise.find('\n') != std::string_view::npos) throw damaged_record(path);
        std::size_t end = tab + 1;
        std::int64_t count = 0;
        // No tag is met more often than there are positions.
        for (; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end) {
            count = 10 * count + (text[end] - '0');
            if (count > most) throw damaged_record(path);
        }
        if (end == tab + 1 || text.substr(end, 2) != "\r\n") throw damaged_record(path);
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
        constexpr std::size_t largest = 0xFFFF;
        if (balise.size() <= largest && tab <= 0xFFFFFFFF && count <= 0xFFFFFFFF && inside(parsed.forme_balise, p.forme_at, p.forme_size) &&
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

}  // namespace vd
