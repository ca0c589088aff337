// The readers of the review's reports and status files. The first byte chooses the reader (and, for
// the positions and the statuses, the count they are checked against); the rest is the file.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "tagging/review/compound_index.h"
#include "tagging/review/review_reports.h"

using namespace vd;

namespace {

// The readers get their text from the input bytes. This name is passed beside it, and every
// Failure must give it back unchanged, as the catch block checks.
constexpr std::string_view path = "d:/C/SORVEN_TT/#INDEX_ms.txt";

// Looks at the characters only, not their arrangement: "3-17" and "--" both pass, while an empty
// text or "3 17" does not.
bool digits_and_dashes(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789-") == std::string_view::npos;
}

}  // namespace

VD_FUZZ_ENTRY(review_reports) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned selector = fuzz::take_byte(input);
    // The low three bits choose the reader and the high five give the count, 0 to 31: a byte of 43
    // runs reader 3 with a count of 5.
    const std::size_t count = selector / 8;
    std::vector<std::string> keys, values;
    try {
        switch (selector % 8) {
            case 0:
            case 1:
                read_report(input, path, keys, values);
                fuzz::check(keys.size() == values.size(), "a value list per key");
                for (std::size_t k = 0; k < keys.size(); ++k) {
                    fuzz::check(!keys[k].empty() && keys[k].find('\t') == std::string::npos, "a key without TAB");
                    fuzz::check(!values[k].empty(), "values present");
                    if (selector % 8 == 1) {
                        // Must come before the digit check: a refused list leaves through Failure,
                        // so only accepted ones are examined. Keys are numbered from 1 here, so k
                        // = 0 is passed as 1.
                        check_positions(values[k], count, path, static_cast<long>(k + 1));
                        fuzz::check(digits_and_dashes(values[k]), "accepted positions are numbers");
                    }
                }
                break;
            case 2: {
                const std::vector<std::string> statuses = read_case_statuses(input, path, count);
                fuzz::check(statuses.size() == count, "one status a case");
                for (const std::string& s : statuses) fuzz::check(s == "0" || s == "1", "statuses are 0 or 1");
                break;
            }
            case 3:
                check_summary(input, path);
                // Emptiness is tested first because back() on an empty view is undefined.
                fuzz::check(input.empty() || input.back() == '\n' || input.back() == '\r', "an accepted summary ends its line");
                break;
            case 4:
                read_report(input, path, keys, values, ReportValues::after_last_tab);
                for (const std::string& positions : values) fuzz::check(!positions.empty(), "positions present");
                break;
            // Takes the remainders 5, 6 and 7.
            default:
                fuzz::check(read_last_case_reviewed(input, path) >= 0, "a case number is not negative");
                break;
        }
    } catch (const Failure& f) {
        // A bad line is quoted shortly, whatever its length.
        fuzz::check(f.message().size() < 200, "a failure message stays short");
        fuzz::check(f.file() == path, "a failure names the file");
    }
    // Reached after a refusal too: a Failure is a valid outcome once its message and file pass the
    // checks.
    return 0;
}
