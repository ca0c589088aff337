#pragma once
// The lines of a text read one after the other, cut as split_lines cuts them (at CR LF, a lone CR or a
// lone LF; a final line end makes no extra empty line), without a vector of every line: the long texts
// of the tagging road are cut by a search for line ends rather than a look at every byte.

#include <cstring>
#include <string_view>

namespace vd {

class LineCutter {
public:
    explicit LineCutter(std::string_view text) noexcept : text_(text) {}

    // The next line into `line`; false once the text is read.
    bool next(std::string_view& line) noexcept {
        const std::size_t size = text_.size();
        if (at_ >= size) return false;
        const char* const begin = text_.data() + at_;
        const std::size_t rest = size - at_;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', rest));
        const std::size_t before_lf = lf ? static_cast<std::size_t>(lf - begin) : rest;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', before_lf));
        const std::size_t length = cr ? static_cast<std::size_t>(cr - begin) : before_lf;
        line = std::string_view(begin, length);
        at_ += length;
        if (at_ < size) at_ += (text_[at_] == '\r' && at_ + 1 < size && text_[at_ + 1] == '\n') ? 2 : 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace vd
