// The files the user writes, read by the commands of the three windows: the same words saved in
// Windows-1252, in UTF-8 and in UTF-8 with one letter typed in Windows-1252 give the same results, and
// the end message names the files read in UTF-8 and the stray byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "support/bytes.h"
#include "support/headless_app.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// The words of every row, "cœur", "été", "Noël", "Erdoğan", saved each way; "Erdoğan" has no
// Windows-1252 spelling and is saved "Erdogan" in that set.
enum Saved { windows_1252, utf8, utf8_with_stray, saved_ways };

// `utf8_text` saved the way `how` says: the UTF-8 with one "é" (its first) left as the Windows-1252
// byte, or the Windows-1252 text given.
std::string saved_as(Saved how, std::string_view cp1252_text, std::string_view utf8_text) {
    if (how == windows_1252) return std::string(cp1252_text);
    std::string text(utf8_text);
    if (how == utf8_with_stray) text.replace(text.find("\xC3\xA9"), 2, "\xE9");
    return text;
}

class UserFiles : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive_ = drive('d', false);
        start();
    }

    // A corpus of three tagged texts in d:/<folder>, named by the list d:/<folder>/REPERTOIRE.txt
    // (Windows-1252, as the workbench writes it), with their lower-cased plain texts.
    void write_corpus(const std::string& folder) {
        const std::string names[] = {"No\xEBl_2001_01_01", "\xE9t\xE9_2002_01_01", "Erdogan_2002_06_01"};
        std::string list;
        for (const std::string& name : names) {
            list += name + "\r\n";
            // Names are UTF-8 on the disk.
            write("drive_d/" + folder + "/SORVEN_TT/" + to_utf8(name) + ".txt",
                  "<VRDN_ATTR DATE=2001 >\r\n<M f=ete >ete <M f=noel >noel <M f=erdogan >erdogan <M f=coeur >coeur\r\n");
            write("drive_d/" + folder + "/SORVEN_TT/TEXTE_MIN/" + to_utf8(name) + ".txt", "un \xE9t\xE9 \xE0 no\xEBl, \xE9t\xE9\r\n");
        }
        write("drive_d/" + folder + "/REPERTOIRE.txt", list);
    }

    fs::path drive_;
};

void exclusion_lists(Application& a) { a.form2().structure.smn_lix_Click(); }
void frequencies_on_a_list(Application& a) { a.form3().items.smn_rdesl_Click(); }
void word_by_word_corrections(Application& a) { a.form2().corrections.smn_cormam_Click(); }
void occurrences_by_year(Application& a) { a.form1().extraction.smn_qtoc_Click(); }
void lexicon_sums(Application& a) { a.form3().items.smn_adlex_Click(); }

