/*
 * Computes 64-bit checksums over the blocks of a record's files, writes them as manifest text and
 * reads that text back. Writing runs from sums_of, which cuts a file's bytes into blocks, to
 * manifest_text, which lists the results. read_manifest starts from the state damaged and sets
 * sound as its last step, so an early return is a refusal. Both directions rely on blocks_of and
 * on fixed-width hexadecimal, so a file's size alone fixes how long its list of checksums is.
 */
#include "exploration/index/record_manifest.h"

#include <algorithm>
#include <unordered_set>

#include "exploration/index/index_mark.h"
#include "platform/little_endian.h"
#include "platform/numbers.h"

namespace vd {

namespace {

constexpr std::string_view manifest_head = "unit_record_manifest ";
constexpr std::string_view identity_head = "index ";
constexpr std::string_view hex_digits = "0123456789ABCDEF";

// One lane's step: the word mixed in, multiplied, its high half folded down.
std::uint64_t mix(std::uint64_t lane, std::uint64_t word) {
    // The constant is odd, so each step can be undone: from one lane, two different words give two
    // different lanes.
    lane = (lane ^ word) * 0xFF51AFD7ED558CCDull;
    return lane ^ (lane >> 32);
}

// The number written as `digits` (decimal), nothing when it is no such number or passes 64 bits.
std::optional<std::uint64_t> decimal(std::string_view digits) {
    // Nineteen digits stay below 2^64, so the loop cannot overflow; a twenty-digit number is
    // refused even where it would fit.
    if (digits.empty() || digits.size() > 19) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = 10 * n + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

// Rounded up: 0 bytes make no block, 65,536 one, 65,537 two.
std::size_t blocks_of(std::uint64_t size) { return static_cast<std::size_t>((size + record_block - 1) / record_block); }

}  // namespace

std::uint64_t record_checksum(std::string_view bytes) {
    const char* const d = bytes.data();
    const std::size_t n = bytes.size();
    // The length enters the seeds because the tail below is filled up with zero bytes: without it,
    // a block and the same block with one more zero byte could mix the same words.
    std::uint64_t a = 0x9E3779B97F4A7C15ull ^ n, b = a + 1, c = a + 2, e = a + 3;
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        a = mix(a, read_le64(d + i));
        b = mix(b, read_le64(d + i + 8));
        c = mix(c, read_le64(d + i + 16));
        e = mix(e, read_le64(d + i + 24));
    }
    // What the 32-byte strides leave goes to the first lane: of 45 bytes, one stride takes 32,
    // this loop 8, and the last 5 make the word `last`.
    for (; i + 8 <= n; i += 8) a = mix(a, read_le64(d + i));
    std::uint64_t last = 0;
    for (std::size_t k = 0; i + k < n; ++k) last |= std::uint64_t{static_cast<unsigned char>(d[i + k])} << (8 * k);
    a = mix(a, last);
    // A different constant for each lane: under a plain xor, two lanes could exchange their values
    // unnoticed.
    std::uint64_t h = a ^ mix(b, 3) ^ mix(c, 5) ^ mix(e, 7);
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

RecordFileSums sums_of(std::string_view name, std::string_view bytes) {
    RecordFileSums sums{std::string(name), bytes.size(), {}};
    sums.blocks.reserve(blocks_of(bytes.size()));
    // substr cuts the last block short: 150,000 bytes give two blocks of 65,536 and one of 18,928.
    for (std::size_t at = 0; at < bytes.size(); at += record_block) sums.blocks.push_back(record_checksum(bytes.substr(at, record_block)));
    return sums;
}

void append_hex(std::string& out, std::uint64_t n, std::size_t width) {
    // Highest digit first, with leading zeros: 0x2F at width 4 is 002F.
    for (std::size_t k = width; k-- > 0;) out += hex_digits[(n >> (4 * k)) & 0xF];
}

std::optional<std::uint64_t> read_hex(std::string_view digits, std::size_t width) {
    if (digits.size() != width) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : digits) {
        // Capitals alone are found, so a number has one accepted spelling.
        const std::size_t d = hex_digits.find(c);
        if (d == std::string_view::npos) return std::nullopt;
        n = (n << 4) | d;
    }
    return n;
}

std::string checksum_text(std::uint64_t sum) {
    std::string text;
    append_hex(text, sum, 16);
    return text;
}

std::optional<std::uint64_t> read_checksum(std::string_view digits) { return read_hex(digits, 16); }

std::string manifest_text(const std::vector<RecordFileSums>& files, std::uint64_t identity) {
    std::string text = version_and_identity_lines(manifest_head, identity_head, identity);
    for (const RecordFileSums& f : files) {
        text += f.name;
        text += '\t';
        append_whole(text, static_cast<std::int64_t>(f.size));
        text += '\t';
        for (std::size_t k = 0; k < f.blocks.size(); ++k) {
            if (k > 0) text += ' ';
            text += checksum_text(f.blocks[k]);
        }
        text += "\r\n";
    }
    return text;
}

// The pointer leads into `files`: it holds until that list is changed or destroyed.
const RecordFileSums* RecordManifest::find(std::string_view name) const {
    const auto at = std::find_if(files.begin(), files.end(), [name](const RecordFileSums& f) { return f.name == name; });
    return at == files.end() ? nullptr : &*at;
}

RecordManifest read_manifest(std::string_view text) {
    RecordManifest manifest;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        // A last line without its CR LF means a text cut short: refused, however good the lines
        // before it.
        if (end == std::string_view::npos) return manifest;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (lines.empty() || !lines[0].starts_with(manifest_head)) return manifest;
    const std::optional<std::uint64_t> version = decimal(lines[0].substr(manifest_head.size()));
    if (!version) return manifest;
    // Judged before the second line is looked at: another version may lay out the rest differently
    // and must not pass for damage.
    if (*version != static_cast<std::uint64_t>(index_version)) {
        manifest.state = RecordManifest::State::unknown_version;
        return manifest;
    }
    if (lines.size() < 2 || !lines[1].starts_with(identity_head)) return manifest;
    const std::optional<std::uint64_t> identity = read_checksum(lines[1].substr(identity_head.size()));
    if (!identity) return manifest;
    // From here a refusal can leave the identity and some files filled in: callers look at the
    // state first.
    manifest.identity = *identity;
    // The names seen, so that a manifest damaged into many lines is read in one pass, not one per line.
    std::unordered_set<std::string_view> names;
    for (std::size_t l = 2; l < lines.size(); ++l) {
        const std::string_view line = lines[l];
        // Without a first tab, `second` takes npos too, since tab + 1 would wrap round to 0.
        const std::size_t tab = line.find('\t'), second = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
        if (second == std::string_view::npos || tab == 0) return manifest;
        RecordFileSums f{std::string(line.substr(0, tab)), 0, {}};
        const std::optional<std::uint64_t> size = decimal(line.substr(tab + 1, second - tab - 1));
        if (!size || !names.insert(line.substr(0, tab)).second) return manifest;
        f.size = *size;
        const std::string_view sums = line.substr(second + 1);
        // 17 bytes a checksum but the last: the count is known before any is read, so that a size
        // damaged into billions of blocks is refused without making room for them.
        const std::size_t count = blocks_of(f.size);
        // Three blocks need 3 * 17 - 1 = 50 characters.
        if (sums.size() != (count == 0 ? 0 : 17 * count - 1)) return manifest;
        f.blocks.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            if (k > 0 && sums[17 * k - 1] != ' ') return manifest;
            const std::optional<std::uint64_t> sum = read_checksum(sums.substr(17 * k, 16));
            if (!sum) return manifest;
            f.blocks.push_back(*sum);
        }
        manifest.files.push_back(std::move(f));
    }
    // A manifest listing no file gets here too: which files are required is for the caller to
    // check.
    manifest.state = RecordManifest::State::sound;
    return manifest;
}

}  // namespace vd
