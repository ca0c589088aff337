// What the user types for the commands of the three windows to search with or to name their results
// by: an empty key or a key of blanks, and a name too long for a folder entry, are refused with a
// message before anything is made or written.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "support/headless_app.h"
#include "toolkit/typed_key.h"

using namespace vd;

namespace {

class TypedKeys : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        write("drive_d/C/REPERTOIRE.txt", "A_1950_01_01\r\n");
        write("drive_d/C/SORVEN_TT/A_1950_01_01.txt",
              "<VRDN_ATTR N=A DATE=1950 >\r\n<M f=Le >Le <M f=chat >chat<PC f=. l=PT >.\r\n");
        write("drive_d/C/ITEMS.txt", "chat\t1\r\n");
        start();
    }

    // One command given its answers: "list" chooses the corpus list, "items" and "lexicon" the files
    // of those names; any other word is the answer of the next input box.
    struct Row {
        std::string_view name;
        std::function<void(Application&)> command;
        std::vector<std::string> answers;
    };
    void run_refused(const Row& r, std::string_view message_start) {
        SCOPED_TRACE(r.name);
        const auto before = tree();
        for (const std::string& a : r.answers) {
            if (a == "list") dialogs_.choose_file("d:/C/REPERTOIRE.txt");
            else if (a == "items" || a == "lexicon") dialogs_.choose_file("d:/C/ITEMS.txt");
            else dialogs_.answer(a);
        }
        const std::string message = run_to_one_message(r.command);
        EXPECT_TRUE(message.starts_with(message_start)) << message;
        EXPECT_EQ(tree(), before);
        EXPECT_FALSE(app_->ended());
    }
};

void extract_sentences(Application& a) { a.form1().extraction.smn_ext_Click(); }
void extract_paragraphs(Application& a) { a.form1().extraction.smn_ext2_Click(); }
void extract_documents(Application& a) { a.form1().extraction.smn_extd_Click(); }
void count_by_year(Application& a) { a.form1().extraction.smn_qtoc_Click(); }
void macro_distribution(Application& a) {
    a.form3().releves.smn_mac_Click();
    a.form3().releves.CO1_O1_L1_Click();
}
void micro_distribution(Application& a) {
    a.form3().releves.smn_mic_Click();
    a.form3().releves.CO1_O1_L1_Click();
}
void filter_lexicon(Application& a) { a.form3().items.smn_fillex_Click(); }
void count_expression(Application& a) { a.form3().sequences.smn_qtoc_Click(); }
void right_contexts(Application& a) { a.form3().sequences.smn_rcplt_Click(); }

TEST_F(TypedKeys, AnEmptyKeyIsSaidAndNothingIsWritten) {
    const Row rows[] = {
        {"Extraire phrases, CH", extract_sentences, {"CH", ""}},
        {"Extraire phrases, LI with slashes only", extract_sentences, {"LI", "//"}},
        {"Extraire §, exclusions only", extract_paragraphs, {"CH", "%chat"}},
        {"Extraire Documents", extract_documents, {"list", ""}},
        {"Quantifier occurrences", count_by_year, {"list", ""}},
        {"Macro-distribution", macro_distribution, {"2", "3", "items", "list", ""}},
        {"Micro-distribution, selection", micro_distribution, {"10", "O", ""}},
        {"Filtrage du lexique par chaîne", filter_lexicon, {""}},
        {"liste_descripteurs", [](Application& a) { a.form3().items.smn_lds_Click(); }, {""}},
        {"Quantifier occurrences expression", count_expression, {"list", ""}},
        {"Recherche type un autre X", right_contexts, {"list", ""}},
        {"Extraire un sous-corpus", [](Application& a) { a.form2().structure.smn_echant_Click(); },
         {"list", "ARCHIVE_BRUT", ""}},
        {"Extraire une catégorie", [](Application& a) { a.form2().upkeep.smn_extracat_Click(); }, {"O", ""}},
    };
    // A key of blanks would be found wherever a blank is: it is an empty key too.
    for (const std::string key : {"", " ", " \t  "}) {
        SCOPED_TRACE("key \"" + key + "\"");
        for (Row r : rows) {
            for (std::string& answer : r.answers)
                if (answer.empty()) answer = key;
            run_refused(r, message_cle_vide);
        }
    }
    // Strings of blanks between slashes are no strings either.
    run_refused({"Extraire phrases, CH blanks between slashes", extract_sentences, {"CH", " / /  % "}}, message_cle_vide);
}

TEST_F(TypedKeys, ANameTooLongForAFolderIsSaidBeforeAnyFolderIsMade) {
    const std::string long_name(300, 'a');
    const Row rows[] = {
        {"Extraire phrases", extract_sentences, {"CH", long_name}},
        {"Extraire §", extract_paragraphs, {"LI", long_name}},
        {"Extraire Documents", extract_documents, {"list", long_name}},
        {"Quantifier occurrences", count_by_year, {"list", long_name}},
        {"Micro-distribution", micro_distribution, {"10", "N", "list", "0", "2", "items", "items", long_name}},
        {"Filtrage du lexique par chaîne", filter_lexicon, {long_name, "I", "lexicon"}},
        {"Quantifier occurrences expression", count_expression, {"list", long_name}},
        {"Recherche type un autre X", right_contexts, {"list", long_name}},
    };
    for (const Row& r : rows) run_refused(r, "Le nom \xAB ");
}

}  // namespace