TEST_F(UserFiles, EachReaderGivesTheSameResultsFromEachSetAndNamesTheFilesReadInUtf8) {
    struct Row {
        std::string_view name;
        std::function<void(Application&)> command;
        std::string_view input;  // the file the user wrote, under the corpus folder
        std::string_view cp1252_text, utf8_text;
        // The dialogs, in order: "input" chooses the file the user wrote, "list" the corpus list, "lexicon"
        // a lexicon the workbench wrote, "partials" the list of the partial lexicons a.txt and b.txt (b
        // always in Windows-1252); any other word is the answer of an input box.
        std::vector<std::string> dialogs;
        bool noted;  // whether the end message names the file read in UTF-8
    };
    const Row rows[] = {
        {"Liste d'exclusion: the strings", exclusion_lists, "CHAINES.txt",
         "c\x9Cur\r\n\xE9t\xE9\r\nNo\xEBl\r\nErdogan\r\n",
         "c\xC5\x93ur\r\n\xC3\xA9t\xC3\xA9\r\nNo\xC3\xABl\r\nErdo\xC4\x9F" "an\r\n", {"1", "list", "input"}, true},
        {"Retrouver des effectifs sur liste: the list", frequencies_on_a_list, "LISTE.txt",
         "c\x9Cur\r\n\xE9t\xE9\r\nNo\xEBl\r\nErdogan\r\n",
         "c\xC5\x93ur\r\n\xC3\xA9t\xC3\xA9\r\nNo\xC3\xABl\r\nErdo\xC4\x9F" "an\r\n", {"lexicon", "input"}, true},
        {"Correction mot à mot sur liste: the corrections", word_by_word_corrections, "CORRECTIONS.txt",
         "ete\t\xE9t\xE9\r\nnoel\tNo\xEBl\r\ncoeur\tc\x9Cur\r\nerdogan\tErdogan\r\n",
         "ete\t\xC3\xA9t\xC3\xA9\r\nnoel\tNo\xC3\xABl\r\ncoeur\tc\xC5\x93ur\r\nerdogan\tErdo\xC4\x9F" "an\r\n",
         {"input", "list"}, true},
        // The list names the texts: a UTF-8 list finds them as the Windows-1252 one does.
        {"Quantifier occurrences: the list", occurrences_by_year, "REPERTOIRE.txt",
         "No\xEBl_2001_01_01\r\n\xE9t\xE9_2002_01_01\r\nErdogan_2002_06_01\r\n",
         "No\xC3\xABl_2001_01_01\r\n\xC3\xA9t\xC3\xA9_2002_01_01\r\nErdo\xC4\x9F" "an_2002_06_01\r\n",
         {"list", "\xE9t\xE9", "NON"}, false},
        // One partial lexicon in either set beside one in Windows-1252: the sum of the same words.
        {"additionner_lexiques: a partial lexicon", lexicon_sums, "PARTIELS/a.txt",
         "c\x9Cur\t3\r\n\xE9t\xE9\t2\r\nNo\xEBl\t1\r\nErdogan\t1\r\n",
         "c\xC5\x93ur\t3\r\n\xC3\xA9t\xC3\xA9\t2\r\nNo\xC3\xABl\t1\r\nErdo\xC4\x9F" "an\t1\r\n", {"partials"}, true},
    };
    int run = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::map<std::string, std::string> results[saved_ways];
        std::string messages[saved_ways];
        for (int how = windows_1252; how < saved_ways; ++how) {
            SCOPED_TRACE(how);
            const std::string folder = "C" + std::to_string(++run);
            write_corpus(folder);
            write("drive_d/" + folder + "/LEXIQUE.txt", "\xE9t\xE9\t4\r\nNo\xEBl\t2\r\nErdogan\t1\r\n");
            write("drive_d/" + folder + "/PARTIELS/b.txt", "c\x9Cur\t1\r\n\xE9t\xE9\t1\r\n");
            write("drive_d/" + folder + "/PARTIELS.txt", "a\r\nb\r\n");
            write("drive_d/" + folder + "/" + std::string(r.input),
                  saved_as(static_cast<Saved>(how), r.cp1252_text, r.utf8_text));
            const std::string d = "d:/" + folder + "/";
            for (const std::string& a : r.dialogs) {
                if (a == "input") dialogs_.choose_file(d + std::string(r.input));
                else if (a == "list") dialogs_.choose_file(d + "REPERTOIRE.txt");
                else if (a == "lexicon") dialogs_.choose_file(d + "LEXIQUE.txt");
                else if (a == "partials") dialogs_.choose_file(d + "PARTIELS.txt");
                else dialogs_.answer(a);
            }
            messages[how] = run_to_one_message(r.command);
            // The box names the file written, or the folder it went in, in this run's own copy of the corpus.
            for (const char after : {'/', ' '})
                for (std::size_t at; (at = messages[how].find("/" + folder + after)) != std::string::npos;)
                    messages[how].replace(at, folder.size() + 2, std::string("/C") + after);
            // What the command left in the corpus folder, less the file varied.
            results[how] = vd::testing::files_under(drive_ / folder);
            results[how].erase(std::string(r.input));
        }
        EXPECT_GT(results[windows_1252].size(), 1u);
        EXPECT_EQ(results[utf8], results[windows_1252]);
        EXPECT_EQ(results[utf8_with_stray], results[windows_1252]);
        EXPECT_EQ(messages[windows_1252].find("UTF-8"), std::string::npos) << messages[windows_1252];
        const std::string utf8_note = r.noted ? "\r\n1 fichier lu en UTF-8\r\ncaract\xE8res absents de Windows-1252 : "
                                                "1 remplac\xE9, 0 supprim\xE9"
                                              : "";
        EXPECT_EQ(messages[utf8], messages[windows_1252] + utf8_note);
        EXPECT_EQ(messages[utf8_with_stray],
                  messages[windows_1252] + utf8_note + (r.noted ? " ; 1 octet hors UTF-8 lu en Windows-1252" : ""));
    }
}

}  // namespace
