#include "exploration/index/index_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "exploration/index/category_keys.h"
#include "exploration/index/index_dictionaries.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/metadata_header.h"
#include "exploration/index/position_code.h"
#include "exploration/index/tag_numbering.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/large_memory.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/text_list.h"
#include "toolkit/list_run.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/first_entry_index.h"
#include "toolkit/ordered_pool.h"
#include "platform/parallel_jobs.h"
#include "toolkit/string_split.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

// Every per-text index file puts this line before each text's section.
constexpr std::string_view section_separator = "<---------->\r\n";

// SORVEN_TT/<folder>/<name>.txt of the corpus folder.
std::string per_text_path(std::string_view dossier_liste, std::string_view folder, std::string_view name) {
    std::string sub = path_in(dossier_liste, "SORVEN_TT/");
    sub += folder;
    return text_path(sub, name);
}

// Line number (from 1) of the line that `at`, a view into `file`, begins.
long line_of(std::string_view file, std::string_view at) {
    const auto offset = static_cast<std::size_t>(at.data() - file.data());
    return 1 + static_cast<long>(std::count(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string text_label(std::size_t texte_dans_fichier) { return "texte " + std::to_string(texte_dans_fichier); }

// The file name "<n>.txt" of a page or a displayed text.
void numbered_name(std::int64_t n, std::string& out) {
    out.clear();
    append_whole(out, n);
    out += ".txt";
}

// Cuts a per-text index file `bytes` into its texts' sections: the pieces after each separator line,
// empty ones kept (an empty text stays a text); what stands before the first separator belongs to no
// text. Throws vd::Failure naming `path` when there are not `nb_textes` of them.
void cut_sections(std::string_view bytes, std::string_view path, std::size_t nb_textes, StringSplit& cut,
                  std::vector<std::string_view>& sections) {
    DECOUPER_CHAINE(bytes, section_separator, cut);
    sections.assign(cut.begin() + (cut.empty() ? 0 : 1), cut.end());
    if (sections.size() != nb_textes)
        throw Failure(std::to_string(sections.size()) + " textes au lieu des " + std::to_string(nb_textes) +
                          " de NB_PARTITIONS",
                      std::string(path));
}

// A text runs from its header line; what a tagged text holds before its first header line belongs to no
// text. Headers are told by the per-text indexing's own rule (is_text_header), by which it counted the
// text's tokens in NB_PARTITIONS: a bare "<VRDN_ATTR " opens no text there, nor here.

// The first header line of a text's section, the lines cut as split_lines cuts them; empty when it has
// none. Read from the section's start, which the header normally opens, not through the whole text.
std::string_view text_header(std::string_view section) {
    std::size_t start = 0;
    while (start < section.size()) {
        const std::size_t end = section.find_first_of("\r\n", start);
        const std::string_view line = section.substr(start, end == std::string_view::npos ? end : end - start);
        if (is_text_header(line)) return line;
        if (end == std::string_view::npos) break;
        start = end + (section.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return {};
}

// What is read of each corpus file before anything of the index is written: the token count of each
// text (its NB_PARTITIONS file), from which where each file's tokens and texts go in the corpus follows,
// and the header line of each text, whose metadata names are checked before the build; or why they
// could not be read.
struct FileSurvey {
    std::vector<std::int64_t> counts;
    std::int64_t total = 0;
    std::vector<std::string> headers;  // the header line of each text; empty when it has none
    std::exception_ptr failure;
};

// The buffers of one thread of the survey.
struct SurveyScratch {
    std::string etiq;
    StringSplit cut;
    std::vector<std::string_view> sections;
};

// Fills `headers` with the header lines of a corpus file's texts as its SORVEN_TT/METADONNEES file
// holds them, when that file holds exactly one header line for each of its `nb_textes` texts, as the
// per-text indexing writes it next to the tagged texts: a few lines to read, where the tagged texts run
// to megabytes. False otherwise (no such file, a text without a header, lines edited by hand): the
// headers are then read from the tagged texts.
bool headers_from_metadata(const FileSystem& files, std::string_view dossier_liste, std::string_view name,
                           std::size_t nb_textes, std::vector<std::string>& headers) {
    const std::string path = per_text_path(dossier_liste, "METADONNEES", name);
    if (!files.file_exists(path)) return false;
    const std::string file = files.read_file(path);
    std::vector<std::string_view> lines;
    split_lines(file, lines);
    if (lines.size() != nb_textes || !std::all_of(lines.begin(), lines.end(), is_text_header)) return false;
    headers.assign(lines.begin(), lines.end());
    return true;
}

// The failure of a metadata name refused in the header of text `j` (from 0) of corpus file `name`.
Failure metadata_name_failure(const std::string& refusal, std::size_t j, std::string_view dossier_liste,
                              std::string_view name) {
    return Failure(refusal + std::string(" ; renommez-le dans l'en-tête du "_w) + text_label(j + 1),
                   per_text_path(dossier_liste, "TEXTE_ETIQ", name));
}

FileSurvey survey_file(const FileSystem& files, std::string_view dossier_liste, std::string_view name,
                       SurveyScratch& scratch) {
    FileSurvey result;
    try {
        const std::string path = per_text_path(dossier_liste, "NB_PARTITIONS", name);
        const std::string file = files.read_file(path);
        std::vector<std::string_view> lines;
        split_lines(file, lines);
        result.counts.reserve(lines.size());
        for (const std::string_view line : lines) {
            const auto count = parse_whole(line);
            if (!count || *count < 0) throw Failure("nombre de jetons illisible", path, line_of(file, line));
            result.counts.push_back(*count);
            result.total += *count;
        }
        if (!headers_from_metadata(files, dossier_liste, name, result.counts.size(), result.headers)) {
            const std::string etiq_path = per_text_path(dossier_liste, "TEXTE_ETIQ", name);
            files.read_file_into(etiq_path, scratch.etiq);
            cut_sections(scratch.etiq, etiq_path, result.counts.size(), scratch.cut, scratch.sections);
            result.headers.reserve(scratch.sections.size());
            for (const std::string_view section : scratch.sections) result.headers.emplace_back(text_header(section));
        }
    } catch (...) {
        result.failure = std::current_exception();
    }
    return result;
}

// The survey of the corpus files of `list`, on `threads` threads, with their metadata names checked in
// list order: a metadata name refused (metadata_name_refusal) is thrown here, before anything is
// written. The names are checked up to the first file that could not be read: its failure is the pass's
// to throw, in list order with the others. The pass fills the metadata table from the tagged texts
// themselves, and checks them again.
std::vector<FileSurvey> survey_corpus(const FileSystem& files, const CorpusList& list, unsigned threads) {
    const std::vector<std::string>& tab_liste = list.tab_liste;
    std::vector<FileSurvey> surveys(tab_liste.size());
    std::vector<SurveyScratch> scratch(std::max(threads, 1u));
    run_jobs(tab_liste.size(), threads, [&](unsigned worker, std::size_t i) {
        surveys[i] = survey_file(files, list.dossier_liste, tab_liste[i], scratch[worker]);
    });
    MetadataTable names;
    std::int32_t texte = 0;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        if (surveys[i].failure) break;
        for (std::size_t j = 0; j < surveys[i].headers.size(); ++j) {
            ++texte;
            if (surveys[i].headers[j].empty()) continue;
            // A name whose file would overwrite another file of the metadata folder, or that no file can
            // have, would leave the index with the wrong names or values, or fail once it is written.
            const std::string refusal = names.add_header(texte, surveys[i].headers[j]);
            if (!refusal.empty()) throw metadata_name_failure(refusal, j, list.dossier_liste, tab_liste[i]);
        }
        surveys[i].headers = {};
    }
    return surveys;
}

// Where a corpus file's tokens and texts go: after those of the files before it.
struct FilePlace {
    std::int64_t offset = 0;     // tokens of the files before
    std::int32_t first_text = 0;  // texts of the files before
};

// A line of a per-text lexicon, read on a thread: its tag (a piece of FileWork::lexindex), its count, and
// the corpus positions of its occurrences (a piece of FileWork::positions), coded.
struct LexiconLine {
    std::size_t tag_begin = 0;
    std::size_t tag_size = 0;
    std::uint32_t tag_hash = 0;  // FirstEntryIndex::hash of the tag
    std::int64_t count = 0;
    std::size_t positions_begin = 0;
    std::size_t positions_end = 0;
};

// What the work on one corpus file hands to the filling of the tables, which goes in list order. The
// pages that lie whole within the file's tokens and the displayed texts are written by then. Its
// buffers serve again for a later file: taken and freed for each file, they were fresh memory each
// time, faulted in page by page.
struct FileWork {
    std::string lexindex;  // the file's per-text lexicon, which the lines point into
    std::vector<LexiconLine> lines;
    std::vector<std::size_t> text_ends;  // the lines of text j end before text_ends[j]
    std::string positions;
    // The tags that go into pages shared with other files: the file's first page and its last.
    std::string head, tail;
    std::int64_t head_page = 0, tail_page = 0;
    // The per-position record of the file: its distinct tags (without k=) numbered in order of first
    // appearance and the count of each. The number of each of its positions goes straight into the
    // corpus's record, at the file's place, where the filling of the tables gives it the corpus's.
    TagList record_tags;
    std::vector<std::int64_t> record_tag_counts;
    // The header line of each text, its first; empty when it has none.
    std::vector<std::string> headers;
};



// Reads `line` ("tag TAB count TAB codes", a view into work.lexindex) of a text whose tokens follow
// corpus position `text_offset` and number `text_size`: appends its entry to work.lines and the corpus
// positions of its occurrences to work.positions. Throws vd::Failure naming `lexindex_path` and the line
// for a line without its count, and for a partition code outside the text.
void read_lexicon_line(std::string_view line, std::int64_t text_offset, std::int64_t text_size,
                       std::string_view lexindex_path, FileWork& work) {
    // The line's number is counted only for a line that is refused: counting it for every line reads the
    // file from its start again at each line (minutes on a large corpus).
    const auto [tag, count, codes] = [&] {
        try {
            return lexindex_fields(line, lexindex_path, 0);
        } catch (const Failure&) {
            return lexindex_fields(line, lexindex_path, line_of(work.lexindex, line));
        }
    }();
    LexiconLine entry;
    entry.tag_begin = static_cast<std::size_t>(line.data() - work.lexindex.data());
    entry.tag_size = tag.size();
    entry.tag_hash = FirstEntryIndex::hash(tag);
    entry.count = count;
    entry.positions_begin = work.positions.size();
    if (codes != "!") {
        for (std::size_t i = 0; i + 3 <= codes.size(); i += 3) {
            const std::int64_t ordinal = ordinal_in_text(codes.substr(i, 3));
            if (ordinal < 1 || ordinal > text_size)
                throw Failure("code de partition hors du texte", std::string(lexindex_path),
                              line_of(work.lexindex, line));
            work.positions += CODE_POSITION(static_cast<std::int32_t>(text_offset + ordinal))->view();
        }
    }
    entry.positions_end = work.positions.size();
    work.lines.push_back(entry);
}

// What the tables know of a tag once it has been met: its full-tag entry, its form entry, its lemma entry
// when it has one, and a run of (category, repetitions) pairs. A tag is parsed only the first time.
struct TagLinks {
    BucketKey tag_bucket;
    std::uint32_t tag_entry = 0;
    BucketKey form_bucket;
    std::uint32_t form_entry = 0;
    bool has_lemma = false;
    BucketKey lemma_bucket;
    std::uint32_t lemma_entry = 0;
    std::uint32_t categories_begin = 0;
    std::uint32_t categories_end = 0;
};

struct CategoryLink {
    std::uint32_t category;
    std::int64_t repetitions;
};

// The buffers of one thread, kept warm from file to file.
struct WorkerScratch {
    std::string etiq, texte_nu;
    StringSplit cut;
    std::vector<std::string_view> etiq_sections, lexindex_sections, nu_sections, lines;
    LineSplit split;
    std::string page, name;
    std::string stripped;  // a tag without its k=
    // The numbering of a file's record tags, whose look-up tables serve from file to file: made afresh
    // for each file (a hundred files may be in flight at once), they were most of the fresh memory the
    // record cost.
    TagNumbering record_numbering;
};

class CorpusPass {
public:
    // The index folder and its sub-folders must exist: their files are written straight into them.
    CorpusPass(const FileSystem& files, std::string_view dossier_index, bool sans_casse, ExplorationTables& tables,
               unsigned threads)
        : files_(files),
          case_blind_(sans_casse),
          tables_(tables),
          threads_(std::max(threads, 1u)),
          scratch_(threads_),
          index_(files.folder_writer(dossier_index)),
          pages_(files.folder_writer(path_in(dossier_index, "TEXTE_ETIQUETE"))),
          display_(files.folder_writer(path_in(dossier_index, "TEXTE_AFFICHE"))),
          metadata_(files.folder_writer(path_in(dossier_index, "METADONNEES_VRDN"))),
          full_tags_(files.folder_writer(path_in(dossier_index, "LEXINDEX"))),
          forms_(files.folder_writer(path_in(dossier_index, "LEXINDEX_F"))),
          lemmas_(files.folder_writer(path_in(dossier_index, "LEXINDEX_L"))),
          categories_(files.folder_writer(path_in(dossier_index, "LEXINDEX_C"))),
          dictionaries_(files.folder_writer(path_in(dossier_index, "DICTIONNAIRES"))) {}

    void run(const CorpusList& list, const std::vector<FileSurvey>& surveys, const IndexProgress& progress);
    // The metadata of the corpus, filled by run().
    const MetadataTable& names() const { return names_; }

private:
    FileWork work_on(WorkerScratch& scratch, std::string_view dossier_liste, std::string_view name,
                     const FileSurvey& counts, const FilePlace& place);
    FileWork spare_work();
    void pass_tokens(WorkerScratch& scratch, const FileSurvey& counts, const FilePlace& place,
                     std::string_view etiq_path, FileWork& work);
    void pass_lexicons(WorkerScratch& scratch, const FileSurvey& counts, const FilePlace& place,
                       std::string_view lexindex_path, FileWork& work);
    void read_sections(WorkerScratch& scratch, std::string_view path, std::string& bytes,
                       std::vector<std::string_view>& sections, std::size_t texts_in_file) const;
    void finish(const FileWork& work, const FileSurvey& counts, std::string_view dossier_liste, std::string_view name);
    void absorb_line(const FileWork& work, const LexiconLine& line);
    std::uint32_t link_new_tag(std::string_view tag);
    // Tag number `rang`, as its full-tag entry holds it.
    std::string_view tag_key(std::size_t rang) const {
        return tables_.lexindex.key(links_[rang].tag_bucket, links_[rang].tag_entry);
    }
    // Appends an index line whose third field is the tags of `entry`, in order of first appearance.
    void append_tags_line(std::string& out, std::string_view key, KeyEntry& entry) const;
    void shared_page(std::int64_t page, std::string_view tags);
    std::vector<std::uint32_t> record_order() const;
    void write_out();

    const FileSystem& files_;
    bool case_blind_;
    ExplorationTables& tables_;
    unsigned threads_;
    std::vector<WorkerScratch> scratch_;
    std::mutex spare_mutex_;
    std::vector<FileWork> spare_;  // the buffers of files done, for the next ones
    FolderWriter index_, pages_, display_, metadata_, full_tags_, forms_, lemmas_, categories_, dictionaries_;

    // Every tag met, by its number (rang), with a hash index: a tag met again is not parsed again.
    std::vector<TagLinks> links_;
    FirstEntryIndex tag_index_;
    std::vector<CategoryLink> category_links_;
    MetadataTable names_;

    // The page shared by several corpus files that is being put together, and its number (0: none).
    std::string page_;
    std::int64_t page_number_ = 0;
    std::int64_t offset_ = 0;  // tokens of the texts done
    std::int32_t nb_textes = 0;
    std::string part_lengths_;

    // The per-position record: its tags by number, their counts, and the number of every position so far.
    TagNumbering record_tags_;
    std::vector<std::int64_t> record_counts_;
    std::vector<std::uint32_t> record_numbers_;
    std::vector<std::uint32_t> record_translation_;  // a file's numbers to the corpus's

    // Scratch of the list-order side.
    std::string lowered_;  // the lower-cased form of a tag's word, when case is set aside
    std::vector<std::string> keys_;
    std::string file_name_;
};

void CorpusPass::read_sections(WorkerScratch& scratch, std::string_view path, std::string& bytes,
                               std::vector<std::string_view>& sections, std::size_t texts_in_file) const {
    files_.read_file_into(path, bytes);
    cut_sections(bytes, path, texts_in_file, scratch.cut, sections);
}

// The buffers of a file done, emptied, or new ones when none is spare.
FileWork CorpusPass::spare_work() {
    FileWork work;
    {
        std::lock_guard lock(spare_mutex_);
        if (!spare_.empty()) {
            work = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    work.lines.clear();
    work.text_ends.clear();
    work.positions.clear();
    work.head.clear();
    work.tail.clear();
    return work;
}

// Reads the file's per-text files, checks them against its token counts, writes the pages that lie
// whole within its tokens and its displayed texts, and reads its lexicon lines, with their positions
// coded: everything but what goes in list order. Checks come in the order a run on one thread meets
// them, so that the failure said for a file is the same: every text's tokens before any lexicon line.
FileWork CorpusPass::work_on(WorkerScratch& s, std::string_view dossier_liste, std::string_view name,
                             const FileSurvey& counts, const FilePlace& place) {
    if (counts.failure) std::rethrow_exception(counts.failure);
    FileWork work = spare_work();
    const std::size_t texts_in_file = counts.counts.size();
    const std::string etiq_path = per_text_path(dossier_liste, "TEXTE_ETIQ", name);
    const std::string lexindex_path = per_text_path(dossier_liste, "LEXINDEX", name);
    const std::string nu_path = per_text_path(dossier_liste, "TEXTE_NU", name);
    read_sections(s, etiq_path, s.etiq, s.etiq_sections, texts_in_file);
    read_sections(s, lexindex_path, work.lexindex, s.lexindex_sections, texts_in_file);
    read_sections(s, nu_path, s.texte_nu, s.nu_sections, texts_in_file);
    pass_tokens(s, counts, place, etiq_path, work);
    pass_lexicons(s, counts, place, lexindex_path, work);
    return work;
}

// The token pass. The pages that lie whole within this file's positions are this thread's to write;
// its first and last pages, when other files share them, are put together in list order, from
// work.head and work.tail. Throws vd::Failure naming `etiq_path` for a text whose tags are not its
// count, or that takes the corpus past its largest position.
void CorpusPass::pass_tokens(WorkerScratch& s, const FileSurvey& counts, const FilePlace& place,
                             std::string_view etiq_path, FileWork& work) {
    const std::int64_t first = place.offset + 1;
    const std::int64_t last = place.offset + counts.total;
    const auto page_of = [](std::int64_t p) { return (p - 1) / positions_per_page + 1; };
    const auto whole_here = [&](std::int64_t page) {
        return (page - 1) * positions_per_page + 1 >= first && page * positions_per_page <= last;
    };
    work.head_page = page_of(first);
    work.tail_page = page_of(last);
    std::int64_t position = place.offset;
    std::int64_t text_end = place.offset;
    s.page.clear();
    // The file's own stretch of the record: each thread writes its files' stretches only.
    std::uint32_t* const numbers = record_numbers_.data();
    // The list of the file done before, which this work brings back, takes this file's tags (and what
    // a file that failed on this thread left behind is dropped).
    s.record_numbering.reuse(std::move(work.record_tags));
    work.headers.resize(counts.counts.size());
    for (std::size_t j = 0; j < counts.counts.size(); ++j) {
        text_end += counts.counts[j];
        work.headers[j].clear();
        if (text_end > max_corpus_position)
            throw Failure("le corpus passe " + std::to_string(max_corpus_position) + " jetons au " + text_label(j + 1),
                          std::string(etiq_path));
        bool in_text = false;
        const std::int64_t text_start = position;
        split_lines(s.etiq_sections[j], s.lines);
        for (const std::string_view line : s.lines) {
            if (!in_text) {
                if (!is_text_header(line)) continue;
                in_text = true;
                work.headers[j].assign(line);
            }
            split_tagged_line(line, line_split_home, s.split);
            for (const std::string_view tag : s.split.tags) {
                ++position;
                // Past the text's count the tags are only counted, for the failure to say how many.
                if (position > text_end) continue;
                const std::string_view key = tag_without_offset(tag, s.stripped);
                numbers[position - 1] = s.record_numbering.number(key, TagNumbering::hash_of(key));
                const std::int64_t page = page_of(position);
                if (whole_here(page)) {
                    s.page += tag;
                    if (position % positions_per_page == 0) {
                        numbered_name(page, s.name);
                        pages_.write(s.name, s.page);
                        s.page.clear();
                    }
                } else {
                    (page == work.head_page ? work.head : work.tail) += tag;
                }
            }
        }
        if (position - text_start != counts.counts[j])
            throw Failure(std::to_string(position - text_start) + " balises au lieu des " +
                              std::to_string(counts.counts[j]) + " de NB_PARTITIONS au " + text_label(j + 1),
                          std::string(etiq_path));
    }
    work.record_tags = s.record_numbering.take();
    // Counted apart from the look-ups, whose table would push the counts out of the cache.
    work.record_tag_counts.assign(work.record_tags.size(), 0);
    for (std::int64_t p = place.offset; p < position; ++p) ++work.record_tag_counts[numbers[p]];
}

// The lexicon pass: the lines of every text, with the positions of their occurrences, and the
// displayed texts.
void CorpusPass::pass_lexicons(WorkerScratch& s, const FileSurvey& counts, const FilePlace& place,
                               std::string_view lexindex_path, FileWork& work) {
    const std::size_t texts_in_file = counts.counts.size();
    std::int64_t offset = place.offset;
    work.text_ends.reserve(texts_in_file);
    for (std::size_t j = 0; j < texts_in_file; ++j) {
        split_lines(s.lexindex_sections[j], s.lines);
        for (const std::string_view line : s.lines)
            if (!line.empty()) read_lexicon_line(line, offset, counts.counts[j], lexindex_path, work);
        work.text_ends.push_back(work.lines.size());
        numbered_name(place.first_text + static_cast<std::int64_t>(j) + 1, s.name);
        display_.write(s.name, s.nu_sections[j]);
        offset += counts.counts[j];
    }
}

void CorpusPass::run(const CorpusList& list, const std::vector<FileSurvey>& counts, const IndexProgress& progress) {
    const std::vector<std::string>& tab_liste = list.tab_liste;
    std::vector<FilePlace> places(tab_liste.size());
    FilePlace place;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        places[i] = place;
        place.offset += counts[i].total;
        place.first_text += static_cast<std::int32_t>(counts[i].counts.size());
    }
    // A corpus past the limit fails at the text where it passes it, before a number is written there.
    const auto positions = static_cast<std::size_t>(std::min<std::int64_t>(place.offset, max_corpus_position));
    reserve_large(record_numbers_, positions);
    record_numbers_.resize(positions);

    const std::string etiq_folder = path_in(list.dossier_liste, "SORVEN_TT/TEXTE_ETIQ");
    const std::vector<std::uintmax_t> weights =
        threads_ > 1 && files_.folder_exists(etiq_folder) ? listed_text_sizes(files_, etiq_folder, tab_liste)
                                                          : std::vector<std::uintmax_t>{};
    for_each_listed_text_on_pool(
        tab_liste, threads_, weights,
        [&](unsigned worker, std::size_t i) {
            return work_on(scratch_[worker], list.dossier_liste, tab_liste[i], counts[i], places[i]);
        },
        [&](std::size_t i) {
            if (progress) progress(i + 1, tab_liste.size());
        },
        [&](std::size_t i, FileWork&& work) {
            finish(work, counts[i], list.dossier_liste, tab_liste[i]);
            std::lock_guard lock(spare_mutex_);
            spare_.push_back(std::move(work));
        },
        // A file's work holds its lexicon, its lines and its tags: with many of them waiting, each
        // file's were fresh memory, whose page faults cost more than the record's look-ups.
        FailureReport::as_thrown, 4);
    if (!tab_liste.empty()) {
        // The last page of the corpus, and an empty first page when the corpus holds no token.
        if (page_number_ == 0) page_number_ = 1;
        numbered_name(page_number_, file_name_);
        if (!page_.empty() || offset_ == 0) pages_.write(file_name_, page_);
    }
    write_out();
}

void CorpusPass::shared_page(std::int64_t page, std::string_view tags) {
    if (page != page_number_) {
        // A page is put together from the files that share it, one after another: one further on
        // means the one in hand is complete.
        if (page_number_ != 0) {
            numbered_name(page_number_, file_name_);
            pages_.write(file_name_, page_);
        }
        page_.clear();
        page_number_ = page;
    }
    page_ += tags;
}

void CorpusPass::finish(const FileWork& work, const FileSurvey& counts, std::string_view dossier_liste,
                        std::string_view name) {
    if (!work.head.empty()) shared_page(work.head_page, work.head);
    if (!work.tail.empty()) shared_page(work.tail_page, work.tail);

    // The file's tags take the corpus's numbers, new ones after those of the files before.
    record_translation_.clear();
    reserve_large_growing(record_translation_, work.record_tags.size());
    for (std::size_t local = 0; local < work.record_tags.size(); ++local) {
        const std::uint32_t number = record_tags_.number(work.record_tags.tag(local), work.record_tags.hash(local));
        if (number == record_counts_.size()) {
            reserve_large_growing(record_counts_, record_counts_.size() + 1);
            record_counts_.push_back(0);
        }
        record_counts_[number] += work.record_tag_counts[local];
        record_translation_.push_back(number);
    }
    const auto stretch = record_numbers_.begin() + offset_;
    for (auto at = stretch; at != stretch + counts.total; ++at) *at = record_translation_[*at];

    std::size_t line = 0;
    for (std::size_t j = 0; j < counts.counts.size(); ++j) {
        ++nb_textes;
        // The survey checked the headers it read; these are the tagged texts' own, which only a hand
        // can have made different.
        if (!work.headers[j].empty())
            if (const std::string refusal = names_.add_header(nb_textes, work.headers[j]); !refusal.empty())
                throw metadata_name_failure(refusal, j, dossier_liste, name);
        for (; line < work.text_ends[j]; ++line) absorb_line(work, work.lines[line]);
        offset_ += counts.counts[j];
        append_whole(part_lengths_, offset_);
        part_lengths_ += "\r\n";
    }
}

void CorpusPass::absorb_line(const FileWork& work, const LexiconLine& line) {
    const std::string_view tag(work.lexindex.data() + line.tag_begin, line.tag_size);
    std::size_t rang = tag_index_.find_by(tag, line.tag_hash, [this](std::size_t r) { return tag_key(r); });
    if (rang == FirstEntryIndex::npos) {
        rang = link_new_tag(tag);
        tag_index_.add(line.tag_hash, rang);
    }
    const TagLinks& links = links_[rang];
    TagEntry& tag_entry = tables_.lexindex.value(links.tag_bucket, links.tag_entry);
    tag_entry.frequence += line.count;
    tag_entry.positions.append(work.positions, line.positions_begin, line.positions_end - line.positions_begin);
    tables_.formes.value(links.form_bucket, links.form_entry).frequence += line.count;
    if (links.has_lemma) tables_.lemmes.value(links.lemma_bucket, links.lemma_entry).frequence += line.count;
    for (std::uint32_t i = links.categories_begin; i < links.categories_end; ++i) {
        const CategoryLink& link = category_links_[i];
        tables_.categories.entry(link.category).frequence += line.count * link.repetitions;
    }
}

std::uint32_t CorpusPass::link_new_tag(std::string_view tag) {
    const auto rang = static_cast<std::uint32_t>(links_.size());
    const ParsedTag parsed = ANALYSER_BALISE(tag);
    std::string_view mot = parsed.forme_balise;
    if (case_blind_) {
        lowered_.assign(mot);
        MINUSCULISER(lowered_);
        mot = lowered_;
    }
    TagLinks links;
    links.form_bucket = links.tag_bucket = CASIER_MOT(mot);
    // A tag not met before has no entry yet: tags of one text are told apart by the whole tag.
    const auto entry = tables_.lexindex.find_or_append(links.tag_bucket, tag);
    links.tag_entry = static_cast<std::uint32_t>(entry.entry);
    tables_.lexindex.value(links.tag_bucket, entry.entry).rang = rang;

    const auto form = tables_.formes.find_or_append(links.form_bucket, mot);
    links.form_entry = static_cast<std::uint32_t>(form.entry);
    tables_.formes.value(links.form_bucket, form.entry).add_tag(rang);

    links.categories_begin = links.categories_end = static_cast<std::uint32_t>(category_links_.size());
    const std::string_view lemme = parsed.lemme_balise;
    const std::size_t underscore = lemme.rfind('_');
    if (underscore != std::string_view::npos) {
        links.has_lemma = true;
        links.lemma_bucket = CASIER_MOT(lemme.substr(0, underscore));
        const auto lemma = tables_.lemmes.find_or_append(links.lemma_bucket, lemme);
        links.lemma_entry = static_cast<std::uint32_t>(lemma.entry);
        tables_.lemmes.value(links.lemma_bucket, lemma.entry).add_tag(rang);

        category_keys(lemme.substr(underscore + 1), parsed.code_x, keys_);
        for (const std::string& key : keys_) {
            const auto category = static_cast<std::uint32_t>(tables_.categories.find_or_append(key));
            tables_.categories.entry(category).add_tag(rang);
            const auto first = category_links_.begin() + links.categories_begin;
            const auto same = std::find_if(first, category_links_.end(),
                                           [category](const CategoryLink& l) { return l.category == category; });
            if (same != category_links_.end()) ++same->repetitions;
            else category_links_.push_back({category, 1});
        }
        links.categories_end = static_cast<std::uint32_t>(category_links_.size());
    }
    links_.push_back(links);
    return rang;
}

void append_index_line(std::string& out, std::string_view key, std::int64_t frequence, std::string_view third) {
    out += key;
    out += '\t';
    append_whole(out, frequence);
    out += '\t';
    out += third;
    out += "\r\n";
}

// The tags fields go straight into the file's text, and the entry's list of tags is dropped once
// written: the index is written, not kept.
void CorpusPass::append_tags_line(std::string& out, std::string_view key, KeyEntry& entry) const {
    out += key;
    out += '\t';
    append_whole(out, entry.frequence);
    out += '\t';
    for (const std::uint32_t rang : entry.rangs_balises) out += tag_key(rang);
    out += "\r\n";
    entry.rangs_balises = {};
}

// The record's tags in the order they are numbered in the files: first those the index has, in its own
// order (that of their first appearance in the lexicons, in which every form, lemma and category entry
// lists its tags), then the others (numbers, tags no lexicon line holds) in the order the texts first
// show them. A query then finds an entry's tags in the order of their numbers, not by a look-up each.
std::vector<std::uint32_t> CorpusPass::record_order() const {
    const std::size_t count = record_tags_.size();
    std::vector<std::uint64_t> indexed;  // the rang, then the record number
    std::vector<std::uint32_t> others;
    for (std::size_t n = 0; n < count; ++n) {
        const std::string_view tag = record_tags_.tag(n);
        const std::size_t rang = tag_index_.find_by(tag, FirstEntryIndex::hash(tag), [this](std::size_t r) { return tag_key(r); });
        if (rang == FirstEntryIndex::npos) others.push_back(static_cast<std::uint32_t>(n));
        else indexed.push_back((std::uint64_t{rang} << 32) | n);
    }
    std::sort(indexed.begin(), indexed.end());
    std::vector<std::uint32_t> order;
    order.reserve(count);
    for (const std::uint64_t key : indexed) order.push_back(static_cast<std::uint32_t>(key & 0xFFFFFFFF));
    order.insert(order.end(), others.begin(), others.end());
    return order;
}

// The index files, each written whole from the filled tables; the files of different buckets, the
// category file and the two dictionaries are independent of one another, and made on every thread.
void CorpusPass::write_out() {
    index_.write("LONPARTS_M.txt", part_lengths_);

    // Metadata.
    const std::vector<std::string>& names = names_.names();
    std::string controle, index;
    for (std::size_t i = 0; i < names.size(); ++i) {
        append_whole(controle, static_cast<long long>(i + 1));
        controle += '\t';
        controle += names[i];
        controle += "\r\n";
        index += names[i];
        index += "\r\n";
    }
    index_.write("controle.txt", controle);
    metadata_.write("index.txt", index);
    std::string column;
    for (std::size_t i = 0; i < names.size(); ++i) {
        column.clear();
        for (std::int32_t d = 1; d <= nb_textes; ++d) {
            column += names_.value(i, d);
            column += "\r\n";
        }
        metadata_.write(metadata_file_name(names[i]), column);
    }

    // The per-position record renumbered in the index's order first, so that its two longest jobs, its
    // places and its numbers, can start before the others, each on its own.
    const std::vector<std::uint32_t> order = record_order();
    std::string record_tags;
    {
        std::vector<std::uint32_t> renumbered(order.size());
        for (std::size_t n = 0; n < order.size(); ++n) {
            renumbered[order[n]] = static_cast<std::uint32_t>(n);
            record_tags += record_tags_.tag(order[n]);
            record_tags += '\t';
            append_whole(record_tags, record_counts_[order[n]]);
            record_tags += "\r\n";
        }
        constexpr std::size_t stretches = 16;
        const std::size_t stretch = record_numbers_.size() / stretches + 1;
        run_jobs(stretches, threads_, [&](unsigned, std::size_t k) {
            const auto from = std::min(record_numbers_.size(), k * stretch), to = std::min(record_numbers_.size(), from + stretch);
            for (std::size_t p = from; p < to; ++p) record_numbers_[p] = renumbered[record_numbers_[p]];
        });
    }

    // Jobs: the record's places, then its tags and numbers, then the three bucket files of each length
    // class, then the category file, then the dictionaries.
    constexpr std::size_t record_jobs = 2, bucket_jobs = nb_length_classes - 1;
    constexpr std::size_t letters = nb_letter_classes - 1;
    std::vector<RecordFileSums> record_sums;
    RecordFileSums places_sums;
    // The LEXINDEX files' sums, in the order the index writes them, from which its identity is made.
    std::vector<FileSum> lexindex_sums(bucket_jobs * letters);
    run_jobs(record_jobs + bucket_jobs + 3, threads_, [&](unsigned, std::size_t all_jobs) {
        std::string text;
        if (all_jobs == 0) {
            places_sums = write_unit_record_places(index_, record_tags, record_numbers_);
            return;
        }
        if (all_jobs == 1) {
            record_sums = write_unit_record_numbers(index_, record_tags, record_numbers_);
            return;
        }
        const std::size_t job = all_jobs - record_jobs;
        if (job < bucket_jobs) {
            const auto length = static_cast<std::int32_t>(job + 1);
            for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
                const BucketKey bucket{length, letter};
                const std::string file = FICHIER_SEAU(bucket);
                text.clear();
                const auto tag_keys = tables_.lexindex.keys(bucket);
                const auto tag_entries = tables_.lexindex.values(bucket);
                for (std::size_t i = 0; i < tag_keys.size(); ++i) {
                    append_index_line(text, tag_keys[i], tag_entries[i].frequence, tag_entries[i].positions);
                    tag_entries[i].positions = {};
                }
                full_tags_.write(file, text);
                lexindex_sums[job * letters + static_cast<std::size_t>(letter - 1)] = file_sum(text);
                for (auto [table, folder] : {std::pair{&tables_.formes, &forms_}, std::pair{&tables_.lemmes, &lemmas_}}) {
                    text.clear();
                    const auto keys = table->keys(bucket);
                    const auto entries = table->values(bucket);
                    for (std::size_t i = 0; i < keys.size(); ++i) append_tags_line(text, keys[i], entries[i]);
                    folder->write(file, text);
                }
            }
        } else if (job == bucket_jobs) {
            for (std::size_t i = 0; i < tables_.categories.size(); ++i)
                append_tags_line(text, tables_.categories.key(i), tables_.categories.entry(i));
            categories_.write("CATEG.txt", text);
        } else {
            // The dictionaries read only the keys and frequencies, which the other jobs leave as they are.
            const bool forms = job == bucket_jobs + 1;
            const DictionaryFiles dictionary = build_dictionary(forms ? tables_.formes : tables_.lemmes);
            const std::string_view kind = forms ? "_FORMES.txt" : "_LEMMES.txt";
            for (std::size_t i = 0; i < dictionary.lettres.size(); ++i)
                dictionaries_.write(std::string(1, dictionary_letter(i)) + std::string(kind), dictionary.lettres[i]);
            dictionaries_.write("FREQUENTIEL" + std::string(kind), dictionary.frequentiel);
        }
    });
    // The record's manifest, once its files are written: in the same folder, put in place with them. Then
    // the index's mark, last: a folder that holds it holds every other file.
    const std::uint64_t identity = index_identity(lexindex_sums);
    record_sums.push_back(std::move(places_sums));
    write_unit_record_manifest(index_, std::move(record_sums), identity);
    index_.write(index_mark_file, index_mark_text(identity));
}

}  // namespace

std::string index_folder_of(std::string_view chemin_fichier) {
    std::string folder(chemin_fichier.substr(0, chemin_fichier.size() - std::min<std::size_t>(4, chemin_fichier.size())));
    folder += index_folder_suffix;
    return folder;
}

std::vector<std::string> build_index_folder(const FileSystem& files, const CorpusList& list, std::string_view dossier_index,
                                            bool sans_casse, ExplorationTables& tables, const IndexProgress& progress,
                                            unsigned threads) {
    const std::vector<FileSurvey> surveys = survey_corpus(files, list, threads);
    files.create_folder(dossier_index);
    for (const std::string_view sub : index_sub_folders) files.create_folder(path_in(dossier_index, sub));
    CorpusPass pass(files, dossier_index, sans_casse, tables, threads);
    pass.run(list, surveys, progress);
    return pass.names().left_out();
}

std::vector<std::string> build_exploration_index(const FileSystem& files, const CorpusList& list,
                                                 std::string_view dossier_index, bool sans_casse, FolderRemoval& removal,
                                                 const IndexProgress& progress, unsigned threads) {
    std::vector<std::string> left_out;
    // An index folder that is a link (kept on another disk) is refused before anything moves: the saves
    // of the folder it points to would come into the new index, and the link would go aside under a
    // hidden name that every later opening refuses.
    files.own_folder_exists(dossier_index);
    settle_before_opening(files, dossier_index, removal);
    const std::string partial = partial_index_folder(dossier_index);
    const bool replacing = files.folder_exists(dossier_index);
    try {
        ExplorationTables tables;
        left_out = build_index_folder(files, list, partial, sans_casse, tables, progress, threads);
        // Moving the saves is the last step that can fail here: a failure leaves them in the old index.
        carry_saves(files, dossier_index, partial);
    } catch (const Failure& f) {
        remove_failed_build(files, dossier_index, removal);
        // Whatever stopped the build (a full disk, a damaged per-text file), the index in place is the
        // one there was: the user is told so.
        throw Failure(f.what_failed() + (replacing ? std::string(" ; l'index précédent est intact"_w)
                                                   : std::string(" ; aucun index n'a été créé"_w)),
                      index_path_shown(dossier_index, f.file()), f.line());
    } catch (...) {
        remove_failed_build(files, dossier_index, removal);
        throw;
    }
    std::optional<std::string> old;
    try {
        old = put_index_in_place(files, partial, dossier_index);
    } catch (const Failure&) {
        // The index in place would be left without its saves until the next start settles them.
        bool saves_back = true;
        try {
            hand_back_saves(files, dossier_index);
        } catch (const Failure&) {
            saves_back = false;  // the failure of the swap is the one to report
        }
        // The index built goes, but not while it holds the saves: the next start hands them back.
        if (saves_back) remove_failed_build(files, dossier_index, removal);
        throw;
    }
    if (old) removal.remove({std::move(*old)});
    return left_out;
}

std::vector<std::string> build_exploration_index(const FileSystem& files, const CorpusList& list,
                                                 std::string_view dossier_index, bool sans_casse,
                                                 const IndexProgress& progress, unsigned threads) {
    FolderRemoval removal(files);
    std::vector<std::string> left_out;
    try {
        left_out = build_exploration_index(files, list, dossier_index, sans_casse, removal, progress, threads);
    } catch (...) {
        removal.wait();
        throw;
    }
    removal.wait();
    return left_out;
}

}  // namespace vd
