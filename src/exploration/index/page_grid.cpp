#include "exploration/index/page_grid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "exploration/index/index_files.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/metadata_header.h"
#include "exploration/index/page_sums.h"
#include "exploration/index/position_code.h"
#include "platform/failure.h"
#include "platform/parallel_jobs.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/list_run.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"

namespace vd {

void DECODER_POSITIONS(std::string_view codes, std::vector<std::int32_t>& positions) {
    const std::size_t n = codes.size() / 3;
    const std::size_t before = positions.size();
    positions.resize(before + n);
    const auto* byte = reinterpret_cast<const unsigned char*>(codes.data());
    std::int32_t* out = positions.data() + before;
    for (std::size_t i = 0; i < n; ++i, byte += 3) out[i] = position_at(byte);
}

std::int32_t text_of_position(const std::vector<std::int64_t>& fins, std::int64_t p) {
    if (fins.size() < 2) return 0;
    const auto it = std::lower_bound(fins.begin() + 1, fins.end(), p);
    return it == fins.end() ? 0 : static_cast<std::int32_t>(it - fins.begin());
}

namespace {
const GridCell empty_cell{};

// The tags of a page's line, as DECOUPER_LIGNE_BALISEE(line, split, line_split_home) gives them. A page
// the index writes is token tags one after the other, nothing between them: those are cut at each ">" in
// one pass, the gaps left out (a query's first run cuts thousands of pages); any other line goes through
// the splitter.
void cut_page(std::string_view line, LineSplit& split) {
    split.tags.clear();
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::string_view rest = line.substr(pos);
        const bool token = rest.starts_with("<M ") || rest.starts_with("<PC ") || rest.starts_with("<MC ");
        const std::size_t close = token ? line.find('>', pos + 3) : std::string_view::npos;
        if (close == std::string_view::npos) {
            DECOUPER_LIGNE_BALISEE(line, split, line_split_home);
            return;
        }
        split.tags.push_back(line.substr(pos, close + 1 - pos));
        pos = close + 1;
    }
}

}

PageGrid::PageGrid(std::vector<std::int64_t> tab_fins_textes, PageReader reader, std::string dossier_pages,
                   unsigned threads)
    : text_ends_(std::move(tab_fins_textes)), reader_(std::move(reader)), pages_folder_(std::move(dossier_pages)),
      threads_(std::max(1u, threads)) {
    const std::int64_t taille = text_ends_.empty() ? 0 : text_ends_.back();
    last_page_ = static_cast<std::int32_t>((taille + positions_per_page - 1) / positions_per_page);
    store_ = std::make_unique<Store>();
    // The page table takes the start of the first block, on its huge pages: as a vector of its own
    // (a megabyte for ten million tokens) it would fault in page by page when zeroed.
    const std::size_t table = (static_cast<std::size_t>(last_page_) + 1) * sizeof(Page);
    store_->pages = reinterpret_cast<Page*>(store_->take(table));
    std::uninitialized_value_construct_n(store_->pages, static_cast<std::size_t>(last_page_) + 1);
}

namespace {
// A block of pages: room for some hundreds of them, whole huge pages.
constexpr std::size_t page_block_bytes = 2 * huge_page_bytes;
}  // namespace

char* PageGrid::Store::take(std::size_t bytes) {
    bytes = (bytes + 7) & ~std::size_t{7};
    if (bytes > room) start_block(std::max(page_block_bytes, bytes));
    char* at = free;
    free += bytes;
    room -= bytes;
    taken += bytes;
    return at;
}

char* PageGrid::Store::make_room(std::size_t bytes) {
    if (bytes <= room) return nullptr;
    start_block(bytes);
    return free;
}

void PageGrid::Store::start_block(std::size_t bytes) {
    const std::size_t size = whole_huge_pages(bytes);
    blocks.push_back(allocate_large(size));
    free = blocks.back().get();
    room = size;
}

bool PageGrid::page_looked_for(std::int32_t page) const {
    return store_ && page >= 1 && page <= last_page_ && store_->pages[page].text != nullptr;
}

const PageGrid::Page* PageGrid::page_of(std::int64_t p, std::size_t& slot) const {
    if (p < 1 || !store_) return nullptr;
    const std::int64_t page = (p - 1) / positions_per_page + 1;
    if (page > last_page_) return nullptr;
    slot = static_cast<std::size_t>((p - 1) % positions_per_page);
    const Page& loaded = store_->pages[page];
    return slot < loaded.count ? &loaded : nullptr;
}

