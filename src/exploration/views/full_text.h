#pragma once
// The full-text tab of the home window: one text of the open corpus in RTB_TX with the occurrences
// of the current query in bold blue and the crossed contexts of the cooccurrent last clicked in bold
// red, the current ones underlined; the description of the text, the occurrence counters, the
// arrows and the text chooser.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_commands.h"
#include "exploration/index/query_engine.h"
#include "members/form1_members.h"

namespace vd {

// Shows text `texte_affiche` in the full-text tab and brings that tab forward. Does nothing while
// `texte_affiche` lies outside 1..nb_textes.
void AFFICHER_TEXTE(Form1Members& form);

// "occurrence n° 3".
std::string counter_text(std::string_view prefix, std::int32_t n);

inline constexpr std::int64_t max_highlighted = 10'000;  // expected occurrences drawn with highlights

class FullTextCommands {
public:
    // Builds the tab's arrows, counters and description label, installs the drawing of the text
    // behind AFFICHER_TEXTE and binds AVANCE and OPT_Combo1.
    FullTextCommands(Form1Members& form, const IndexCommands& index);
    FullTextCommands(const FullTextCommands&) = delete;
    FullTextCommands& operator=(const FullTextCommands&) = delete;

    // The drawing of text `texte_affiche`, each display text read once.
    void draw();

private:
    const std::string& display_text(std::int32_t n);
    // The occurrence that becomes current in a text without occurrence: the last one of the
    // nearest earlier text that has some, 0 when none has.
    std::int32_t last_place_before(std::int32_t n) const;

    // The pages of the open corpus, read as the tab needs them.
    PageGrid& grid();
    // Offset and length of occurrence o of the current query (its page read when the query left them).
    OccurrenceSpan span_of(std::int32_t o);

    Form1Members& form_;
    const IndexCommands& index_;
    std::optional<PageGrid> grid_;             // the pages of the texts and occurrences shown, read once
    std::string grid_folder_;                  // the index folder of those pages
    std::string cache_folder_;                 // the index folder the cache was read from
    std::vector<std::string> cache_;           // display text of text k
    std::vector<bool> cached_;
    bool choosing_ = false;
};

}  // namespace vd
