#pragma once
// The corpus pass of "Indexer": the per-text files of every corpus file read on threads (the token pages,
// the displayed texts, the lexicon lines with their positions coded, each file's part of the per-position
// record), the index tables filled in list order, then every index file written from them: a file's work
// in corpus_pass_files.cpp, the tables in corpus_pass_tables.cpp, the files in corpus_pass_write.cpp. Not
// for use outside the index builder's own sources (index_builder.cpp, corpus_pass*).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_builder.h"
#include "exploration/index/index_files.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/index_survey.h"
#include "exploration/index/index_tables.h"
#include "exploration/index/metadata_header.h"
#include "exploration/index/tag_numbering.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/first_entry_index.h"
#include "toolkit/list_run.h"
#include "toolkit/string_split.h"
#include "toolkit/tagged_line_split.h"

namespace vd::indexing {

// The file name "<n>.txt" of a page or a displayed text, into `out`.
void numbered_name(std::int64_t n, std::string& out);

// Where a corpus file's tokens and texts go: after those of the files before it.
struct FilePlace {
    std::int64_t offset = 0;     // tokens of the files before
    std::int32_t first_text = 0;  // texts of the files before
};

// A line of a per-text lexicon, read on a thread: its tag (a piece of FileWork::lexindex), its count, and
// the corpus positions of its occurrences (a piece of FileWork::positions), coded.
struct CodedLexiconLine {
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
    std::vector<CodedLexiconLine> lines;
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

// A category key of a tag, and how many times the tag's count goes into it.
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
          dossier_index_(dossier_index),
          case_blind_(sans_casse),
          tables_(tables),
          threads_(std::max(threads, 1u)),
          scratch_(threads_),
          index_(files.folder_writer(dossier_index)),
          pages_(files.folder_writer(path_in(dossier_index, index_files::pages))),
          display_(files.folder_writer(path_in(dossier_index, index_files::displayed_texts))),
          metadata_(files.folder_writer(path_in(dossier_index, index_files::metadata))),
          full_tags_(files.folder_writer(path_in(dossier_index, index_files::full_tags))),
          forms_(files.folder_writer(path_in(dossier_index, index_files::forms))),
          lemmas_(files.folder_writer(path_in(dossier_index, index_files::lemmas))),
          categories_(files.folder_writer(path_in(dossier_index, index_files::categories))),
          dictionaries_(files.folder_writer(path_in(dossier_index, index_files::dictionaries))) {}

    // The pass over the corpus files of `list` (surveyed as `surveys`), on the pass's threads, then the
    // index files written (write_out).
    // `corpus`: the state of the corpus before the pass reads it, which the index's mark records.
    void run(const CorpusList& list, const std::vector<FileSurvey>& surveys, const IndexProgress& progress,
             CorpusState corpus = {});
    // The metadata of the corpus, filled by run().
    const MetadataTable& names() const { return names_; }

private:
    // On a thread, for one corpus file (corpus_pass_files.cpp): its per-text files read and checked, its
    // pages and displayed texts written, its lexicon lines read with their positions coded.
    FileWork work_on(WorkerScratch& scratch, std::string_view dossier_liste, std::string_view name,
                     const FileSurvey& counts, const FilePlace& place);
    FileWork spare_work();
    void pass_tokens(WorkerScratch& scratch, const FileSurvey& counts, const FilePlace& place,
                     std::string_view etiq_path, FileWork& work);
    void pass_lexicons(WorkerScratch& scratch, const FileSurvey& counts, const FilePlace& place,
                       std::string_view lexindex_path, FileWork& work);
    void read_sections(WorkerScratch& scratch, std::string_view path, std::string& bytes,
                       std::vector<std::string_view>& sections, std::size_t texts_in_file) const;
    // In list order, for one corpus file (corpus_pass_tables.cpp): its shared pages put together, its record
    // tags numbered for the corpus, its metadata kept and its lexicon lines put in the tables.
    void finish(const FileWork& work, const FileSurvey& counts, std::string_view dossier_liste, std::string_view name);
    void absorb_line(const FileWork& work, const CodedLexiconLine& line);
    std::uint32_t link_new_tag(std::string_view tag);
    // Tag number `rang`, as its full-tag entry holds it.
    std::string_view tag_key(std::size_t rang) const {
        return tables_.lexindex.key(links_[rang].tag_bucket, links_[rang].tag_entry);
    }
    // Appends an index line whose third field is the tags of `entry`, in order of first appearance.
    void append_tags_line(std::string& out, std::string_view key, KeyEntry& entry) const;
    void shared_page(std::int64_t page, std::string_view tags);
    // Writes page `page` (display text `text`) as `bytes`, named `name`, and keeps its sums.
    void write_page(std::int64_t page, const std::string& name, std::string_view bytes);
    void write_text(std::int64_t text, const std::string& name, std::string_view bytes);

    // Once the tables are filled (corpus_pass_write.cpp): every index file written whole, the index's
    // mark last.
    void write_out();
    void write_metadata();
    // The record's tags in the order the files number them (see record_order), every position's number
    // renumbered so; returns the record's tag lines.
    std::string renumber_record();
    std::vector<std::uint32_t> record_order() const;
    // The three bucket files (LEXINDEX, LEXINDEX_F, LEXINDEX_L) of each letter class of length class
    // `length`.
    void write_length_class(std::int32_t length);
    void write_categories();
    // The forms' dictionary (`forms`), else the lemmas'.
    void write_dictionary(bool forms);

    const FileSystem& files_;
    std::string dossier_index_;
    CorpusState corpus_;
    bool case_blind_;
    ExplorationTables& tables_;
    unsigned threads_;
    std::vector<WorkerScratch> scratch_;
    std::mutex spare_mutex_;
    std::vector<FileWork> spare_;  // the buffers of files done, for the next ones
    // The first write refused on a thread working ahead (a full disk): an earlier file's failure, thrown
    // first in list order, would otherwise hide it.
    std::optional<Failure> write_refused_;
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

    // The sums of every page and display text written, by number less one, for page_sums.txt: sized before
    // the threads start, each slot written by the one thread that writes its file.
    std::vector<FileSum> page_sums_, text_sums_;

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

}  // namespace vd::indexing
