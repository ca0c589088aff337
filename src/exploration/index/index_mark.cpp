#include "exploration/index/index_mark.h"

#include "exploration/index/page_grid.h"
#include "exploration/index/record_manifest.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/list_run.h"

namespace vd {

namespace {

constexpr std::string_view version_head = "virdalon_index ";
constexpr std::string_view identity_head = "identity ";

// The line that `text` begins with, and `text` moved past it; nothing when no CR LF ends it.
std::optional<std::string_view> take_line(std::string_view& text) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 2);
    return line;
}

}  // namespace

FileSum file_sum(std::string_view bytes) { return {bytes.size(), record_checksum(bytes)}; }

std::uint64_t index_identity(const std::vector<FileSum>& files) {
    std::string sums;
    sums.reserve(16 * files.size());
    for (const FileSum& f : files) {
        append_le(sums, f.size, 8);
        append_le(sums, f.checksum, 8);
    }
    return record_checksum(sums);
}

std::string version_and_identity_lines(std::string_view head, std::string_view label, std::uint64_t identity) {
    std::string text(head);
    append_whole(text, index_version);
    text += "\r\n";
    text += label;
    text += checksum_text(identity);
    text += "\r\n";
    return text;
}

std::string index_mark_text(std::uint64_t identity) { return version_and_identity_lines(version_head, identity_head, identity); }

IndexMark read_index_mark(std::string_view text) {
    IndexMark mark;
    mark.state = IndexMark::State::damaged;
    const std::optional<std::string_view> first = take_line(text);
    if (!first || !first->starts_with(version_head)) return mark;
    const std::string_view digits = first->substr(version_head.size());
    const std::optional<long long> version = parse_whole(digits);
    if (!version || *version < 1 || digits.find_first_not_of("0123456789") != std::string_view::npos) return mark;
    // A mark of another version is read no further: its lines are that version's own.
    if (*version != index_version) {
        mark.state = *version < index_version ? IndexMark::State::earlier : IndexMark::State::later;
        return mark;
    }
    const std::optional<std::string_view> second = take_line(text);
    if (!second || !second->starts_with(identity_head) || !text.empty()) return mark;
    const std::optional<std::uint64_t> identity = read_checksum(second->substr(identity_head.size()));
    if (!identity) return mark;
    mark.state = IndexMark::State::current;
    mark.identity = *identity;
    return mark;
}

IndexMark index_mark_of(const FileSystem& files, std::string_view dossier_index) {
    const std::string path = path_in(dossier_index, index_mark_file);
    if (!files.file_exists(path)) return {};
    return read_index_mark(files.read_file(path));
}

std::string index_version_refusal(const FileSystem& files, std::string_view dossier_index, const IndexMark& mark) {
    switch (mark.state) {
        case IndexMark::State::current: return {};
        case IndexMark::State::damaged:
            throw Failure(std::string(damaged_index_message()), path_in(dossier_index, index_mark_file));
        case IndexMark::State::later:
            return std::string("Cet index a été fait par une version plus récente de VIRDALON : relancez « Indexer » "_w
                               "avec cette version-ci pour l'explorer."_w);
        case IndexMark::State::earlier: break;
    }
    // An index made before the per-position record holds none of its files: its lemmas, categories and
    // sequences would not count the frequent forms and the numbers.
    const bool without_record = !files.file_exists(path_in(dossier_index, unit_record_tags_file));
    return std::string("Cet index a été fait par une version antérieure de VIRDALON"_w) +
           (without_record ? std::string(", sans le relevé de chaque position"_w) : std::string()) +
           std::string(" : relancez « Indexer » pour l'explorer."_w);
}

}  // namespace vd
