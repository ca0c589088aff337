#include "toolkit/typed_key.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

using namespace vd;

namespace {

// A name is measured as the system stores it, in UTF-8: "é" takes two bytes there.
TEST(TypedKey, ANameFitsWhileItsUtf8BytesAndTheRoomAskedStayWithin255) {
    const std::string e_acute("é"_w);
    struct Row {
        std::string_view name;
        std::string typed;
        std::size_t room;
        bool fits;
    };
    const Row rows[] = {
        {"255 plain letters", std::string(255, 'a'), 0, true},
        {"256 plain letters", std::string(256, 'a'), 0, false},
        {"239 letters and a stamp", std::string(239, 'a'), 16, true},
        {"240 letters and a stamp", std::string(240, 'a'), 16, false},
        {"127 accented letters", [&] { std::string s; for (int i = 0; i < 127; ++i) s += e_acute; return s; }(), 0, true},
        {"128 accented letters", [&] { std::string s; for (int i = 0; i < 128; ++i) s += e_acute; return s; }(), 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(!long_name_refusal(r.typed, r.room).has_value(), r.fits);
    }
    EXPECT_EQ(long_name_refusal(std::string(50, 'b') + std::string(200, 'a'), 16),
              std::string("Le nom « "_w) + std::string(40, 'b') +
                  std::string("... » est trop long pour un dossier ou un fichier (239 octets au plus) : rien n'a été écrit."_w));
}

}  // namespace
