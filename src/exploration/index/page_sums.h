#pragma once
// The sums of an index's token pages and display texts (page_sums.txt in the index folder): "Indexer"
// records the size and checksum (file_sum) of each page and each display text it writes, and the reader
// proves each against them when it first reads it. The file is one of the index's identity files, so that
// the opening refuses it when it is another index's; a page or display text of another index (part of an
// index folder restored from another index's backup) is then refused when it is read, as a damaged index.
//
// The file, each line ended by CR LF, ASCII, hexadecimal digits in capitals:
//   page_sums <pages, 8 hexadecimal digits> <texts, 8 hexadecimal digits>
//   <size, 8 hexadecimal digits> <checksum, 16 hexadecimal digits>
// one line of sums a page, pages 1 to <pages>, then one a display text, texts 1 to <texts>. Every line of
// sums is 27 bytes and the first line 29: page n's sums begin at byte 29 + 27 (n - 1), text t's at
// 29 + 27 (pages + t - 1), found without reading the lines before.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_mark.h"

namespace vd {

class FileArena;
class FileSystem;
class IdentitySums;
struct OpenCorpus;

// The file's text for the sums of pages 1, 2 ... (`pages`) and of display texts 1, 2 ... (`texts`).
// Throws vd::Failure naming `path` for a file of 4 GiB or more, whose size 8 digits do not hold.
std::string page_sums_text(const std::vector<FileSum>& pages, const std::vector<FileSum>& texts, std::string_view path);

// A sums file read: its bytes, kept, and the counts of its first line.
class PageSums {
public:
    // The file's `bytes`, which stay where they are while `keeper` lives; nothing when its first line is
    // not as written or its size is not that of the lines the first one counts.
    static std::optional<PageSums> read(std::string_view bytes, std::shared_ptr<const void> keeper);
    // The same, of bytes of its own.
    static std::optional<PageSums> read(std::string bytes);

    std::int64_t pages() const { return pages_; }
    std::int64_t texts() const { return texts_; }
    // Whether `bytes` are those of page `n` (of display text `t`) as "Indexer" wrote it: false outside the
    // counts or for a line of sums not as written.
    bool page_holds(std::int64_t n, std::string_view bytes) const;
    bool text_holds(std::int64_t t, std::string_view bytes) const;

private:
    // The sums on line `line` of sums (from 0), nothing for a line not as written.
    std::optional<FileSum> sums_at(std::int64_t line) const;
    // Whether `bytes` are those whose sums line `line` of sums holds.
    bool line_holds(std::int64_t line, std::string_view bytes) const;

    std::shared_ptr<const void> keeper_;
    std::string_view bytes_;
    std::int64_t pages_ = 0;
    std::int64_t texts_ = 0;
};

// Reads the sums file of the index of `corpus` (its sizes read) into corpus.page_sums, its bytes added to
// `sums` when given, for the identity. The bytes go into `arena` when given (the opening's, which holds the
// dictionary lists), else into an arena of their own; either is kept as long as the sums. Throws
// vd::Failure("fichier absent", its path) when there is none, and vd::Failure(damaged_index_message(), its
// path) for a file not as written or whose counts are not the corpus's pages and texts.
void load_page_sums(const FileSystem& files, OpenCorpus& corpus, IdentitySums* sums = nullptr,
                    std::shared_ptr<FileArena> arena = {});

}  // namespace vd
