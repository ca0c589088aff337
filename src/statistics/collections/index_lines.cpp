#include "statistics/collections/index_lines.h"

#include <limits>
#include <string>

#include "platform/failure.h"
#include "platform/numbers.h"

namespace vd {

std::int32_t index_count(const IndexLine& line, std::string_view file) {
    const auto value = parse_whole(line.count);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        throw Failure("effectif illisible \"" + std::string(line.count) + "\"", std::string(file), line.number);
    return static_cast<std::int32_t>(*value);
}

}  // namespace vd
