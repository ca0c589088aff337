#include "exploration/index/index_mark.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "exploration/index/index_dictionaries.h"
#include "exploration/index/index_files.h"
#include "exploration/index/page_grid.h"
#include "exploration/index/record_manifest.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/list_run.h"

namespace vd {

namespace {

constexpr std::string_view version_head = "virdalon_index ";
constexpr std::string_view identity_head = "identity ";
constexpr std::string_view text_head = "text ";
constexpr std::string_view case_folded = "case folded";
constexpr std::string_view case_kept = "case kept";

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

std::uint64_t marked_identity(std::uint64_t files_identity, bool folds_case) {
    std::string bytes;
    append_le(bytes, files_identity, 8);
    bytes += folds_case ? case_folded : case_kept;
    return record_checksum(bytes);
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

std::string index_mark_text(std::uint64_t identity, bool folds_case, const std::vector<TextState>& texts) {
    std::string text = version_and_identity_lines(version_head, identity_head, identity);
    text += folds_case ? case_folded : case_kept;
    text += "\r\n";
    for (const TextState& t : texts) {
        text += text_head;
        text += t.path;
        text += '\t';
        append_whole(text, static_cast<long long>(t.size));
        text += '\t';
        text += checksum_text(t.checksum);
        text += "\r\n";
    }
    return text;
}

const std::vector<std::string>& identity_files() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const BucketKey bucket : file_buckets()) {
            const std::string file = FICHIER_SEAU(bucket);
            for (const std::string_view folder : {index_files::full_tags, index_files::forms, index_files::lemmas})
                all.push_back(std::string(folder) + "/" + file);
        }
        all.push_back(std::string(index_files::categories) + "/" + std::string(index_files::categories_file));
        all.emplace_back(index_files::running_sizes);
        all.emplace_back(index_files::page_sums);
        for (const std::string& name : dictionary_file_names()) all.push_back(std::string(index_files::dictionaries) + "/" + name);
        return all;
    }();
    return names;
}

void IdentitySums::add(std::string_view file, std::string_view bytes) { add(file, file_sum(bytes)); }

void IdentitySums::add(std::string_view file, FileSum sum) { sums_.emplace_back(std::string(file), sum); }

std::optional<std::uint64_t> IdentitySums::identity() const {
    std::vector<std::pair<std::string_view, FileSum>> sorted(sums_.begin(), sums_.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FileSum> ordered;
    ordered.reserve(identity_files().size());
    for (const std::string& name : identity_files()) {
        const auto found = std::lower_bound(sorted.begin(), sorted.end(), std::string_view(name),
                                            [](const auto& entry, std::string_view key) { return entry.first < key; });
        if (found == sorted.end() || found->first != name) return std::nullopt;
        ordered.push_back(found->second);
    }
    return index_identity(ordered);
}

std::uint64_t index_identity_of(const FileSystem& files, std::string_view dossier_index) {
    std::vector<FileSum> sums;
    std::string bytes;
    for (const std::string& name : identity_files()) {
        files.read_file_into(path_in(dossier_index, name), bytes);
        sums.push_back(file_sum(bytes));
    }
    return index_identity(sums);
}

namespace {

// The modification time of `native`; nothing when it cannot be read.
std::optional<std::filesystem::file_time_type> modification_time(const std::filesystem::path& native) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(native, error);
    if (error) return std::nullopt;
    return time;
}

// The folder that holds `path`.
std::string_view parent_of(std::string_view path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut);
}

}  // namespace

std::vector<TextState> texts_state(const FileSystem& files, std::string_view dossier_liste,
                                   const std::vector<std::string>& tab_liste) {
    std::vector<TextState> states;
    std::string bytes;
    for (const std::string& name : tab_liste)
        for (const std::string_view folder : index_files::per_text_folders) {
            TextState state;
            state.path = std::string(index_files::per_text_root) + "/" + std::string(folder) + "/" + name + ".txt";
            if (!files.file_exists(path_in(dossier_liste, state.path))) continue;
            files.read_file_into(path_in(dossier_liste, state.path), bytes);
            state.size = bytes.size();
            state.checksum = record_checksum(bytes);
            states.push_back(std::move(state));
        }
    return states;
}

bool corpus_changed(const FileSystem& files, std::string_view dossier_index, const IndexMark& mark) {
    const std::string_view corpus = parent_of(dossier_index);
    const std::optional<std::filesystem::path> mark_file = files.resolve(path_in(dossier_index, index_mark_file));
    const auto marked = mark_file ? modification_time(*mark_file) : std::nullopt;
    for (const TextState& recorded : mark.texts) {
        const std::string path = path_in(corpus, recorded.path);
        const std::optional<std::filesystem::path> native = files.resolve(path);
        std::error_code error;
        if (!native || !std::filesystem::is_regular_file(*native, error)) return true;
        const std::uintmax_t size = std::filesystem::file_size(*native, error);
        if (error || size != recorded.size) return true;
        // Not written since the mark was: as the index read it.
        const auto modified = modification_time(*native);
        if (marked && modified && *modified <= *marked) continue;
        // Touched, or copied elsewhere: what it holds decides.
        if (record_checksum(files.read_file(path)) != recorded.checksum) return true;
    }
    return false;
}

std::string_view corpus_changed_message() { return "le corpus a changé depuis « Indexer » : relancez « Indexer »"_w; }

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
    if (!second || !second->starts_with(identity_head)) return mark;
    const std::optional<std::uint64_t> identity = read_checksum(second->substr(identity_head.size()));
    if (!identity) return mark;
    const std::optional<std::string_view> case_line = take_line(text);
    if (!case_line || (*case_line != case_folded && *case_line != case_kept)) return mark;
    std::vector<TextState> texts;
    while (!text.empty()) {
        const std::optional<std::string_view> line = take_line(text);
        if (!line || !line->starts_with(text_head)) return mark;
        // The path, then the size and the checksum, which holds no TAB (16 hexadecimal digits).
        const std::optional<TabPair> path = split_tab_pair(line->substr(text_head.size()));
        const std::optional<TabPair> sums = path ? split_tab_pair(path->valeur) : std::nullopt;
        if (!sums) return mark;
        const std::string_view fields[3] = {path->cle, sums->cle, sums->valeur};
        // Numbers as the mark writes them, and no other spelling of them.
        const auto number = [](std::string_view digits) -> std::optional<long long> {
            const std::optional<long long> value = parse_whole(digits);
            std::string written;
            if (value) append_whole(written, *value);
            return value && written == digits ? value : std::nullopt;
        };
        const std::optional<long long> size = number(fields[1]);
        const std::optional<std::uint64_t> checksum = read_checksum(fields[2]);
        if (fields[0].empty() || !size || *size < 0 || !checksum) return mark;
        texts.push_back({std::string(fields[0]), static_cast<std::uint64_t>(*size), *checksum});
    }
    mark.state = IndexMark::State::current;
    mark.identity = *identity;
    mark.folds_case = *case_line == case_folded;
    mark.texts = std::move(texts);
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
