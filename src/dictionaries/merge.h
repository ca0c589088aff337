#pragma once
// Merging an encoded contribution into the bucket of its form.
//
// The outcome is one of: the very line is there already (identical); the form's first line holds an
// analysis that accounts for the contribution, possibly widened to both numbers, both genders, two persons
// or two tenses (existing interpretation); the contribution's analysis is new to that line and is inserted
// among its analyses in code-point order (new interpretation); the form has no line and the contribution's
// line is appended (absent). Conflicts between the noun categories SM, SF, SW, the adjective J and the
// combined R are settled by fixed rules, each named by a remark code handed to the caller in the order of
// the analyses.

#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/contribution.h"
#include "dictionaries/simple_form_dictionary.h"
#include "toolkit/bucket_keys.h"

namespace vd {

enum class MergeOutcome {
    identical,
    existing_interpretation,
    new_interpretation,
    absent,
    // The form's line holds an analysis without "." (an empty one included): it cannot be read, and
    // neither it nor the contribution is touched.
    unreadable_line,
};

// Whether a participle contribution (verb flexion beginning with "y") widens an existing verb analysis of
// the same lemma code by joining its flexion with "+" (the resource dictionary), or stays a reading of
// its own (the corpus dictionary).
enum class ParticipleRule { joined, apart };

struct MergeResult {
    MergeOutcome outcome = MergeOutcome::absent;
    // Set when a category rule already tells the outcome (an existing interpretation then needs no line
    // of its own in the remarks).
    bool reported = false;
    // Remark codes ("2JR", "1JSM" ...), in the order of the analyses that met them.
    std::vector<std::string_view> remarks;
    // unreadable_line only: the line that could not be read.
    std::string unreadable;

    // Scratch of the merge, kept so that a run of merges allocates little.
    struct Analysis {
        std::string_view lemma_code, category;
        std::string flexion;
        std::string text;
    };
    std::vector<Analysis> analyses;
    std::string line;
};

// Merges `c` into bucket `key` of `dico`. The scratch of `result` is reused from call to call.
void FUSIONNER_APPORT(SimpleFormDictionary& dico, const BucketKey& key, const EncodedContribution& c,
                      ParticipleRule participles, MergeResult& result);

}  // namespace vd
