// The lemma relevés of the statistics window over per-text index files that a tagging pass left
// behind: a text whose index file was written before its tagged text is named in a question, and only
// "O" goes on.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "shell/form3.h"
#include "support/headless_app.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

class LemmaIndexTest : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        write("drive_c/KELMORAN/kelmo_res/utilitaires/postclit2.txt", "il\r\n");
        write("drive_d/C/REPERTOIRE.txt", "A_2005_03_1\r\nB_2005_03_2\r\n");
        for (const char* text : {"A_2005_03_1", "B_2005_03_2"}) {
            write(std::string("drive_d/C/SORVEN_TT/") + text + ".txt", "<VRDN_ATTR NOM=t >\r\n<M f=chat l=chat_SM >\r\n");
            write(std::string("drive_d/C/SORVEN_TT/LEXINDEX/") + text + ".txt",
                  "<---------->\r\n<M f=chat l=chat_SM >\t1\t!\r\n");
        }
        // B was tagged again after its last reindexing.
        const auto now = fs::file_time_type::clock::now();
        fs::last_write_time(root_ / "drive_d/C/SORVEN_TT/LEXINDEX/B_2005_03_2.txt", now - std::chrono::minutes(5));
        fs::last_write_time(root_ / "drive_d/C/SORVEN_TT/B_2005_03_2.txt", now - std::chrono::minutes(1));
        start();
        press(app_->form1().window, "F1");
    }
    Window& form3() { return app_->form3().window; }
    // The relevé panel's "VALIDATION" at the lemma level, for the relevé of `entry`.
    void validate_lemmas(std::string_view entry) {
        ASSERT_TRUE(choose(form3(), entry));
        ASSERT_TRUE(click(form3(), "DO1_O1_O1_X1", 2));
        ASSERT_TRUE(click(form3(), "CO1_O1_L1"));
    }
};

}  // namespace

TEST_F(LemmaIndexTest, ARelevePastATextTaggedSinceItsIndexingAsksFirst) {
    struct Row {
        const char* name;
        std::function<void(std::vector<const char*> answers)> run;  // the relevé, `answers` given to the question
        std::string written;                           // what it writes once the answer is "O"
    };
    const std::string list = "d:/C/REPERTOIRE.txt";
    const Row rows[] = {
        {"Lexique",
         [&](std::vector<const char*> answers) {
             dialogs_.answer("N");  // post-clitics apart
             dialogs_.choose_file(list);
             for (const char* answer : answers) dialogs_.answer(answer);
             validate_lemmas("smn_lx");
         },
         "drive_d/C/LEXIQUES/LEMMES_240102_0304.txt"},
        {"Grand lexique",
         [&](std::vector<const char*> answers) {
             dialogs_.choose_file(list);
             for (const char* answer : answers) dialogs_.answer(answer);
             validate_lemmas("smn_tgl");
         },
         "drive_d/C/LEXIQUES/TG_LEXIQUE_240102_0304/MEMO.txt"},
        {"séquences_1, at the level of the last relevé",
         [&](std::vector<const char*> answers) {
             dialogs_.choose_file(list);
             for (const char* answer : answers) dialogs_.answer(answer);
             ASSERT_TRUE(choose(form3(), "smn_sqq"));
         },
         "drive_d/C/LEXIQUES/PARMOIS_REPERTOIRE/LEXIQUES/B_2005_03.txt"},
    };
    const std::string_view question =
        "Les fichiers d'index du texte B_2005_03_2 sont plus anciens que son texte étiqueté : le relevé des lemmes "
        "ne correspondrait pas à l'étiquetage. Lancez « Réindexer » d'abord. Continuer quand même (O/N) ?"_w;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto before = tree();
        // A typo is asked again, naming the answers.
        r.run({"x", "N"});
        ASSERT_FALSE(dialogs_.prompts().empty());
        EXPECT_EQ(dialogs_.messages().back(), "Réponse non prévue : répondez par O ou N."_w);
        EXPECT_EQ(dialogs_.prompts().back(), question);
        EXPECT_EQ(dialogs_.records().back().title, "FICHIERS D'INDEX ANCIENS !");
        EXPECT_EQ(dialogs_.records().back().default_answer, "N");
        EXPECT_EQ(tree(), before);
        EXPECT_EQ(dialogs_.pending_answers() + dialogs_.pending_files(), 0u);

        r.run({" o"});
        EXPECT_TRUE(fs::exists(root_ / r.written));
    }
}
