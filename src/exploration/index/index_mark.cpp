/*
 * Computes the checksum that identifies an index, and writes and parses the text mark that carries
 * it along with a snapshot of the corpus. An identity starts in index_identity_of or IdentitySums,
 * which reduce files to FileSum pairs, and passes through marked_identity, which adds the case
 * setting; index_mark_text then writes it with the result of corpus_state. In the other direction,
 * index_mark_of hands the file to read_index_mark, and index_version_refusal turns the parsed
 * state into an empty string, a message or an exception. Writer and parser share the line heads
 * below, so a change of format must be made on both sides. The parser checks form alone: nothing
 * here compares the identity read with the index files.
 */
#include "exploration/index/index_mark.h"

#include <algorithm>
#include <optional>

#include "exploration/index/index_files.h"
#include "exploration/index/page_grid.h"
#include "exploration/index/record_manifest.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/numbers.h"
#include "platform/parallel_jobs.h"
#include "platform/text.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/per_text_freshness.h"

namespace vd {

namespace {

// The heads end with their space, so that starts_with matches a whole word and what follows the
// head is the bare value.
constexpr std::string_view version_head = "virdalon_index ";
constexpr std::string_view identity_head = "identity ";
constexpr std::string_view text_head = "text ";
constexpr std::string_view file_head = "file ";
constexpr std::string_view stale_head = "stale ";
// The two case lines are also hashed by marked_identity: rewording one changes the identity of the
// indexes it applies to, not just the text of their marks.
constexpr std::string_view case_folded = "case folded";
constexpr std::string_view case_kept = "case kept";

// The line that `text` begins with, and `text` moved past it; nothing when no CR LF ends it.
std::optional<std::string_view> take_line(std::string_view& text) {
    // A text with no CR LF left is not moved, so a last line cut short gives nothing instead of
    // passing for a whole one.
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 2);
    return line;
}

}  // namespace

FileSum file_sum(std::string_view bytes) { return {bytes.size(), record_checksum(bytes)}; }

// Packs 16 bytes a file, the size then the checksum, both little-endian, and takes the checksum of
// the whole. Names are not hashed, so the order of `files` is what ties a sum to its file: the
// same sums in another order give another identity.
std::uint64_t index_identity(const std::vector<FileSum>& files) {
    std::string sums;
    sums.reserve(16 * files.size());
    for (const FileSum& f : files) {
        append_le(sums, f.size, 8);
        append_le(sums, f.checksum, 8);
    }
    return record_checksum(sums);
}

// Hashes the 8 bytes of the files' identity followed by the very words of the case line, so two
// indexes with equal files but different case settings have different identities.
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

// `identity` is written as given: the caller passes it through marked_identity first, with the
// same `folds_case`, or the case line and the identity disagree.
std::string index_mark_text(std::uint64_t identity, bool folds_case, const CorpusState& corpus) {
    std::string text = version_and_identity_lines(version_head, identity_head, identity);
    text += folds_case ? case_folded : case_kept;
    text += "\r\n";
    for (const CorpusText& t : corpus.texts) {
        text += text_head;
        text += t.name;
        text += "\r\n";
        for (const CorpusFile& f : t.files) {
            // Staleness is told by the head alone; the four fields after it are the same for both
            // kinds of line, which lets the parser treat them together.
            text += f.stale ? stale_head : file_head;
            text += f.path;
            text += '\t';
            append_whole(text, static_cast<long long>(f.size));
            text += '\t';
            text += checksum_text(f.checksum);
            text += '\t';
            append_whole(text, static_cast<long long>(f.modified_ns));
            text += "\r\n";
        }
    }
    return text;
}

std::string metadata_names_path() {
    return std::string(index_files::metadata) + "/" + std::string(index_files::metadata_names);
}

void IdentitySums::add(std::string_view file, std::string_view bytes) {
    // The comparison is exact, so the file must be added under the path as metadata_names_path
    // spells it. It must also come through this overload: given by its sum alone, it leaves
    // metadata_names_ empty and identity() yields nothing.
    if (file == metadata_names_path()) metadata_names_.emplace(bytes);
    add(file, file_sum(bytes));
}

void IdentitySums::add(std::string_view file, FileSum sum) { sums_.emplace_back(std::string(file), sum); }

