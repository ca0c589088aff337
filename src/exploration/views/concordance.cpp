/*
 * Builds two sort keys per occurrence from its left and right contexts, sorts the occurrence
 * numbers by each, and writes the lines of a chosen order as text. Contexts and orders count from
 * 1 while the key vectors count from 0, so the sort shifts between the two. Nothing is kept
 * between calls.
 */
#include "exploration/views/concordance.h"

#include <algorithm>
#include <numeric>

#include "platform/text.h"
#include "toolkit/case_rules.h"

namespace vd {

namespace {


// Numbers 1..n are sorted through keys at number - 1, then 0 fills the unused slot: keys "b", "a"
// give {0, 2, 1}, and no keys give {0}.
std::vector<std::int32_t> sorted_by(const std::vector<std::string>& keys) {
    std::vector<std::int32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&keys](std::int32_t a, std::int32_t b) {
        return compare_codes(keys[static_cast<std::size_t>(a) - 1], keys[static_cast<std::size_t>(b) - 1]) < 0;
    });
    order.insert(order.begin(), 0);
    return order;
}

// A number outside the vector gives an empty view, so a missing context adds nothing to a key or
// line.
std::string_view at(const std::vector<std::string>& v, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? std::string_view(v[static_cast<std::size_t>(i)])
                                                             : std::string_view{};
}

void append_line(std::string& out, const std::vector<std::string>& gauche, const std::vector<std::string>& droit,
                 std::int32_t i) {
    out += at(gauche, i);
    out += at(droit, i);
}

}  // namespace

std::string concordance_left_key(std::string_view gauche, std::string_view droit) {
    const std::size_t blank = droit.find(' ');
    std::string key(blank == std::string_view::npos ? droit : droit.substr(0, blank));
    key += ' ';
    // Reversed, the characters nearest the occurrence compare first: "du" before "chat noir" gives
    // "chat ud".
    key.append(gauche.rbegin(), gauche.rend());
    MINUSCULES_SANS_ACCENTS(key);
    return key;
}

std::string concordance_right_key(std::string_view droit) {
    std::string key(droit);
    MINUSCULES_SANS_ACCENTS(key);
    return key;
}

ConcordanceOrders TRIER_CONCORDANCE(const std::vector<std::string>& gauche, const std::vector<std::string>& droit,
                                    std::int32_t n) {
    std::vector<std::string> left_keys, right_keys;
    // A negative n would become a huge size once cast.
    left_keys.reserve(static_cast<std::size_t>(std::max(n, 0)));
    right_keys.reserve(left_keys.capacity());
    for (std::int32_t i = 1; i <= n; ++i) {
        left_keys.push_back(concordance_left_key(at(gauche, i), at(droit, i)));
        right_keys.push_back(concordance_right_key(at(droit, i)));
    }
    return {sorted_by(left_keys), sorted_by(right_keys)};
}

std::string concordance_lines(const std::vector<std::string>& gauche, const std::vector<std::string>& droit,
                              const std::vector<std::int32_t>& order, std::int32_t first, std::int32_t last) {
    std::string out;
    for (std::int32_t k = first; k <= last && static_cast<std::size_t>(k) < order.size(); ++k) {
        // ConcordanceCommands::draw finds line k at (k - first) * 139, so the separator must stay
        // two characters.
        if (k > first) out += "\r\n";
        append_line(out, gauche, droit, order[static_cast<std::size_t>(k)]);
    }
    return out;
}

std::string concordance_file_text(const std::vector<std::string>& gauche, const std::vector<std::string>& droit,
                                  const std::vector<std::int32_t>& order) {
    std::string out;
    // Slot 0 is counted too, one line more than is written.
    out.reserve(order.size() * concordance_line_stride);
    for (std::size_t k = 1; k < order.size(); ++k) {
        append_line(out, gauche, droit, order[k]);
        out += "\r\n";
    }
    return out;
}

}  // namespace vd
