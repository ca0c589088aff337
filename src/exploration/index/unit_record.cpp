#include "exploration/index/unit_record.h"

#include <atomic>
#include <bit>
#include <mutex>
#include <unordered_map>

#include "exploration/index/page_grid.h"
#include "platform/failure.h"
#include "platform/file_arena.h"
#include "platform/files.h"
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
    std::string tags_path, numbers_path;
    std::int64_t taille_corpus = 0;
    // The two files, mapped where they lie (megabytes: no fresh memory to clear, no copy), or read whole
    // when they cannot be mapped.
    FileArena arena;
    std::string tags_read, numbers_read;
    std::string_view tags_text, numbers;
    // The tags, parsed and checked against the numbers the first time they are asked for.
    mutable std::once_flag checked;
    mutable std::atomic<bool> ready{false};
    mutable std::vector<RecordTag> tags;
    mutable std::once_flag indexed;
    mutable std::unordered_map<std::string_view, std::uint32_t, TextHash, std::equal_to<>> by_tag;
    mutable std::once_flag companion_made;
    mutable std::shared_ptr<void> companion;

    // Fills `tags` from the tag lines, and checks that each position's number is one of them and that
    // each tag's count is the number of positions that carry it.
    void check() const;
};

std::shared_ptr<void> UnitRecord::companion(const std::function<std::shared_ptr<void>()>& make) const {
    if (!data_) return nullptr;
    std::call_once(data_->companion_made, [&] { data_->companion = make(); });
    return data_->companion;
}

namespace {
Failure damaged(const std::string& path) { return Failure(std::string(damaged_index_message()), path); }
}  // namespace

void UnitRecord::Data::check() const {
    tags.clear();
    const std::string_view text = tags_text;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) throw damaged(tags_path);
        const std::string_view line = text.substr(start, end - start);
        start = end + 2;
        const std::size_t tab = line.rfind('\t');
        const auto count = tab == std::string_view::npos ? std::nullopt : parse_whole(line.substr(tab + 1));
        if (!count || *count < 0) throw damaged(tags_path);
        RecordTag& t = tags.emplace_back();
        t.balise = line.substr(0, tab);
        const ParsedTag parsed = ANALYSER_BALISE(t.balise);
        t.forme = parsed.forme_balise;
        t.lemme = parsed.lemme_balise;
        t.code_x = parsed.code_x;
        t.ponctuation = t.balise.starts_with("<PC ");
        t.frequence = *count;
    }
    // A number past the table would read outside it at every query that meets it.
    std::vector<std::int64_t> counts(tags.size());
    const char* at = numbers.data();
    for (std::int64_t p = 0; p < taille_corpus; ++p, at += 4) {
        std::uint32_t n;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&n, at, 4);
        } else {
            const auto* b = reinterpret_cast<const unsigned char*>(at);
            n = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        }
        if (n >= counts.size()) throw damaged(numbers_path);
        ++counts[n];
    }
    for (std::size_t n = 0; n < counts.size(); ++n)
        if (counts[n] != tags[n].frequence) throw damaged(tags_path);
}

std::span<const RecordTag> UnitRecord::tags() const {
    if (!data_) return {};
    const Data& d = *data_;
    if (!d.ready.load(std::memory_order_acquire)) {
        // A failure leaves the flag unset: every later ask checks again and throws again.
        std::call_once(d.checked, [&d] {
            d.check();
            d.ready.store(true, std::memory_order_release);
        });
    }
    return d.tags;
}

std::optional<std::uint32_t> UnitRecord::find(std::string_view balise) const {
    if (!data_) return std::nullopt;
    const std::span<const RecordTag> all = tags();
    std::call_once(data_->indexed, [d = data_.get(), all] {
        d->by_tag.reserve(all.size());
        for (std::size_t n = 0; n < all.size(); ++n) d->by_tag.emplace(all[n].balise, static_cast<std::uint32_t>(n));
    });
    const auto at = data_->by_tag.find(balise);
    if (at == data_->by_tag.end()) return std::nullopt;
    return at->second;
}

UnitRecord UnitRecord::load(const FileSystem& files, std::string_view dossier_index, std::int64_t taille_corpus) {
    const std::string tags_path = path_in(dossier_index, unit_record_tags_file);
    const std::string numbers_path = path_in(dossier_index, unit_record_file);
    const bool tags_there = files.file_exists(tags_path), numbers_there = files.file_exists(numbers_path);
    UnitRecord record;
    if (!tags_there && !numbers_there) return record;
    if (!tags_there) throw damaged(tags_path);
    if (!numbers_there) throw damaged(numbers_path);

    auto data = std::make_shared<Data>();
    data->tags_path = tags_path;
    data->numbers_path = numbers_path;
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
    record.data_ = data;
    record.numbers_ = data->numbers.data();
    return record;
}

void write_unit_record(const FolderWriter& index, std::string_view tags, const std::vector<std::uint32_t>& numbers) {
    index.write(unit_record_tags_file, tags);
    if constexpr (std::endian::native == std::endian::little) {
        index.write(unit_record_file, {reinterpret_cast<const char*>(numbers.data()), 4 * numbers.size()});
    } else {
        std::string bytes(4 * numbers.size(), '\0');
        for (std::size_t i = 0; i < numbers.size(); ++i)
            for (std::size_t b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<char>((numbers[i] >> (8 * b)) & 0xFF);
        index.write(unit_record_file, bytes);
    }
}

}  // namespace vd
