/*
 * Groups the compound marks by lower-cased form, then orders, writes and checks the resulting
 * cases. A case is a slot shared by keys_, positions_ and counts_, and case_of_key_ gives the slot
 * of a form, so the three vectors must grow together. Sorting works on copies and leaves the index
 * as it was. When an index is read back, its positions are checked against the current tags before
 * the review relies on them.
 */
#include "tagging/review/compound_index.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/review/review_reports.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"

#include <algorithm>
#include <numeric>

namespace vd {

void CompoundIndex::add(std::string_view tag, std::size_t number) {
    if (!tag.starts_with("<MK ")) return;
    key_.assign(ANALYSER_BALISE(tag).forme_balise);
    MINUSCULISER(key_);
    // keys_.size() is the slot a new form is about to take, so it is read before the push below.
    // Marks of one form at tokens 4, 9 and 12 end as positions "4-9-12" with a count of 3.
    const auto [found, added] = case_of_key_.try_emplace(key_, keys_.size());
    if (added) {
        keys_.push_back(key_);
        positions_.push_back(format_whole(static_cast<long long>(number)));
        counts_.push_back(1);
        return;
    }
    std::string& positions = positions_[found->second];
    positions += '-';
    positions += format_whole(static_cast<long long>(number));
    ++counts_[found->second];
}

void CompoundIndex::sorted_cases(std::vector<std::string>& keys, std::vector<std::string>& positions) const {
    std::vector<std::size_t> order(keys_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Counts are compared after capping, so 250000 and 100001 tie at 100000 and the stable
        // sort keeps the form met first in front.
        return std::min(counts_[a], compound_count_cap) > std::min(counts_[b], compound_count_cap);
    });
    keys.clear();
    positions.clear();
    for (const std::size_t c : order) {
        keys.push_back(keys_[c]);
        positions.push_back(positions_[c]);
    }
}

std::string index_mk_text(const std::vector<std::string>& keys, const std::vector<std::string>& positions) {
    std::string text;
    for (std::size_t c = 0; c < keys.size(); ++c) {
        text += keys[c];
        text += '\t';
        text += positions[c];
        text += "\r\n";
    }
    return text;
}

void check_compound_positions(const std::vector<std::string>& positions, const std::vector<std::string>& tags,
                              long dernier_cas, std::string_view path) {
    StringSplit pieces;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const auto line = static_cast<long>(k + 1);
        check_positions(positions[k], tags.size(), path, line);
        if (line <= dernier_cas) continue;
        DECOUPER_CHAINE(positions[k], "-", pieces);
        for (const std::string_view piece : pieces) {
            // The dereference and the subtraction rely on check_positions having accepted this
            // line above. Positions start at 1, so "7" reads tags[6].
            const std::string& tag = tags[static_cast<std::size_t>(*parse_whole(piece) - 1)];
            if (!tag.starts_with("<MK ") && tag != "<M >")
                throw Failure("position " + std::string(piece) + std::string(" sans marque de composé : "_w) +
                                  quote_line(tag),
                              std::string(path), line);
        }
    }
}

long read_last_case_reviewed(std::string_view text, std::string_view path) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    const std::optional<long long> number = lines.empty() ? std::nullopt : parse_whole(lines[0]);
    // Zero is accepted and means that no case has been reviewed yet. The upper bound keeps the
    // value within a 32-bit long, so the cast below cannot change it.
    if (!number || *number < 0 || *number > 1'000'000'000)
        throw Failure(std::string("numéro de cas illisible : "_w) + quote_line(lines.empty() ? "" : lines[0]),
                      std::string(path), 1);
    return static_cast<long>(*number);
}

}  // namespace vd
