#pragma once
// The index of the compound marks ("<MK f=au_lieu_du z=03 >") that the review of ambiguous compounds
// works through: one case a compound form, its key the lower-cased f= value, its occurrences the
// token numbers of its marks. Built while the review loads the texts, written as #INDEX_MK.txt and
// read back by the sessions that follow (read_report, its values after the last TAB).

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vd {

// Occurrence counts above this one sort as this one.
inline constexpr std::size_t compound_count_cap = 100000;

class CompoundIndex {
public:
    // Registers the token `number` (from 1) when `tag` is a compound mark; other tags are ignored.
    void add(std::string_view tag, std::size_t number);

    // The cases by decreasing number of occurrences (capped), forms of one count in the order they
    // were first met: the keys and their positions joined by "-".
    void sorted_cases(std::vector<std::string>& keys, std::vector<std::string>& positions) const;

    std::size_t size() const { return keys_.size(); }

private:
    std::vector<std::string> keys_;
    std::vector<std::string> positions_;
    std::vector<std::size_t> counts_;
    std::unordered_map<std::string, std::size_t> case_of_key_;
    std::string key_;  // scratch
};

// The text of #INDEX_MK.txt: a line "key TAB positions" CR LF per case.
std::string index_mk_text(const std::vector<std::string>& keys, const std::vector<std::string>& positions);

// Checks the positions of the index (case k, from 1, on line k of `path`) against the token tags of
// the texts: numbers of tokens, and for every case after `dernier_cas` (not yet reviewed) tokens that
// hold a compound mark, or the empty word tag that a mark absorbed into a kept compound becomes.
// Throws Failure naming the line otherwise: an index written before the texts changed.
void check_compound_positions(const std::vector<std::string>& positions, const std::vector<std::string>& tags,
                              long dernier_cas, std::string_view path);

// The number of the last compound case reviewed: the first line of #ETAT.txt (`text`) read as a
// whole number. Throws Failure naming `path` and line 1 when it is not one.
long read_last_case_reviewed(std::string_view text, std::string_view path);

}  // namespace vd