std::optional<std::uint64_t> IdentitySums::identity() const {
    if (!metadata_names_) return std::nullopt;
    // Views into sums_, sorted by name for the binary search below; they hold because sums_ does
    // not change during the call. Equal names have no settled order after the sort, so a file is
    // to be added once.
    std::vector<std::pair<std::string_view, FileSum>> sorted(sums_.begin(), sums_.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::vector<std::string> names = index_files::identity_files(*metadata_names_);
    std::vector<FileSum> ordered;
    ordered.reserve(names.size());
    // The order hashed is that of identity_files, not the sorted one nor that of the additions,
    // which is what makes the result equal to index_identity_of for the same files. Sums under
    // other names are simply not looked up.
    for (const std::string& name : names) {
        const auto found = std::lower_bound(sorted.begin(), sorted.end(), std::string_view(name),
                                            [](const auto& entry, std::string_view key) { return entry.first < key; });
        if (found == sorted.end() || found->first != name) return std::nullopt;
        ordered.push_back(found->second);
    }
    return index_identity(ordered);
}

// Reads the metadata names first, since they settle which files count. The result covers the files
// alone: it must go through marked_identity before it can be compared with the identity in a mark.
std::uint64_t index_identity_of(const FileSystem& files, std::string_view dossier_index) {
    std::vector<FileSum> sums;
    std::string bytes;
    const std::string metadata_names = files.read_file(path_in(dossier_index, metadata_names_path()));
    for (const std::string& name : index_files::identity_files(metadata_names)) {
        files.read_file_into(path_in(dossier_index, name), bytes);
        sums.push_back(file_sum(bytes));
    }
    return index_identity(sums);
}

CorpusState corpus_state(const FileSystem& files, std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                         unsigned threads) {
    // Each folder listed once: the sizes and times of its files, before any of them is read.
    std::vector<std::vector<std::optional<FolderEntry>>> listed;
    for (const std::string_view folder : index_files::corpus_folders) {
        const std::string path = folder.empty() ? path_in(dossier_liste, index_files::corpus_root)
                                                : per_text::in_corpus(dossier_liste, folder);
        // A missing folder still gets one empty entry a name, so that listed[f][i] below can be
        // indexed for any folder and name.
        listed.push_back(files.folder_exists(path) ? listed_text_entries(files, path, tab_liste)
                                                   : std::vector<std::optional<FolderEntry>>(tab_liste.size()));
    }
    // Where each per-text folder of a text's tagging stands among the listings.
    std::vector<std::size_t> tagging;
    for (const std::string_view folder : tagging_folders)
        tagging.push_back(static_cast<std::size_t>(
            std::find(std::begin(index_files::corpus_folders), std::end(index_files::corpus_folders), folder) -
            std::begin(index_files::corpus_folders)));
    CorpusState state;
    std::vector<CorpusFile*> to_read;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        CorpusText& text = state.texts.emplace_back();
        text.name = tab_liste[i];
        for (std::size_t f = 0; f < listed.size(); ++f) {
            const std::optional<FolderEntry>& entry = listed[f][i];
            // A name without a file in this folder gets no entry, but the name itself stays in the
            // state, even with no file at all.
            if (!entry) continue;
            CorpusFile& file = text.files.emplace_back();
            file.path = index_files::corpus_file(index_files::corpus_folders[f], tab_liste[i]);
            file.modified_ns = entry->modified_ns;
            // The tagged text, newer than the per-text files the index is made from: not what it holds.
            if (index_files::corpus_folders[f].empty())
                file.stale = std::any_of(tagging.begin(), tagging.end(), [&](std::size_t t) {
                    // A tagging folder that is not among corpus_folders has the position just past
                    // the end; the bound skips it before it can index the listings.
                    return t < listed.size() && indexed_before_tagging(listed[t][i], *entry);
                });
        }
    }
    // The pointers are taken only once the texts and their files are all in place: a later
    // emplace_back could move the elements and leave the pointers dangling.
    for (CorpusText& text : state.texts)
        for (CorpusFile& file : text.files) to_read.push_back(&file);
    // Then their checksums, a file a job: the tagged texts and their per-text files run to gigabytes on a
    // large corpus.
    run_jobs(to_read.size(), threads, [&](unsigned, std::size_t k) {
        // Jobs share no element, each writing to the one file its number selects, so they need no
        // lock. Size and checksum come from the same bytes, while the time stays that of the
        // earlier listing: a file rewritten in between is recorded with its old time, which its
        // time on disk no longer matches.
        CorpusFile& file = *to_read[k];
        const std::string bytes = files.read_file(path_in(dossier_liste, file.path));
        file.size = bytes.size();
        file.checksum = record_checksum(bytes);
    });
    return state;
}

std::string_view corpus_changed_message(CorpusCure cure) {
    switch (cure) {
        case CorpusCure::reindex_then_index:
            return "Le corpus a changé depuis « Indexer » : relancez « Réindexer » puis « Indexer »"_w;
        case CorpusCure::index: break;
    }
    return "Le corpus a changé depuis « Indexer » : relancez « Indexer »"_w;
}

