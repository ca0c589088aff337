#pragma once
// The concordance of a query: one line per occurrence, its 60-character left context then its
// 77-character right context (which begins with the occurrence), sorted two ways. Occurrences are
// numbered from 1 in the order the query recorded them; the orders hold occurrence numbers, from 1
// (slot 0 unused).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

inline constexpr std::size_t concordance_left_width = 60;
inline constexpr std::size_t concordance_right_width = 77;
inline constexpr std::size_t concordance_line_width = concordance_left_width + concordance_right_width;
// A line and its CR LF in the pane.
inline constexpr std::size_t concordance_line_stride = concordance_line_width + 2;
inline constexpr std::int32_t concordance_screen_lines = 39;

struct ConcordanceOrders {
    std::vector<std::int32_t> gauche;  // by the occurrence's first word, then the left context backwards
    std::vector<std::int32_t> droit;   // by the right context
};

// The sort keys of one occurrence. The left key opens with the right context up to its first blank
// (the whole right context when it holds none), then a blank and the left context read backwards.
std::string concordance_left_key(std::string_view gauche, std::string_view droit);
std::string concordance_right_key(std::string_view droit);

// Both orders of occurrences 1..n (contexts indexed from 1), by character codes; equal keys keep
// the order of recording.
ConcordanceOrders TRIER_CONCORDANCE(const std::vector<std::string>& tab_contexte_gauche,
                                    const std::vector<std::string>& tab_contexte_droit, std::int32_t n);

// Lines `first`..`last` (from 1) of `order` joined by CR LF, without one after the last.
std::string concordance_lines(const std::vector<std::string>& tab_contexte_gauche,
                              const std::vector<std::string>& tab_contexte_droit,
                              const std::vector<std::int32_t>& order, std::int32_t first, std::int32_t last);

// The saved concordance: every line of `order`, each followed by CR LF.
std::string concordance_file_text(const std::vector<std::string>& tab_contexte_gauche,
                                  const std::vector<std::string>& tab_contexte_droit,
                                  const std::vector<std::int32_t>& order);

}  // namespace vd
