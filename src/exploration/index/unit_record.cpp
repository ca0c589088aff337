#include "exploration/index/unit_record.h"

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
    std::string tags_text;  // unit_record_tags.txt, which the tags point into
    // unit_record.bin, mapped where it lies (tens of megabytes: no fresh memory to clear, no copy), or
    // read whole when it cannot be mapped.
    FileArena arena;
    std::string numbers_read;
    std::string_view numbers;
    std::vector<RecordTag> tags;
    mutable std::once_flag indexed;
    mutable std::unordered_map<std::string_view, std::uint32_t, TextHash, std::equal_to<>> by_tag;
};

std::optional<std::uint32_t> UnitRecord::find(std::string_view balise) const {
    if (!data_) return std::nullopt;
    std::call_once(data_->indexed, [d = data_.get()] {
        d->by_tag.reserve(d->tags.size());
        for (std::size_t n = 0; n < d->tags.size(); ++n) d->by_tag.emplace(d->tags[n].balise, static_cast<std::uint32_t>(n));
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
    const auto damaged = [](const std::string& path) { return Failure(std::string(damaged_index_message()), path); };
    if (!tags_there) throw damaged(tags_path);
    if (!numbers_there) throw damaged(numbers_path);

    auto data = std::make_shared<Data>();
    files.read_file_into(tags_path, data->tags_text);
    if (const auto native = files.resolve(numbers_path))
        if (const auto bytes = data->arena.read(*native, numbers_path)) data->numbers = *bytes;
    if (data->numbers.data() == nullptr) {
        files.read_file_into(numbers_path, data->numbers_read);
        data->numbers = data->numbers_read;
    }
    const std::string_view text = data->tags_text;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) throw damaged(tags_path);
        const std::string_view line = text.substr(start, end - start);
        start = end + 2;
        const std::size_t tab = line.rfind('\t');
        const auto count = tab == std::string_view::npos ? std::nullopt : parse_whole(line.substr(tab + 1));
        if (!count || *count < 0) throw damaged(tags_path);
        RecordTag& t = data->tags.emplace_back();
        t.balise = line.substr(0, tab);
        const ParsedTag parsed = ANALYSER_BALISE(t.balise);
        t.forme = parsed.forme_balise;
        t.lemme = parsed.lemme_balise;
        t.code_x = parsed.code_x;
        t.ponctuation = t.balise.starts_with("<PC ");
        t.frequence = *count;
    }
    if (static_cast<std::int64_t>(data->numbers.size()) != 4 * taille_corpus) throw damaged(numbers_path);
    record.data_ = data;
    record.numbers_ = data->numbers.data();
    record.tags_ = data->tags.data();
    record.tag_count_ = data->tags.size();
    // A number past the table would read outside it at every query that meets it.
    std::vector<std::int64_t> counts(data->tags.size());
    for (std::int64_t p = 1; p <= taille_corpus; ++p) {
        const std::uint32_t n = record.number_at(p);
        if (n >= counts.size()) throw damaged(numbers_path);
        ++counts[n];
    }
    for (std::size_t n = 0; n < counts.size(); ++n)
        if (counts[n] != data->tags[n].frequence) throw damaged(tags_path);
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
