#pragma once
// The lines of a simple-form dictionary in memory, one ordered bucket per key (length class 0 to 15,
// letter class 0 to 20), as its 300 bucket files hold them, plus the buckets of class 0 that no file
// holds. Beside each bucket a hash index on the form of each line (the text before its first ",") finds
// the first line of a form in constant time, as a scan from the first line would. Lines are appended or
// replaced in place by a line of the same form; none is removed. Buckets have no size limit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/bucket_keys.h"
#include "toolkit/first_entry_index.h"

namespace vd {

class FileSystem;

class SimpleFormDictionary {
public:
    static constexpr std::size_t npos = FirstEntryIndex::npos;

    SimpleFormDictionary();

    std::span<const std::string> lines(const BucketKey& key) const { return bucket(key).lines; }
    std::size_t size() const;

    // The first line of bucket `key` whose form is `forme` (a line that begins with `forme` and ","), or
    // npos. `forme` holds no ",".
    std::size_t find_form(const BucketKey& key, std::string_view forme) const;
    // Whether bucket `key` holds a line equal to `line`, whose form is `forme`.
    bool holds(const BucketKey& key, std::string_view forme, std::string_view line) const;

    void append(const BucketKey& key, std::string_view line);
    // Replaces line `entry` by `line`, which begins with the same form and ",".
    void replace(const BucketKey& key, std::size_t entry, std::string_view line);

    // Appends the non-empty lines of `bytes` (a bucket file's content) to bucket `key`.
    void append_file_text(const BucketKey& key, std::string_view bytes);
    // The lines of bucket `key`, each followed by CR LF (an empty text for an empty bucket).
    std::string bucket_text(const BucketKey& key) const;

    void clear();

private:
    struct Bucket {
        std::vector<std::string> lines;
        std::vector<std::string> forms;  // parallel to lines; a line without "," has no form indexed
        std::vector<std::uint32_t> next_same_form;  // next line of the same form, or none
        FirstEntryIndex index;
    };
    static constexpr std::uint32_t none = UINT32_MAX;

    Bucket& bucket(const BucketKey& key) { return buckets_[bucket_slot(key)]; }
    const Bucket& bucket(const BucketKey& key) const { return buckets_[bucket_slot(key)]; }

    std::vector<Bucket> buckets_;
};

}  // namespace vd
