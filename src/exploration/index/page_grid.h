#pragma once
// The token pages of an exploration index as the query engine and the views read them: position codes
// decoded, the pages read on demand and kept for the run (the page grid), and the checks that the
// index's files agree with one another, each failure naming the file with damaged_index_message().

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exploration/index/open_corpus.h"
#include "platform/large_memory.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

// Appends the positions of the concatenated codes `codes_position` to `positions` (one or two bytes
// left over at the end are ignored).
void DECODER_POSITIONS(std::string_view codes_position, std::vector<std::int32_t>& positions);

// The text holding corpus position p (the first text whose running size reaches p), 0 past the last.
std::int32_t text_of_position(const std::vector<std::int64_t>& tab_fins_textes, std::int64_t p);

// One unit of a token page, parsed once. The views point into the page kept by the grid.
struct GridCell {
    std::string_view balise;  // the tag as written in the page (k= first); empty: not loaded
    std::string_view forme;
    std::string_view lemme;
    std::string_view code_x;
    std::int32_t k = 0;
    std::int32_t texte = 0;  // the text holding the cell, 0 when not loaded
    bool ponctuation = false;
};

// The token pages read so far, kept for the run (one corpus a run): a page is read at most once, and
// only when a unit of it is asked for. A page of the corpus that is missing, does not hold its 220
// tags (fewer on the last page) or is not the one whose sums the index holds (prove_pages) means a damaged
// index: the read throws vd::Failure naming the page.
// Reading a page only cuts it into its tags; a tag is parsed when asked for, so that a query that
// looks at one unit of a page (a neighbour in a sequence) does not pay for the other 219.
//
// A query can read thousands of pages on its first run: they are read through a buffer per thread and
// kept in large blocks of the grid with huge pages preferred, where a block and a set of small allocations
// per page would each put megabytes of fresh memory behind a page fault every 4 KiB.
class PageGrid {
public:
    // Reads page n of TEXTE_ETIQUETE into `bytes` (replacing what it held); false when its file is
    // missing.
    using PageReader = std::function<bool(std::int32_t page, std::string& bytes)>;

    // `dossier_pages` names the pages' folder in a failure. `threads` read the pages a query asks for
    // all at once (the reader must then be safe on several threads).
    PageGrid(std::vector<std::int64_t> tab_fins_textes, PageReader reader, std::string dossier_pages = {},
             unsigned threads = 1);

    // The cell of position p as read so far: empty when its page has not been read or p is outside
    // the corpus.
    const GridCell& cell(std::int64_t p) const;
    // The tag of position p as the page writes it, its page read first when it has not been; empty
    // outside the corpus. The view lives as long as the grid.
    std::string_view tag(std::int64_t p);
    // The unit of position p parsed from its tag, its page read first when it has not been, without
    // building the page's cells: an empty cell outside the corpus.
    GridCell unit(std::int64_t p);
    // Reads page n unless it has been read or lies outside the corpus.
    void load_page(std::int32_t page);
    // Reads those of `pages` (sorted, repeats allowed) not read yet, spread over the grid's threads: a
    // query's first run reads thousands of small page files, each an open and a read. A page that
    // cannot be read is left unread, for load_page to report when the query comes to it.
    void load_pages(const std::vector<std::int32_t>& pages);
    bool page_looked_for(std::int32_t page) const;
    // Each page read from now on is proven against its sums in `sums` (a page not as "Indexer" wrote it
    // is refused as a missing one is), and a damage named is noted on `damage`, which closes the index.
    void prove_pages(std::shared_ptr<const PageSums> sums, std::shared_ptr<IndexDamage> damage);
    const std::vector<std::int64_t>& text_ends() const { return text_ends_; }

private:
    struct Page {
        const char* text = nullptr;             // the page's line, in a block
        const std::uint32_t* spans = nullptr;   // offset and size of slot s (from 0) at 2s and 2s + 1
        std::uint32_t count = 0;                // its tags
        std::string_view tag(std::size_t slot) const { return {text + spans[2 * slot], spans[2 * slot + 1]}; }
    };
    // What the grid has read, in one place so that a grid moves without copying it.
    struct Store {
        std::vector<LargeBlock> blocks;
        char* free = nullptr;  // the unused end of the last block
        std::size_t room = 0;
        Page* pages = nullptr;  // page n at n, in the first block; count 0 until read
        // Slot s (from 0) at s of each page whose cells were asked for, parsed then.
        std::unordered_map<std::int32_t, std::vector<GridCell>> cells;
        std::string buffer;  // the page being read
        LineSplit split;     // its tags
        std::size_t taken = 0;  // the bytes taken in all, alignment included
        // Room for `bytes` bytes, 8-aligned, in the blocks.
        char* take(std::size_t bytes);
        // Room for `bytes` bytes to come, in a block of their own when the last one lacks it: that block,
        // or nullptr.
        char* make_room(std::size_t bytes);
        // Takes rooms from a new block of at least `bytes`, whole huge pages; what the last block has left
        // stays unused (never touched, it costs no memory).
        void start_block(std::size_t bytes);
    };
    // Reads page n with `buffer` and `split`, its text and tags' places kept in the store (room taken
    // under `room_lock` when given); false when it is missing or does not hold its tags.
    bool read_page(std::int32_t page, std::string& buffer, LineSplit& split, std::mutex* room_lock);
    const Page* page_of(std::int64_t p, std::size_t& slot) const;
    // The same, its page read first when it has not been.
    const Page* loaded_page_of(std::int64_t p, std::size_t& slot);
    GridCell parse(const Page& page, std::size_t slot, std::int64_t p) const;