IndexMark read_index_mark(std::string_view text) {
    IndexMark mark;
    // Set before any parsing, so that each early return below reports a damaged mark, with no
    // identity or corpus filled in.
    mark.state = IndexMark::State::damaged;
    const std::optional<std::string_view> first = take_line(text);
    if (!first || !first->starts_with(version_head)) return mark;
    const std::string_view digits = first->substr(version_head.size());
    const std::optional<long long> version = parse_whole(digits);
    // The search for other characters keeps out a sign or a space, whatever parse_whole itself
    // accepts.
    if (!version || *version < 1 || digits.find_first_not_of("0123456789") != std::string_view::npos) return mark;
    // A mark of another version is read no further: its lines are that version's own.
    if (*version != index_version) {
        // With index_version at 6, a mark of version 5 is earlier and one of version 7 is later;
        // both return with identity 0 and an empty corpus.
        mark.state = *version < index_version ? IndexMark::State::earlier : IndexMark::State::later;
        return mark;
    }
    const std::optional<std::string_view> second = take_line(text);
    if (!second || !second->starts_with(identity_head)) return mark;
    const std::optional<std::uint64_t> identity = read_checksum(second->substr(identity_head.size()));
    if (!identity) return mark;
    const std::optional<std::string_view> case_line = take_line(text);
    if (!case_line || (*case_line != case_folded && *case_line != case_kept)) return mark;
    // Numbers as the mark writes them, and no other spelling of them.
    const auto number = [](std::string_view digits) -> std::optional<long long> {
        // Writes the parsed value back and compares: "007" would come back as "7" and is refused.
        // A negative number passes here, as a time before 1970 needs; the size is checked for its
        // sign further down.
        const std::optional<long long> value = parse_whole(digits);
        std::string written;
        if (value) append_whole(written, *value);
        return value && written == digits ? value : std::nullopt;
    };
    CorpusState corpus;
    while (!text.empty()) {
        const std::optional<std::string_view> line = take_line(text);
        if (!line) return mark;
        if (line->starts_with(text_head)) {
            const std::string_view name = line->substr(text_head.size());
            if (name.empty()) return mark;
            corpus.texts.push_back({std::string(name), {}});
            continue;
        }
        // A file of the text named last: its path, size, checksum and time, none of which holds a TAB.
        const bool stale = line->starts_with(stale_head);
        // An unknown head, or a file line before the first text line, has no text to belong to and
        // damages the mark.
        if ((!stale && !line->starts_with(file_head)) || corpus.texts.empty()) return mark;
        std::string_view fields[4];
        std::string_view rest = line->substr(stale ? stale_head.size() : file_head.size());
        // Three splits peel off the path, size and checksum, and what remains is the time. An
        // extra TAB would stay in that last field, where number() refuses it.
        for (std::size_t k = 0; k < 3; ++k) {
            const std::optional<TabPair> pair = split_tab_pair(rest);
            if (!pair) return mark;
            fields[k] = pair->cle;
            rest = pair->valeur;
        }
        fields[3] = rest;
        const std::optional<long long> size = number(fields[1]);
        const std::optional<std::uint64_t> checksum = read_checksum(fields[2]);
        const std::optional<long long> time = number(fields[3]);
        if (fields[0].empty() || !size || *size < 0 || !checksum || !time) return mark;
        corpus.texts.back().files.push_back(
            {std::string(fields[0]), static_cast<std::uint64_t>(*size), *checksum, *time, stale});
    }
    // Reached once the last line has parsed, so a mark is taken whole or not at all. A mark with
    // no text line is valid and gives an empty corpus.
    mark.state = IndexMark::State::current;
    mark.identity = *identity;
    mark.folds_case = *case_line == case_folded;
    mark.corpus = std::move(corpus);
    return mark;
}

IndexMark index_mark_of(const FileSystem& files, std::string_view dossier_index) {
    const std::string path = path_in(dossier_index, index_mark_file);
    // A default IndexMark has the state earlier, so a folder without a mark gets the same message
    // as one of an older version.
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
    // The middle clause is added when the folder lacks unit_record_tags_file; the advice to run «
    // Indexer » is the same either way.
    return std::string("Cet index a été fait par une version antérieure de VIRDALON"_w) +
           (without_record ? std::string(", sans le relevé de chaque position"_w) : std::string()) +
           std::string(" : relancez « Indexer » pour l'explorer."_w);
}

}  // namespace vd
