/*
 * Checks the reading of a number typed into a field: typed_digits gives back the digits without
 * the blanks around them, or nothing when anything else is there, and typed_field_empty tells a
 * blank field from a filled one.
 */
#include "toolkit/typed_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>


using namespace vd;

namespace {

const std::string nbsp("\xA0");

// A number field takes what the prompts take: the typed blanks at its ends are no part of it.
TEST(TypedNumber, DigitsAreReadWithoutTheTypedBlanksAtTheirEnds) {
    struct Row {
        std::string_view name;
        std::string typed;
        std::optional<std::string_view> digits;
    };
    // The result is text, not a value, so " 07 " keeps its zero as "07".
    const Row rows[] = {
        {"plain", "5", "5"},
        {"blank after", "5 ", "5"},
        {"tab before", "\t12", "12"},
        {"no-break space after", "3" + nbsp, "3"},
        {"blanks both sides", " 07 ", "07"},
        {"blank between digits", "1 2", std::nullopt},
        {"sign", "+5", std::nullopt},
        {"negative", "-5", std::nullopt},
        {"decimal comma", "2,5", std::nullopt},
        {"letter", "5a", std::nullopt},
        {"empty", "", std::nullopt},
        {"blanks alone", " \t", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(typed_digits(r.typed), r.digits);
    }
}

// typed_digits gives nothing for blanks and for wrong input alike; this check is what tells the
// two apart.
TEST(TypedNumber, AFieldOfTypedBlanksIsStillEmpty) {
    EXPECT_TRUE(typed_field_empty(""));
    EXPECT_TRUE(typed_field_empty(" \t" + nbsp));
    EXPECT_FALSE(typed_field_empty(" 0 "));
}

}  // namespace
