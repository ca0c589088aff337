#pragma once
// Vocabulary variety: the mean number of distinct word forms in windows of 1000 consecutive word
// tokens, laid at the offsets 0, 333 and 667 so that they overlap by thirds.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"

namespace vd {

inline constexpr std::int32_t variety_window = 1000;

// The three window series over one stream of word forms (compared exactly).
class VarietyWindows {
public:
    VarietyWindows();
    void add(std::string_view forme);

    // The distinct-form counts of the windows recorded, in the order they closed.
    const std::vector<std::int32_t>& window_counts() const { return window_counts_; }
    std::int64_t total() const { return total_; }
    // The mean of the windows rounded to a whole number, a half to the even neighbour; nothing when no
    // window has closed.
    std::optional<long long> mean() const;

private:
    struct Series {
        std::unordered_set<std::string, TextHash, std::equal_to<>> formes;
        std::int32_t position = 0;
        std::int32_t distinct = 0;
    };
    Series series_[3];
    std::int64_t total_ = 0;
    std::vector<std::int32_t> window_counts_;
};

// The word tokens ("<M" tags: words, compounds and the other "<M" kinds) of the tagged texts of the
// list's entries, in list order, through the windows. Throws Failure naming a missing tagged text.
VarietyWindows variety_per_1000(const FileSystem& files, std::string_view dossier_corpus,
                                const std::vector<std::string>& tab_liste);

// The message that refuses a corpus too short for a window.
std::string_view variety_refusal_no_window();

}  // namespace vd
