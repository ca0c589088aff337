/*
 * Opens a per-position record, proves its bytes as they are first needed, and writes new records.
 * load checks the manifest, the files' presence and their sizes, but no block's checksum; blocks
 * and tags are proven later, on demand, each with a flag in the record's Data so that later reads
 * skip the work. Checking the numbers or the tags needs the tag table, which the first call of
 * table() parses. Writing gathers the sums of each file as it goes and ends with the manifest
 * built from them.
 */
#include "exploration/index/unit_record.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "exploration/index/page_grid.h"
#include "exploration/index/unit_record_files.h"
#include "platform/failure.h"
#include "platform/file_arena.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "toolkit/list_run.h"

namespace vd {

Failure damaged_record(const std::string& path) { return Failure(std::string(damaged_index_message()), path); }

// Starts again with no block proven. The flags become a new array, so this must come before other
// threads use them and before load keeps the pointer that flags() gives.
void ProvenBlocks::expect(std::vector<std::uint64_t> sums) {
    sums_ = std::move(sums);
    // At least one flag, so that an empty file has an array too.
    flags_ = std::make_unique<std::atomic<std::uint8_t>[]>(std::max<std::size_t>(sums_.size(), 1));
    for (std::size_t b = 0; b < std::max<std::size_t>(sums_.size(), 1); ++b) flags_[b].store(0, std::memory_order_relaxed);
    left_.store(sums_.size(), std::memory_order_relaxed);
}

void ProvenBlocks::prove_block(std::size_t block, std::string_view bytes, const std::string& path,
                               const std::function<void(std::string_view)>& also) const {
    if (record_checksum(bytes) != sums_[block]) throw damaged_record(path);
    // Runs before the flag is set: when `also` throws, the block stays unproven and the next ask
    // checks it again.
    if (also) also(bytes);
    // Two threads may prove the same block at once; only the one that finds the flag at 0 lowers
    // the count, so each block is counted once.
    if (flags_[block].exchange(1, std::memory_order_relaxed) == 0) left_.fetch_sub(1, std::memory_order_relaxed);
}

void ProvenBlocks::prove(const FileArena& arena, std::string_view bytes, std::size_t from, std::size_t to,
                         const std::string& path, const std::function<void(std::string_view)>& also, const char* at_hand) const {
    // Also keeps `to - 1` below from wrapping when `to` is 0.
    if (from >= to) return;
    // The manifest's sizes were checked at the opening: the blocks cover the file.
    std::unique_ptr<char[]> copy;
    // Every block the range touches is proven whole: bytes 65,534 to 65,538 (end excluded) need
    // blocks 0 and 1.
    for (std::size_t b = from / record_block; b <= (to - 1) / record_block; ++b) {
        // Relaxed is enough: a thread that still sees 0 merely proves the block a second time.
        if (flags_[b].load(std::memory_order_relaxed) != 0) continue;
        const std::string_view block = bytes.substr(b * record_block, record_block);
        const std::size_t begin = b * record_block;
        // `at_hand` holds the bytes from `from` to `to`, already read by the caller. It serves for
        // blocks lying wholly in that range; one that is partly outside is taken from the file's
        // bytes, since its checksum needs all of it.
        if (at_hand && begin >= from && begin + block.size() <= to) {
            prove_block(b, {at_hand + (begin - from), block.size()}, path, also);
            continue;
        }
        if (!arena.mapped(block)) {
            prove_block(b, block, path, also);
            continue;
        }
        // One buffer, made when first needed, serves all the mapped blocks. The checksum and
        // `also` then read the same copy, not a mapping whose file could change between the two.
        if (!copy) copy = std::make_unique_for_overwrite<char[]>(record_block);
        arena.copy(block, copy.get());
        prove_block(b, {copy.get(), block.size()}, path, also);
    }
}

// `bytes` must be the whole file from its first byte, as block b is taken at b * record_block.
// Blocks already proven are passed over.
void ProvenBlocks::prove_all(std::string_view bytes, const std::string& path) const {
    for (std::size_t b = 0; b < sums_.size(); ++b)
        if (flags_[b].load(std::memory_order_relaxed) == 0) prove_block(b, bytes.substr(b * record_block, record_block), path, {});
}

// Ignores the flags and sets none: it tells whether the block fits at this moment, even if it was
// proven earlier. An offset past the last block answers false.
bool ProvenBlocks::fits_now(const FileArena& arena, std::string_view bytes, std::size_t at) const {
    const std::size_t b = at / record_block;
    if (b >= sums_.size()) return false;
    const std::string_view block = bytes.substr(b * record_block, record_block);
    if (!arena.mapped(block)) return record_checksum(block) == sums_[b];
    const std::unique_ptr<char[]> copy = std::make_unique_for_overwrite<char[]>(record_block);
    arena.copy(block, copy.get());
    return record_checksum({copy.get(), block.size()}) == sums_[b];
}

void UnitRecord::prove_tags(std::span<const std::uint32_t> numbers, const std::function<bool(const RecordTag&)>& fits) const {
    if (!data_ || numbers.empty()) return;
    const Data& d = *data_;
    const RecordTable tags = table();
    // Made after table(), whose size it needs; the flags start at 0. One call makes the array, and
    // threads arriving meanwhile wait for it.
    std::call_once(d.tags_proof_made, [&] { d.tags_proven = std::make_unique<std::atomic<std::uint8_t>[]>(tags.size()); });
    for (const std::uint32_t n : numbers) {
        // No bounds check here: each number must be below the table's size, which prove_numbers
        // establishes for those read from the numbers file.
        std::atomic<std::uint8_t>& proven = d.tags_proven[n];
        if (proven.load(std::memory_order_acquire) != 0) continue;
        // A refusal leaves the tag unproven: every later ask refuses again.
        if (!fits(tags[n])) throw damaged_record(d.tags.path);
        proven.store(1, std::memory_order_release);
    }
}

// The first call's make() decides the companion; later callers get that same object and their own
// make() is not run. If make() throws, nothing is kept and the next call tries again.
std::shared_ptr<void> UnitRecord::companion(const std::function<std::shared_ptr<void>()>& make) const {
    if (!data_) return nullptr;
    std::call_once(data_->companion_made, [&] { data_->companion = make(); });
    return data_->companion;
}

RecordTable UnitRecord::table() const {
    if (!data_) return {};
    const Data& d = *data_;
    const RecordTagFile& file = d.tags;
    // The usual case, a table already parsed, costs this one load. It pairs with the release store
    // below, so a thread that sees the flag set also sees the finished table.
    if (!file.parse_done.load(std::memory_order_acquire)) {
        // A failure leaves the flag unset: every later ask parses again and throws again.
        std::call_once(file.parsed, [&d, &file] {
            file.parse(d.arena, d.taille_corpus);
            file.parse_done.store(true, std::memory_order_release);
        });
    }
    return file.table();
}

// Does not start a parse: before the first one the answer is false. from_layout is read after the
// flag, so not while a parse may be writing it.
bool UnitRecord::table_from_layout() const {
    return data_ && data_->tags.parse_done.load(std::memory_order_acquire) && data_->tags.from_layout;
}

// `at` is a byte offset, 4 * (p - 1) for position p. A block's size is a multiple of 4, so a
// number starting at such an offset lies within one block.
void UnitRecord::prove_numbers(std::size_t at) const {
    const Data& d = *data_;
    const RecordNumbersFile& file = d.numbers;
    // Each number of the block is checked against the table while the block is at hand: a number read
    // indexes the table.
    const std::size_t count = table().size();
    file.blocks.prove(d.arena, file.bytes, at, at + 4, file.path, [&](std::string_view block) {
        for (std::size_t i = 0; i + 4 <= block.size(); i += 4)
            if (read_le32(block.data() + i) >= count) throw damaged_record(file.path);
    });
}

// Always throws; what it settles is which file to name. If the block holding p's number no longer
// fits its checksum, the numbers file is at fault, otherwise `other` is. Position 16,385 starts at
// byte 65,536, hence in block 1.
void UnitRecord::refuse_disagreement(std::int64_t p, const std::string& other) const {
    const RecordNumbersFile& file = data_->numbers;
    if (!file.blocks.fits_now(data_->arena, file.bytes, 4 * static_cast<std::size_t>(p - 1))) throw damaged_record(file.path);
    throw Failure(std::string(damaged_index_message()), other);
}

std::size_t UnitRecord::numbers_left_to_prove() const { return data_ ? data_->numbers.blocks.left() : 0; }

UnitRecord UnitRecord::load(const FileSystem& files, std::string_view dossier_index, std::int64_t taille_corpus,
                            std::uint64_t identity) {
    UnitRecord record;
    const std::string manifest_path = path_in(dossier_index, unit_record_manifest_file);
    // The index's mark says it was made with its record, proven by this manifest: a manifest missing, of
    // another version or of another index leaves its files unproven, or proves another index's.
    if (!files.file_exists(manifest_path)) throw damaged_record(manifest_path);
    const RecordManifest manifest = read_manifest(files.read_file(manifest_path));
    if (manifest.state != RecordManifest::State::sound || manifest.identity != identity) throw damaged_record(manifest_path);
    // The files of the version read: each listed once, all but the layout required.
    for (const RecordFileSums& f : manifest.files)
        if (std::find(unit_record_files.begin(), unit_record_files.end(), f.name) == unit_record_files.end())
            throw damaged_record(manifest_path);
    for (const std::string_view name : {unit_record_tags_file, unit_record_file, unit_record_places_file})
        if (!manifest.find(name)) throw damaged_record(manifest_path);

    auto data = std::make_shared<Data>();
    data->taille_corpus = taille_corpus;
    // Each file listed, mapped or read, its size that of the manifest, its blocks expected.
    const auto open = [&](std::string_view name, std::string& path, std::string& fallback, ProvenBlocks& blocks) {
        // find cannot give nullptr here: the lambda is called for the three required names checked
        // above.
        const RecordFileSums& sums = *manifest.find(name);
        path = path_in(dossier_index, name);
        if (!files.file_exists(path)) throw damaged_record(path);
        // The pages come in as they are first read, not here.
        std::optional<std::string_view> bytes;
        if (const auto native = files.resolve(path)) bytes = data->arena.read(*native, path, FileArena::Pages::on_demand);
        if (!bytes) {
            // No native path: the bytes are read into `fallback`, a string held in Data, so the
            // view returned lasts as long as the record's data.
            files.read_file_into(path, fallback);
            bytes = fallback;
        }
        if (bytes->size() != sums.size) throw damaged_record(path);
        blocks.expect(sums.blocks);
        return *bytes;
    };
    RecordTagFile& tags = data->tags;
    RecordNumbersFile& numbers = data->numbers;
    RecordPlacesFile& places = data->places;
    tags.text = open(unit_record_tags_file, tags.path, tags.read, tags.blocks);
    numbers.bytes = open(unit_record_file, numbers.path, numbers.read, numbers.blocks);
    // Four bytes a position: a corpus of 1,000 positions needs exactly 4,000, so that every
    // position has its number.
    if (static_cast<std::int64_t>(numbers.bytes.size()) != 4 * taille_corpus) throw damaged_record(numbers.path);
    places.bytes = open(unit_record_places_file, places.path, places.read, places.blocks);
    tags.layout_path = path_in(dossier_index, unit_record_layout_file);
    // The layout is optional: an index without one opens normally, but one that is listed must be
    // there.
    if (const RecordFileSums* layout = manifest.find(unit_record_layout_file)) {
        // Read by the first parse; there and of its size now.
        if (!files.file_exists(tags.layout_path)) throw damaged_record(tags.layout_path);
        tags.layout_native = files.resolve(tags.layout_path);
        std::error_code unreadable;
        // The order matters: file_size runs first and sets `unreadable` instead of throwing its
        // own exception, then `unreadable` is tested, so a file that cannot be measured is refused
        // like one of the wrong size.
        if (!tags.layout_native || std::filesystem::file_size(*tags.layout_native, unreadable) != layout->size || unreadable)
            throw damaged_record(tags.layout_path);
        tags.layout_blocks.expect(layout->blocks);
    }
    record.data_ = data;
    // These two point into Data, which data_ keeps alive, and are taken once the bytes and flags
    // have their final place.
    record.numbers_ = numbers.bytes.data();
    record.numbers_proven_ = numbers.blocks.flags();
    return record;
}

std::vector<RecordFileSums> write_unit_record_numbers(const FolderWriter& index, std::string_view tags,
                                                      const std::vector<std::uint32_t>& numbers) {
    std::vector<RecordFileSums> sums;
    index.write(unit_record_tags_file, tags);
    // Summed from the bytes in memory, not from the file read back, so a fault in writing shows
    // when the file is proven.
    sums.push_back(sums_of(unit_record_tags_file, tags));
    // When layout_of gives nothing, no layout is written or listed, which load accepts.
    if (const std::optional<std::string> layout = layout_of(tags, static_cast<std::int64_t>(numbers.size()))) {
        index.write(unit_record_layout_file, *layout);
        sums.push_back(sums_of(unit_record_layout_file, *layout));
    }
    // Declared outside the call because `bytes` may lie in it and is used twice below.
    std::string scratch;
    const std::string_view bytes = le_bytes(numbers, scratch);
    index.write(unit_record_file, bytes);
    sums.push_back(sums_of(unit_record_file, bytes));
    return sums;
}

void write_unit_record_manifest(const FolderWriter& index, std::vector<RecordFileSums> files, std::uint64_t identity) {
    // In the order the manifest lists them, whatever order the parts were written in.
    const auto rank = [](const RecordFileSums& f) {
        // A name outside the list ranks after all the others; load would refuse a manifest with
        // such a name.
        return std::find(unit_record_files.begin(), unit_record_files.end(), f.name) - unit_record_files.begin();
    };
    std::stable_sort(files.begin(), files.end(), [&](const RecordFileSums& a, const RecordFileSums& b) { return rank(a) < rank(b); });
    index.write(unit_record_manifest_file, manifest_text(files, identity));
}

void write_unit_record(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers,
                       std::uint64_t identity) {
    // The places are made from the same tags and numbers as the files written here, and the
    // manifest comes last because it needs the sums of them all.
    std::vector<RecordFileSums> sums = write_unit_record_numbers(index, tags, numbers);
    sums.push_back(write_unit_record_places(index, tags, numbers));
    write_unit_record_manifest(index, std::move(sums), identity);
}

}  // namespace vd
