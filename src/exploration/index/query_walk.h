#pragma once
// The walk around an occurrence of a query: the units met (from the per-position record, else from the
// token pages), the cooccurrent window and the concordance contexts. The query walks each occurrence
// once; a double click on a cooccurrent walks them again to find its places.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/open_corpus.h"
#include "exploration/index/page_grid.h"
#include "exploration/index/query_items.h"

namespace vd::query {

// A unit met on the walk around an occurrence: its form and lemma, its record tag number (-1: read
// from a page), whether it is punctuation and whether it ends a sentence.
struct WalkUnit {
    std::string_view forme, lemme;
    std::int64_t number = -1;
    bool ponctuation = false;
    bool phrase_finie = false;
};

inline bool ends_sentence(std::string_view forme, bool ponctuation) {
    return ponctuation && (forme == "!" || forme == "?" || forme == "." || forme == "\x85");
}

// The units of the corpus as the walk reads them: from the per-position record when the index has one
// (no page is read for them), else from the token pages.
class WalkUnits {
public:
    WalkUnits(const OpenCorpus& corpus, PageGrid& grid) : corpus_(corpus), grid_(grid) {}
    // Through the record, units without their form and lemma when `bare`: a walk that only counts
    // cooccurrents by tag number needs the punctuation and sentence ends alone, read from a byte a tag
    // (the tens of millions of units of a frequent category's windows then touch no tag table).
    void bare(bool on) { bare_ = on; }
    // From the token pages even when the index has its record: contexts alone, around the occurrences of a
    // query whose pages are read already, need no tag table of the record.
    void from_pages(bool on) { from_pages_ = on; }
    WalkUnit operator()(std::int64_t q) {
        if (corpus_.record.present() && !from_pages_) {
            if (q < 1 || q > corpus_.taille_corpus) return {};
            // The table is kept from the first unit; each number read is proven by the record, block by
            // block, and known to be below the table's size.
            if (!table_read_) {
                tags_ = corpus_.record.table();
                table_read_ = true;
            }
            const std::uint32_t n = corpus_.record.number_at(q);
            if (bare_) {
                if (marks_.empty()) {
                    marks_.resize(tags_.size());
                    for (std::size_t m = 0; m < marks_.size(); ++m) {
                        const RecordTag t = tags_[m];
                        marks_[m] = static_cast<std::uint8_t>((t.ponctuation ? 1 : 0) | (ends_sentence(t.forme, t.ponctuation) ? 2 : 0));
                    }
                }
                const std::uint8_t mark = marks_[n];
                return {{}, {}, static_cast<std::int64_t>(n), (mark & 1) != 0, (mark & 2) != 0};
            }
            const RecordTag t = tags_[n];
            // A context shows the unit's form: its tag proven against the index first.
            corpus_.record.prove_tags({&n, 1}, fits_);
            return {t.forme, t.lemme, static_cast<std::int64_t>(n), t.ponctuation, ends_sentence(t.forme, t.ponctuation)};
        }
        const GridCell c = grid_.unit(q);
        return {c.forme, c.lemme, -1, c.ponctuation, ends_sentence(c.forme, c.ponctuation)};
    }

private:
    const OpenCorpus& corpus_;
    PageGrid& grid_;
    RecordTable tags_;
    bool table_read_ = false;
    bool bare_ = false;
    bool from_pages_ = false;
    std::vector<std::uint8_t> marks_;  // by tag number: 1 punctuation, 2 a sentence's end
    std::function<bool(const RecordTag&)> fits_ = [this](const RecordTag& t) { return record_tag_fits(corpus_.tables, t); };
};

// Whether a unit of lemma `v` has an entry among the lemma cooccurrents: one known lemma, not a list of
// analyses.
inline bool is_one_lemma(std::string_view v) {
    return !v.empty() && !contains(v, "/") && v != "¤¤¤"_w && contains(v, "_");
}

// Walks left then right of the occurrence whose first unit is at p, within its text `texte`: calls
// feed(q, unit) for each unit of its cooccurrent window when `fed`, and makes its concordance contexts
// in `gauche` and `droit` when `build`. The window: the span (each side, or one) and the sentence, as
// the query's options set them in `r`.
template <class Feed>
void walk_occurrence(const QueryResults& r, const std::vector<std::int64_t>& fins, WalkUnits& units, std::int64_t p,
                     std::int32_t texte, bool fed, Feed&& feed, bool build, std::string& gauche, std::string& droit) {
    const bool known = texte >= 1 && static_cast<std::size_t>(texte) < fins.size();
    const std::int64_t lo = known ? fins[static_cast<std::size_t>(texte) - 1] + 1 : 1;
    const std::int64_t hi = known ? fins[static_cast<std::size_t>(texte)] : p + right_walk_units;
    {
        std::vector<std::string_view> forms;
        std::size_t length = 0;
        bool crossed = false, closed = false;
        std::int32_t d = 0;
        for (std::int64_t q = p - 1; q >= lo; --q) {
            ++d;
            const WalkUnit c = units(q);
            if (fed && !closed && !c.ponctuation) {
                const bool in = (!r.limite_empan_gauche || d <= r.empan) && (!r.limite_phrase || !crossed);
                if (in) feed(q, c);
                else closed = true;
            }
            if (c.phrase_finie) crossed = true;
            if (fed && closed && !build) break;
            if (build) {
                forms.push_back(c.forme);
                length += c.forme.size() + 1;
                if (length > 60 && (!fed || closed)) break;
            }
        }
        if (build) {
            for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
                gauche += *it;
                gauche += ' ';
            }
            gauche = gauche.size() > 60 ? gauche.substr(gauche.size() - 60) : std::string(60 - gauche.size(), ' ') + gauche;
        }
    }
    {
        bool crossed = false, closed = false;
        std::int32_t d = -1;
        const std::int64_t last_own = p + r.nb_items - 1;
        for (std::int64_t q = p; q <= std::min(hi, p + right_walk_units); ++q) {
            ++d;
            const WalkUnit c = units(q);
            if (fed && !closed && !c.ponctuation) {
                const bool in = (!r.limite_empan_droite || d <= r.empan + r.nb_items - 1) && (!r.limite_phrase || !crossed);
                if (!in) closed = true;
                else if (q > last_own) feed(q, c);
            }
            if (c.phrase_finie) crossed = true;
            if (fed && closed && !build) break;
            if (build) {
                droit += c.forme;
                droit += ' ';
                if (droit.size() > 77 && (!fed || closed)) break;
            }
        }
        if (build) droit.resize(77, ' ');
    }
}

}  // namespace vd::query