GridCell PageGrid::parse(const Page& page, std::size_t slot, std::int64_t p) const {
    GridCell c;
    c.balise = page.tag(slot);
    const ParsedTag parsed = ANALYSER_BALISE(c.balise);
    c.forme = parsed.forme_balise;
    c.lemme = parsed.lemme_balise;
    c.code_x = parsed.code_x;
    c.k = parsed.decalage_k;
    c.ponctuation = c.balise.starts_with("<PC ");
    c.texte = text_of_position(text_ends_, p);
    return c;
}

const GridCell& PageGrid::cell(std::int64_t p) const {
    std::size_t slot = 0;
    const Page* page = page_of(p, slot);
    if (!page) return empty_cell;
    const auto number = static_cast<std::int32_t>((p - 1) / positions_per_page + 1);
    std::vector<GridCell>& cells = store_->cells[number];
    if (cells.empty()) {
        const std::int64_t first = p - static_cast<std::int64_t>(slot);
        cells.reserve(page->count);
        for (std::size_t u = 0; u < page->count; ++u) cells.push_back(parse(*page, u, first + static_cast<std::int64_t>(u)));
    }
    return cells[slot];
}

const PageGrid::Page* PageGrid::loaded_page_of(std::int64_t p, std::size_t& slot) {
    if (p >= 1) load_page(static_cast<std::int32_t>((p - 1) / positions_per_page + 1));
    return page_of(p, slot);
}

std::string_view PageGrid::tag(std::int64_t p) {
    std::size_t slot = 0;
    const Page* page = loaded_page_of(p, slot);
    return page ? page->tag(slot) : std::string_view{};
}

GridCell PageGrid::unit(std::int64_t p) {
    std::size_t slot = 0;
    const Page* page = loaded_page_of(p, slot);
    return page ? parse(*page, slot, p) : GridCell{};
}

void PageGrid::prove_pages(std::shared_ptr<const PageSums> sums, std::shared_ptr<IndexDamage> damage) {
    sums_ = std::move(sums);
    damage_ = std::move(damage);
}

void PageGrid::load_page(std::int32_t page) {
    if (page < 1 || page > last_page_ || !store_ || store_->pages[page].text) return;
    if (!read_page(page, store_->buffer, store_->split, nullptr)) {
        Failure failure(std::string(damaged_index_message()),
                        pages_folder_.empty() ? std::string{} : pages_folder_ + "/" + std::to_string(page) + ".txt");
        if (damage_) damage_->note(failure);
        throw failure;
    }
}

bool PageGrid::read_page(std::int32_t page, std::string& buffer, LineSplit& split, std::mutex* room_lock) {
    if (!reader_ || !reader_(page, buffer)) return false;
    // A page of another index of the same size holds its tags as well as this one's.
    if (sums_ && !sums_->page_holds(page, buffer)) return false;
    // A page file is one line of tags.
    std::string_view line = buffer;
    // (Two searches of one byte each: find_first_of tries both bytes at every byte of the page.)
    line = line.substr(0, std::min(line.find('\r'), line.find('\n')));
    cut_page(line, split);
    const std::int64_t first = static_cast<std::int64_t>(page - 1) * positions_per_page + 1;
    const std::int64_t expected = std::min<std::int64_t>(positions_per_page, text_ends_.back() - first + 1);
    if (static_cast<std::int64_t>(split.count()) != expected) return false;
    // The tags' places, then the line itself (a page without tags keeps a line of its own all the same,
    // its text marking it read).
    const std::size_t count = split.count();
    const std::size_t bytes = 2 * count * sizeof(std::uint32_t) + line.size() + 1;
    std::unique_lock<std::mutex> lock;
    if (room_lock) lock = std::unique_lock(*room_lock);
    char* at = store_->take(bytes);
    if (lock) lock.unlock();
    auto* spans = reinterpret_cast<std::uint32_t*>(at);
    char* text = at + 2 * count * sizeof(std::uint32_t);
    std::memcpy(text, line.data(), line.size());
    for (std::size_t i = 0; i < count; ++i) {
        spans[2 * i] = static_cast<std::uint32_t>(split.tags[i].data() - line.data());
        spans[2 * i + 1] = static_cast<std::uint32_t>(split.tags[i].size());
    }
    store_->pages[page] = Page{text, spans, static_cast<std::uint32_t>(count)};
    return true;
}

