#include "toolkit/typed_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/scripted_dialogs.h"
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

// A key of blanks would be found wherever a blank is, as an empty key everywhere: both are refused with
// one message. Any other key comes back as typed, its blanks kept, each no-break space or tab the
// plain blank the texts hold between words; a cancel says nothing.
TEST(TypedKey, AKeyOfBlanksIsAnEmptyKey) {
    struct Row {
        std::string_view name;
        std::optional<std::string> typed;  // nothing: a cancel
        std::optional<std::string> key;
        bool refused;
    };
    const Row rows[] = {
        {"empty", "", std::nullopt, true},
        {"one blank", " ", std::nullopt, true},
        {"blanks and tabs", " \t  ", std::nullopt, true},
        {"a word between blanks", " yeux ", " yeux ", false},
        {"two words", "Un chat", "Un chat", false},
        {"no-break spaces", "\xA0 \xA0", std::nullopt, true},
        {"two words and a no-break space", "Un\xA0" "chat\t", "Un chat ", false},
        {"cancel", std::nullopt, std::nullopt, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScriptedDialogs dialogs;
        if (r.typed)
            dialogs.answer(*r.typed);
        else
            dialogs.answer_cancel();
        EXPECT_EQ(ask_key(dialogs, "Entrez la clé de sélection"_w), r.key);
        EXPECT_EQ(dialogs.messages(), r.refused ? std::vector<std::string>{std::string(message_cle_vide)}
                                                : std::vector<std::string>{});
    }
}

}  // namespace
