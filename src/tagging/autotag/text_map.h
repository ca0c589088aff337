#pragma once
// A hash map keyed by text that a std::string_view looks up without building a key.

#include "platform/text.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vd {

template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace vd