void PageGrid::load_pages(const std::vector<std::int32_t>& pages) {
    if (!store_) return;
    std::vector<std::int32_t> wanted;
    for (const std::int32_t page : pages)
        if (page >= 1 && page <= last_page_ && !store_->pages[page].text) wanted.push_back(page);
    // Once each: two threads must never fill one page.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // A few pages are not worth the threads; those the query reads one by one as it comes to them.
    constexpr std::size_t few = 64;
    if (threads_ < 2 || wanted.size() < few) return;
    // Four pages, spread over the list, are read here: the room they take tells the room of them all
    // (pages hold the same number of tags), made ready in one block that the first thread backs with
    // memory before it reads pages of its own. Threads meeting fresh memory at once wait on one another
    // in the kernel: on eight threads, copying the pages into fresh blocks took as long as reading their
    // files. (A page that cannot be read is left for the query to report, as any other.)
    constexpr std::size_t samples = 4;
    std::array<std::size_t, samples> sample;
    const std::size_t before = store_->taken;
    std::size_t sampled = 0;
    for (std::size_t s = 0; s < samples; ++s) {
        sample[s] = s * wanted.size() / samples;
        if (read_page(wanted[sample[s]], store_->buffer, store_->split, nullptr)) ++sampled;
    }
    char* block = nullptr;
    std::size_t block_bytes = 0;
    if (sampled > 0) {
        // A twentieth more: pages of long words are a little longer than those sampled.
        const std::size_t each = (store_->taken - before) / sampled;
        block_bytes = each * (wanted.size() - samples) / 20 * 21;
        block = store_->make_room(block_bytes);
    }
    // Each thread takes runs of pages in order: pages that follow one another lie side by side in the
    // folder and in the blocks.
    constexpr std::size_t run = 16;
    const std::size_t runs = (wanted.size() + run - 1) / run;
    const unsigned threads = std::min<unsigned>(threads_, static_cast<unsigned>(runs));
    // The threads' buffers are taken here: a thread of its own allocating would open a heap of its own,
    // megabytes of fresh memory for a few pages.
    std::vector<std::string> buffers(threads);
    std::vector<LineSplit> splits(threads);
    for (unsigned w = 0; w < threads; ++w) {
        buffers[w].reserve(64 * 1024);
        splits[w].tags.reserve(positions_per_page + 1);
    }
    // Room for the blocks' handles too, with some to spare (a block holds some hundreds of pages).
    store_->blocks.reserve(store_->blocks.size() + wanted.size() / 64 + 8);
    std::mutex room_lock;
    bool backed = block == nullptr;  // the first thread's alone
    run_jobs(runs, threads, [&](unsigned worker, std::size_t r) {
        if (worker == 0 && !backed) {
            populate_large(block, block_bytes);
            backed = true;
        }
        const std::size_t end = std::min(wanted.size(), (r + 1) * run);
        for (std::size_t i = r * run; i < end; ++i)
            if (std::find(sample.begin(), sample.end(), i) == sample.end())  // those read above
                read_page(wanted[i], buffers[worker], splits[worker], &room_lock);
    });
}

PageGrid page_grid_of(const FileSystem& files, const OpenCorpus& corpus, unsigned threads) {
    std::string folder = corpus.dossier_index + "/" + std::string(index_files::pages);
    std::optional<FolderReader> reader = files.folder_reader(folder);
    PageGrid grid(
        corpus.tab_fins_textes,
        [reader = std::move(reader)](std::int32_t page, std::string& bytes) {
            return reader && reader->read(std::to_string(page) + ".txt", bytes);
        },
        folder, threads);
    grid.prove_pages(corpus.page_sums, corpus.damage);
    return grid;
}

const std::string* IndexMetadata::column(std::string_view name) const {
    const std::string file = std::string(index_files::metadata) + "/" + metadata_file_name(name);
    for (const auto& [path, bytes] : columns)
        if (path == file) return &bytes;
    return nullptr;
}

IndexMetadata read_index_metadata(const FileSystem& files, std::string_view dossier_index) {
    IndexMetadata metadata;
    metadata.names = files.read_file(path_in(dossier_index, metadata_names_path()));
    for (const std::string& file : index_files::identity_files(metadata.names))
        if (file.starts_with(std::string(index_files::metadata) + "/") && file != metadata_names_path())
            metadata.columns.emplace_back(file, files.read_file(path_in(dossier_index, file)));
    return metadata;
}

