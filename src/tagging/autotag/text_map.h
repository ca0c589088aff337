#pragma once
// A hash map keyed by text that a std::string_view looks up without building a key.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vd {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace vd
