/*
 * Lays out the sizes and checksums of token pages and display texts as fixed-width text, and
 * proves bytes against them later. page_sums_text gives each line of sums one width, so sums_at
 * reaches a line by multiplication alone. load_page_sums checks the first line and the total size,
 * then shares the result through corpus.page_sums. A line of sums is parsed only when its page or
 * text is proven, and a malformed one makes that proof fail instead of throwing.
 */
#include "exploration/index/page_sums.h"

#include <algorithm>
#include <memory>

#include "exploration/index/index_files.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/page_grid.h"
#include "exploration/index/position_code.h"
#include "exploration/index/record_manifest.h"
#include "platform/failure.h"
#include "platform/file_arena.h"
#include "platform/files.h"
#include "toolkit/list_run.h"

namespace vd {

namespace {

constexpr std::string_view head = "page_sums ";
// The literal offsets 10, 18, 19 and 27 in PageSums::read follow from this sum, so they must
// change with it.
constexpr std::size_t head_bytes = 10 + 8 + 1 + 8 + 2;
// sums_at cuts a line at 8, 9 and 25 by this same layout.
constexpr std::size_t line_bytes = 8 + 1 + 16 + 2;
constexpr std::uint64_t largest_size = 0xFFFFFFFFull;

void append_hex8(std::string& out, std::uint64_t n) { append_hex(out, n, 8); }

std::optional<std::uint64_t> read_hex8(std::string_view text) { return read_hex(text, 8); }

}  // namespace

std::string page_sums_text(const std::vector<FileSum>& pages, const std::vector<FileSum>& texts, std::string_view path) {
    std::string text(head);
    text.reserve(head_bytes + line_bytes * (pages.size() + texts.size()));
    append_hex8(text, pages.size());
    text += ' ';
    append_hex8(text, texts.size());
    text += "\r\n";
    // Pages go before texts: text_holds counts on it when it skips pages_ lines.
    for (const std::vector<FileSum>* sums : {&pages, &texts})
        for (const FileSum& s : *sums) {
            // A display text of 4 GiB: its size would not fit its field.
            if (s.size > largest_size) throw Failure("fichier de plus de 4 Go", std::string(path));
            append_hex8(text, s.size);
            text += ' ';
            text += checksum_text(s.checksum);
            text += "\r\n";
        }
    return text;
}

std::optional<PageSums> PageSums::read(std::string bytes) {
    // The string moves to the heap before a view of it is taken, so the view stays valid when the
    // PageSums itself is moved.
    auto kept = std::make_shared<const std::string>(std::move(bytes));
    return read(*kept, kept);
}

std::optional<PageSums> PageSums::read(std::string_view text, std::shared_ptr<const void> keeper) {
    // The size is tested first, since the fixed offsets after it need all of the first line.
    if (text.size() < head_bytes || !text.starts_with(head) || text[18] != ' ' || text.substr(27, 2) != "\r\n")
        return std::nullopt;
    const std::optional<std::uint64_t> pages = read_hex8(text.substr(10, 8)), texts = read_hex8(text.substr(19, 8));
    // Two pages and one text need exactly 29 + 27 * 3 = 110 bytes. This equality keeps each line
    // within the counts inside bytes_, so sums_at has no bounds check of its own.
    if (!pages || !texts || text.size() != head_bytes + line_bytes * (*pages + *texts)) return std::nullopt;
    PageSums sums;
    sums.pages_ = static_cast<std::int64_t>(*pages);
    sums.texts_ = static_cast<std::int64_t>(*texts);
    sums.keeper_ = std::move(keeper);
    sums.bytes_ = text;
    return sums;
}

// `line` must be below pages_ + texts_, which page_holds and text_holds ensure.
std::optional<FileSum> PageSums::sums_at(std::int64_t line) const {
    const std::string_view text = bytes_.substr(head_bytes + line_bytes * static_cast<std::size_t>(line), line_bytes);
    if (text[8] != ' ' || text.substr(25) != "\r\n") return std::nullopt;
    const std::optional<std::uint64_t> size = read_hex8(text.substr(0, 8));
    const std::optional<std::uint64_t> checksum = read_checksum(text.substr(9, 16));
    if (!size || !checksum) return std::nullopt;
    return FileSum{*size, *checksum};
}

bool PageSums::line_holds(std::int64_t line, std::string_view bytes) const {
    const std::optional<FileSum> sums = sums_at(line);
    // Bytes of another size are refused before their checksum is computed.
    return sums && sums->size == bytes.size() && sums->checksum == record_checksum(bytes);
}

bool PageSums::page_holds(std::int64_t n, std::string_view bytes) const {
    return n >= 1 && n <= pages_ && line_holds(n - 1, bytes);
}

bool PageSums::text_holds(std::int64_t t, std::string_view bytes) const {
    return t >= 1 && t <= texts_ && line_holds(pages_ + t - 1, bytes);
}

void load_page_sums(const FileSystem& files, OpenCorpus& corpus, IdentitySums* sums, std::shared_ptr<FileArena> arena) {
    const std::string path = path_in(corpus.dossier_index, index_files::page_sums);
    // A megabyte for ten million tokens, kept for the session: in an arena's block (huge pages preferred)
    // or mapped, rather than in fresh small pages, each a fault, that cost the opening more than reading it.
    if (!arena) arena = std::make_shared<FileArena>();
    const auto native = files.resolve(path);
    const std::optional<std::string_view> bytes = native ? arena->read(*native, path) : std::nullopt;
    if (!bytes) throw Failure("fichier absent", path);
    // The raw bytes join the identity before they are parsed.
    if (sums) sums->add(index_files::page_sums, *bytes);
    std::optional<PageSums> read = PageSums::read(*bytes, arena);
    // Rounds up, so a partly filled last page counts: at 220 positions a page, 221 positions give
    // 440 / 220 = 2.
    const std::int64_t pages = (corpus.taille_corpus + positions_per_page - 1) / positions_per_page;
    // An empty corpus still has one page, hence the minimum of 1.
    if (!read || read->pages() != std::max<std::int64_t>(1, pages) || read->texts() != corpus.nb_textes)
        throw Failure(std::string(damaged_index_message()), path);
    corpus.page_sums = std::make_shared<const PageSums>(std::move(*read));
}

}  // namespace vd