    std::vector<std::int64_t> text_ends_;
    PageReader reader_;
    std::string pages_folder_;
    std::shared_ptr<const PageSums> sums_;
    std::shared_ptr<IndexDamage> damage_;
    std::int32_t last_page_ = 0;
    unsigned threads_ = 1;
    std::unique_ptr<Store> store_;
};

// A grid reading the pages of an index folder, on `threads` threads when a query asks for many, each page
// proven against the corpus's page sums when it has them.
PageGrid page_grid_of(const FileSystem& files, const OpenCorpus& corpus, unsigned threads = 1);

// The metadata files of an index folder, read whole: METADONNEES_VRDN/index.txt, and the file of each
// name it holds (its path in the index folder, as index_files::identity_files names it, and its bytes).
struct IndexMetadata {
    std::string names;
    std::vector<std::pair<std::string, std::string>> columns;
    // The bytes of the file of metadata `name`; nothing for a name index.txt does not hold.
    const std::string* column(std::string_view name) const;
};
IndexMetadata read_index_metadata(const FileSystem& files, std::string_view dossier_index);

// Checks, as "VALIDATION" loads a corpus, that the files of its index agree with one another as an
// index written whole always does: the texts of LONPARTS_M.txt against the display texts and every
// metadata file, the corpus size against the token pages; each tag's positions against its frequency
// and the corpus size as its bucket of the full-tag index is first read (IndexTable::check_when_read), and
// the form index bucket by bucket as it is first read (ExplorationTables::check_forms). Throws
// vd::Failure(damaged_index_message(), file) naming the first file that disagrees. Reads the metadata
// files (or takes them from `metadata`, as the opening read them) and the last page; the rest is in memory.
void check_index(const FileSystem& files, const OpenCorpus& corpus, const IndexMetadata* metadata = nullptr);


// Checks the display text `text` of text `texte` (read from `path`) against its tagged units, as a
// display text written whole agrees with them: its last unit lies within it. Throws
// vd::Failure(damaged_index_message(), path) when it does not (a file cut short), and as the grid does
// for a damaged page. Reads the page of the text's last unit.
void check_display_text(PageGrid& grid, std::int32_t texte, std::string_view text, std::string_view path);

// The path of display text `texte` of the open index.
std::string display_text_path(const OpenCorpus& corpus, std::int32_t texte);

// Display text `texte` of the open index, as a view shows it: proven against its sums when the corpus has
// them (a text of another index) and checked against its tagged units (check_display_text). Throws
// vd::Failure(damaged_index_message(), its path) when it is not as "Indexer" wrote it; the damage is noted
// on the corpus, which closes the index.
std::string read_display_text(const FileSystem& files, const OpenCorpus& corpus, PageGrid& grid, std::int32_t texte);

// The message of an index whose files disagree; the failure names the file.
std::string_view damaged_index_message();

}  // namespace vd
