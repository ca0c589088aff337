#pragma once
// The hash of the workbench's text-keyed tables, which look keys up by view without building a string.

#include <cstddef>
#include <functional>
#include <string_view>

namespace vd {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace vd