void check_index(const FileSystem& files, const OpenCorpus& corpus, const IndexMetadata* metadata) {
    const std::string& folder = corpus.dossier_index;
    const auto damaged = [](std::string file) { return Failure(std::string(damaged_index_message()), std::move(file)); };
    const std::string lonparts = folder + "/" + std::string(index_files::running_sizes);
    const auto numbered = [&](std::string_view sub, std::int64_t n) {
        return folder + "/" + std::string(sub) + "/" + std::to_string(n) + ".txt";
    };
    // Each folder of paged files holds one a unit, and no more: a display text a text, a token page a 220
    // tokens (the last one what is left of them).
    const std::int64_t nb = corpus.nb_textes;
    const std::int64_t taille = corpus.taille_corpus;
    const std::int64_t last = (taille + positions_per_page - 1) / positions_per_page;
    for (const index_files::Row& row : index_files::table) {
        if (row.kind != index_files::Kind::paged) continue;
        const std::int64_t count = row.folder == index_files::pages ? last : nb;
        if (!files.file_exists(numbered(row.folder, count))) throw damaged(numbered(row.folder, count));
        if (files.file_exists(numbered(row.folder, count + 1))) throw damaged(lonparts);
    }

    // One line per text in every metadata file.
    std::optional<IndexMetadata> read;
    if (!metadata) metadata = &read.emplace(read_index_metadata(files, folder));
    std::vector<std::string_view> lines;
    for (const auto& [path, values] : metadata->columns) {
        split_lines(values, lines);
        if (static_cast<std::int64_t>(lines.size()) != nb) throw damaged(path_in(folder, path));
    }

    // The last page read, and proven against its sums.
    PageGrid pages = page_grid_of(files, corpus);
    pages.load_page(static_cast<std::int32_t>(last));

    // Every recorded place lies in the corpus, one per occurrence of its tag; a bucket's tags occur no more
    // often than the corpus has units. Checked for each bucket of the full-tag index as it is first read.
    corpus.tables.lexindex.check_when_read([taille, folder, damaged](const BucketKey& bucket, std::span<const TagEntry> entries) {
        std::int64_t frequences = 0;
        for (const TagEntry& e : entries) {
            frequences += e.frequence;
            const std::size_t codes = e.positions.size() / 3;
            const bool whole = e.positions.size() % 3 == 0 && (codes == 0 || static_cast<std::int64_t>(codes) == e.frequence);
            const bool inside = codes == 0 || position_of(decode_position(std::string_view(e.positions).substr(3 * (codes - 1)))) <= taille;
            if (!whole || !inside || frequences > taille) throw damaged(folder + "/" + std::string(index_files::full_tags) + "/" + FICHIER_SEAU(bucket));
        }
    });
    // The form index is checked bucket by bucket as queries first read it (ExplorationTables::check_forms).
}

void check_display_text(PageGrid& grid, std::int32_t texte, std::string_view text, std::string_view path) {
    const std::vector<std::int64_t>& fins = grid.text_ends();
    if (texte < 1 || static_cast<std::size_t>(texte) >= fins.size()) return;
    const std::int64_t last = fins[static_cast<std::size_t>(texte)];
    if (last <= fins[static_cast<std::size_t>(texte) - 1]) return;  // a text without units
    const GridCell unit = grid.unit(last);
    if (unit.k < 1 || static_cast<std::size_t>(unit.k) - 1 + unit.forme.size() > text.size())
        throw Failure(std::string(damaged_index_message()), std::string(path));
}

std::string display_text_path(const OpenCorpus& corpus, std::int32_t texte) {
    return corpus.dossier_index + "/" + std::string(index_files::displayed_texts) + "/" + std::to_string(texte) + ".txt";
}

std::string read_display_text(const FileSystem& files, const OpenCorpus& corpus, PageGrid& grid, std::int32_t texte) {
    const std::string path = display_text_path(corpus, texte);
    std::string text = files.read_file(path);
    try {
        // A display text of another index shows another text, or the same one otherwise cut.
        if (corpus.page_sums && !corpus.page_sums->text_holds(texte, text))
            throw Failure(std::string(damaged_index_message()), path);
        check_display_text(grid, texte, text, path);
    } catch (const Failure& failure) {
        corpus.damage->note(failure);
        throw;
    }
    return text;
}

std::string_view damaged_index_message() { return "index endommagé : relancez « Indexer »"_w; }

}  // namespace vd
