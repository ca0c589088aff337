#pragma once
// A list of texts kept one after another in one buffer: tens of thousands of short texts (the tags a
// frequent category starts from) in two blocks of memory rather than a block each. Read back as views,
// valid until the list is next changed.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/large_memory.h"

namespace vd {

class TextList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const TextList* list, std::size_t i) : list_(list), i_(i) {}
        std::string_view operator*() const { return (*list_)[i_]; }
        std::string_view operator[](difference_type d) const { return (*list_)[i_ + static_cast<std::size_t>(d)]; }
        const_iterator& operator++() { return ++i_, *this; }
        const_iterator operator++(int) { return {list_, i_++}; }
        const_iterator& operator--() { return --i_, *this; }
        const_iterator operator--(int) { return {list_, i_--}; }
        const_iterator& operator+=(difference_type d) { return i_ += static_cast<std::size_t>(d), *this; }
        const_iterator& operator-=(difference_type d) { return i_ -= static_cast<std::size_t>(d), *this; }
        friend const_iterator operator+(const_iterator a, difference_type d) { return a += d; }
        friend const_iterator operator+(difference_type d, const_iterator a) { return a += d; }
        friend const_iterator operator-(const_iterator a, difference_type d) { return a -= d; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

    private:
        const TextList* list_ = nullptr;
        std::size_t i_ = 0;
    };

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = begin_of(i);
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    // Where text i begins among the bytes of all the texts (data()).
    std::size_t begin_of(std::size_t i) const { return i == 0 ? 0 : ends_[i - 1]; }
    const char* data() const { return text_.data(); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Room for `count` texts; their bytes take room as they come.
    void reserve(std::size_t count) { ends_.reserve(count); }
    // Room for one text more of `bytes`, the list growing on huge pages (see reserve_large_growing): a
    // list that grows to megabytes one text at a time.
    void reserve_large_for_one_more(std::size_t bytes) {
        reserve_large_growing(text_, text_.size() + bytes);
        reserve_large_growing(ends_, ends_.size() + 1);
    }
    void push_back(std::string_view text) {
        text_ += text;
        ends_.push_back(text_.size());
    }
    void clear() {
        text_.clear();
        ends_.clear();
    }

private:
    std::string text_;
    std::vector<std::size_t> ends_;  // text i ends at ends_[i]
};

}  // namespace vd
