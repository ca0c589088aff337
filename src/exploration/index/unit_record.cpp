#include "exploration/index/unit_record.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>

#include "exploration/index/page_grid.h"
#include "exploration/index/unit_record_files.h"
#include "platform/failure.h"
#include "platform/file_arena.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "toolkit/list_run.h"

namespace vd {

Failure damaged_record(const std::string& path) { return Failure(std::string(damaged_index_message()), path); }

std::shared_ptr<void> UnitRecord::companion(const std::function<std::shared_ptr<void>()>& make) const {
    if (!data_) return nullptr;
    std::call_once(data_->companion_made, [&] { data_->companion = make(); });
    return data_->companion;
}

namespace {
// Positions a run of a scan: 64 KB of the record, checked then visited while it is still in the
// nearest caches; the pages are given back a megabyte at a time once visited.
constexpr std::int64_t scan_run = std::int64_t{1} << 14;
constexpr std::int64_t release_runs = 16;
}  // namespace

RecordTable UnitRecord::table() const {
    if (!data_) return {};
    const Data& d = *data_;
    const RecordTagFile& file = d.tags;
    if (!file.parse_done.load(std::memory_order_acquire)) {
        // A failure leaves the flag unset: every later ask parses again and throws again.
        std::call_once(file.parsed, [&d, &file] {
            file.parse(d.arena, d.taille_corpus);
            file.parse_done.store(true, std::memory_order_release);
        });
    }
    return file.table();
}

bool UnitRecord::table_from_layout() const {
    return data_ && data_->tags.parse_done.load(std::memory_order_acquire) && data_->tags.from_layout;
}

void UnitRecord::scan(const std::function<void(std::int64_t, std::span<const std::uint32_t>)>& visit) const {
    if (!data_) return;
    const Data& d = *data_;
    const RecordTable all = table();
    const bool checking = !d.numbers.checked.load(std::memory_order_acquire);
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
        le_to_native(read);
        const std::span<const std::uint32_t> numbers = read;
        if (checking)
            for (const std::uint32_t n : numbers) {
                if (n >= left.size()) throw damaged_record(d.numbers.path);
                if (left[n]-- == 0) throw damaged_record(d.tags.path);
            }
        visit(first, numbers);
        const std::int64_t run = (first - 1) / scan_run;
        if (run % release_runs == release_runs - 1 || first + scan_run > taille) {
            const char* from = numbers_ + 4 * static_cast<std::size_t>(run - run % release_runs) * scan_run;
            d.arena.release({from, static_cast<std::size_t>(bytes + 4 * size - from)});
        }
    }
    if (!checking) return;
    if (std::any_of(left.begin(), left.end(), [](std::uint32_t l) { return l != 0; })) throw damaged_record(d.tags.path);
    d.numbers.checked.store(true, std::memory_order_release);
}

bool UnitRecord::checked() const { return data_ && data_->numbers.checked.load(std::memory_order_acquire); }

void UnitRecord::check() const {
    if (!data_ || data_->numbers.checked.load(std::memory_order_acquire)) return;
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
    const RecordTagFile& file = data_->tags;
    std::call_once(file.indexed, [&file, all] {
        file.all_numbers.resize(all.size());
        std::iota(file.all_numbers.begin(), file.all_numbers.end(), std::uint32_t{0});
        file.by_tag.emplace(all, file.all_numbers);
    });
    const std::optional<std::size_t> n = file.by_tag->place(balise);
    if (!n) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

UnitRecord UnitRecord::load(const FileSystem& files, std::string_view dossier_index, std::int64_t taille_corpus) {
    const std::string tags_path = path_in(dossier_index, unit_record_tags_file);
    const std::string numbers_path = path_in(dossier_index, unit_record_file);
    const std::string places_path = path_in(dossier_index, unit_record_places_file);
    const bool tags_there = files.file_exists(tags_path), numbers_there = files.file_exists(numbers_path);
    UnitRecord record;
    if (!tags_there && !numbers_there) return record;
    if (!tags_there) throw damaged_record(tags_path);
    if (!numbers_there) throw damaged_record(numbers_path);

    auto data = std::make_shared<Data>();
    RecordTagFile& tags = data->tags;
    RecordNumbersFile& numbers = data->numbers;
    RecordPlacesFile& places = data->places;
    tags.path = tags_path;
    numbers.path = numbers_path;
    places.path = places_path;
    tags.layout_path = path_in(dossier_index, unit_record_layout_file);
    data->taille_corpus = taille_corpus;
    const auto read = [&](const std::string& path, std::string& fallback) -> std::string_view {
        // The pages come in as the tags are first asked for, not here.
        if (const auto native = files.resolve(path))
            if (const auto bytes = data->arena.read(*native, path, FileArena::Pages::on_demand)) return *bytes;
        files.read_file_into(path, fallback);
        return fallback;
    };
    tags.text = read(tags_path, tags.read);
    numbers.bytes = read(numbers_path, numbers.read);
    if (static_cast<std::int64_t>(numbers.bytes.size()) != 4 * taille_corpus) throw damaged_record(numbers_path);
    // A record written before the places were kept answers through its numbers alone.
    places.present = files.file_exists(places_path);
    if (places.present) places.bytes = read(places_path, places.read);
    if (files.file_exists(tags.layout_path)) tags.layout_native = files.resolve(tags.layout_path);
    record.data_ = data;
    record.numbers_ = numbers.bytes.data();
    return record;
}

void write_unit_record_numbers(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers) {
    index.write(unit_record_tags_file, tags);
    if (const std::optional<std::string> layout = layout_of(tags, static_cast<std::int64_t>(numbers.size())))
        index.write(unit_record_layout_file, *layout);
    std::string scratch;
    index.write(unit_record_file, le_bytes(numbers, scratch));
}

void write_unit_record(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers) {
    write_unit_record_numbers(index, tags, numbers);
    write_unit_record_places(index, tags, numbers);
}

}  // namespace vd
