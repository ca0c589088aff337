#include "toolkit/rebuilt_tag.h"

#include <gtest/gtest.h>

using namespace vd;

// The tag the pages of an index write for a token, less its offset: what a lexicon key and a page tag
// are compared by. Every attribute but the form, the lemma and the code goes.
TEST(RebuiltTag, KeepsFormLemmaAndCodeOnly) {
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"<M f=chat l=chat_SM x=ms >", "<M f=chat l=chat_SM x=ms >"},
        {"<M f=Vite fz=1 >", "<M f=Vite >"},
        {"<M f=dit l=dire_V  fz=2 >", "<M f=dit l=dire_V >"},
        {"<M f=faisait fx=fesait l=fesait_V >", "<M f=faisait l=fesait_V >"},
        {"<MC f=a_priori l=a_priori_A flex=x >", "<MC f=a_priori l=a_priori_A >"},
        {"<M k=12 f=chat x=ms l=chat_SM >", "<M f=chat l=chat_SM x=ms >"},
        {"<PC l=E >", "<PC f=! l=E >"},
    };
    std::string scratch;
    for (const auto& [tag, rebuilt] : rows) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(rebuilt_tag(tag, scratch), rebuilt);
        std::string with_offset;
        append_rebuilt_tag(with_offset, tag, ANALYSER_BALISE(tag), 7);
        EXPECT_EQ(with_offset, std::string(rebuilt).insert(rebuilt.find(' ') + 1, "k=7 "));
    }
}
