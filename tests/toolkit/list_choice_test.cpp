/*
 * Checks how a list of text names is chosen, read and judged. A scripted dialog hands over a path,
 * the file is read from a scratch folder through FileSystem, and the result is either the list
 * with its folder and name or nothing. A refusal shows one message with the line at fault, while a
 * cancelled dialog shows none. The remaining tests cover the rules for names, with and without a
 * sub-folder, the making of a file name, and the listing of a folder tree.
 */
#include "toolkit/list_choice.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "resource_test_support.h"
#include "toolkit/folder_listing.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Answers the open-file dialog from a queue and records every message; any other prompt, or a
// dialog the script did not foresee, fails the test.
class ScriptedListDialogs final : public Dialogs {
public:
    // An entry without a value plays a cancelled dialog, which is different from an empty queue:
    // that means a dialog nobody expected.
    std::deque<std::optional<std::string>> file_answers;
    std::vector<std::string> messages;
    // Recorded before the queue is looked at, so an unexpected dialog leaves its title and filter
    // here too.
    std::vector<std::string> dialog_titles;
    std::vector<std::string> dialog_filters;

    // Only the text is kept; the second argument is dropped and so goes unchecked in these tests.
    void message(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    std::optional<std::string> input(std::string_view prompt, std::string_view, std::string_view) override {
        // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be
        // returned.
        ADD_FAILURE() << "unexpected input box: " << prompt;
        return std::nullopt;
    }
    std::optional<std::string> open_file(std::string_view title, std::string_view filter,
                                         std::string_view) override {
        dialog_titles.emplace_back(title);
        dialog_filters.emplace_back(filter);
        if (file_answers.empty()) {
            ADD_FAILURE() << "unexpected open-file dialog";
            return std::nullopt;
        }
        // Moved out before pop_front, which destroys the element that front refers to.
        std::optional<std::string> answer = std::move(file_answers.front());
        file_answers.pop_front();
        return answer;
    }
};

}  // namespace

TEST(ListChoice, ChosenListGivesItsFolderNameAndLines) {
    const fs::path root = test::fresh_scratch("lists");
    struct Row {
        std::string_view name, bytes;
        std::vector<std::string> names;
    };
    // The expected names are Windows-1252 bytes whatever the file's encoding: the UTF-8 pair C3 AB
    // comes out as EB. In the row with a stray byte, the lone E9 is kept while the pairs around it
    // are converted. The no-break space A0 is trimmed like a blank or a TAB, and lines left empty
    // at the end are dropped.
    const Row rows[] = {
        {"three lines", "texte1\r\ntexte2\r\ntexte3\r\n", {"texte1", "texte2", "texte3"}},
        {"no final line end", "texte1\r\ntexte2\r\ntexte3", {"texte1", "texte2", "texte3"}},
        {"empty lines at the end", "texte1\r\ntexte2\r\n\r\n\r\n", {"texte1", "texte2"}},
        {"blanks inside and accents kept, typed blanks at the ends trimmed", " Le Monde 1998\xA0\r\n\t\xE9t\xE9 \n",
         {"Le Monde 1998", std::string("été"_w)}},
        {"lines of blanks at the end", "texte1\r\n \r\n\xA0\r\n", {"texte1"}},
        {"a byte-order mark", "\xEF\xBB\xBFtexte1\r\n", {"texte1"}},
        // A list saved in UTF-8, even with a letter typed in Windows-1252 among its own, names the texts
        // a Windows-1252 list does.
        {"Windows-1252", "No\xEBl_2001\r\nc\x9Cur \xE9t\xE9\r\n", {"No\xEBl_2001", "c\x9Cur \xE9t\xE9"}},
        {"UTF-8", "No\xC3\xABl_2001\r\nc\xC5\x93ur \xC3\xA9t\xC3\xA9\r\n", {"No\xEBl_2001", "c\x9Cur \xE9t\xE9"}},
        {"UTF-8 with a stray byte", "No\xC3\xABl_2001\r\nc\xC5\x93ur \xE9t\xC3\xA9\r\n",
         {"No\xEBl_2001", "c\x9Cur \xE9t\xE9"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::write_bytes(root / "CORPUS" / "REPERTOIRE.txt", row.bytes);
        ScriptedListDialogs dialogs;
        const std::string chosen = (root / "CORPUS" / "REPERTOIRE.txt").string();
        dialogs.file_answers.push_back(chosen);
        // No drive is mapped here, so the path chosen is a path of the machine itself.
        const FileSystem files{DriveTable{}};
        const std::optional<ChosenList> list = CHARGER_LISTE(dialogs, files);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->chemin_fichier, chosen);
        EXPECT_EQ(list->dossier_liste, (root / "CORPUS").string());
        // The list's name comes without folder and extension, and the folder without a final
        // separator.
        EXPECT_EQ(list->nom_fichier, "REPERTOIRE");
        EXPECT_EQ(list->tab_liste, row.names);
        EXPECT_EQ(dialogs.dialog_titles, std::vector<std::string>{std::string("Localiser le répertoire"_w)});
        EXPECT_EQ(dialogs.dialog_filters, std::vector<std::string>{"Text files (*.TXT)|*.TXT"});
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST(ListChoice, AWindowsPathOnAMappedDriveGivesItsFolderWithoutTheLastSeparator) {
    const fs::path root = test::fresh_scratch("lists");
    // The case on disk differs from the path chosen below in both folder and file name. The list
    // must be found all the same, even where the file system tells cases apart.
    test::write_bytes(root / "Corpus" / "repertoire.TXT", "a\r\nb\r\n");
    DriveTable drives;
    drives.map('d', root);
    const FileSystem files(drives);
    ScriptedListDialogs dialogs;
    dialogs.file_answers.push_back("D:\\CORPUS\\REPERTOIRE.txt");
    const auto list = CHARGER_LISTE(dialogs, files);
    ASSERT_TRUE(list);
    // Folder and name keep the spelling of the path chosen, "CORPUS" and not the "Corpus" on disk,
    // and the drive letter is not replaced by the folder it is mapped to.
    EXPECT_EQ(list->dossier_liste, "D:\\CORPUS");
    EXPECT_EQ(list->nom_fichier, "REPERTOIRE");
    EXPECT_EQ(list->tab_liste, (std::vector<std::string>{"a", "b"}));
}

TEST(ListChoice, CancelStopsSilentlyAndAnInvalidListIsRefusedWithItsLineAndFile) {
    const fs::path root = test::fresh_scratch("lists");
    const FileSystem files{DriveTable{}};
    {
        ScriptedListDialogs dialogs;
        dialogs.file_answers.push_back(std::nullopt);
        EXPECT_FALSE(CHARGER_LISTE(dialogs, files));
        EXPECT_TRUE(dialogs.messages.empty());
    }
    struct Row {
        std::string_view name, bytes, message;
    };
    const Row rows[] = {
        // The line's text quoted, whatever it holds ("de 2261" is no "of 2261"), its fault and what to do.
        {"no name at all", "", "Liste invalide : ligne 1 (« ») : aucun nom de texte, à compléter"},
        {"empty lines only", "\r\n\r\n", "Liste invalide : ligne 1 (« ») : aucun nom de texte, à compléter"},
        {"empty line between names", "texte1\r\n\r\ntexte3\r\n", "Liste invalide : ligne 2 (« ») : ligne vide, à ôter"},
        {"a way out of the folder", "texte1\r\ntexte2\r\n../../secret\r\n",
         "Liste invalide : ligne 3 (« ../../secret ») : nom avec « / », à corriger"},
        {"a backslash", "sous\\texte\r\n", "Liste invalide : ligne 1 (« sous\\texte ») : nom avec « \\ », à corriger"},
        {"a drive", "c:texte\r\n", "Liste invalide : ligne 1 (« c:texte ») : nom avec « : », à corriger"},
        {"dot", ".\r\n", "Liste invalide : ligne 1 (« . ») : nom de dossier, à corriger"},
        {"dot dot", "a\r\n..\r\n", "Liste invalide : ligne 2 (« .. ») : nom de dossier, à corriger"},
        {"a tab", "a\r\nde\t2261\r\n", "Liste invalide : ligne 2 (« de\t2261 ») : nom avec une tabulation, à corriger"},
        {"another control character", "a\x0C" "b\r\n", "Liste invalide : ligne 1 (« a\x0C" "b ») : nom avec le caractère de contrôle n° 12, à corriger"},
        {"first bad line only", "/\r\n..\r\n", "Liste invalide : ligne 1 (« / ») : nom avec « / », à corriger"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::write_bytes(root / "LISTE.txt", row.bytes);
        ScriptedListDialogs dialogs;
        dialogs.file_answers.push_back((root / "LISTE.txt").string());
        // A refusal gives no list at all, not the names before the bad line. The message is then
        // compared whole, after conversion from the UTF-8 of the table, with the path in
        // normalised form.
        EXPECT_FALSE(CHARGER_LISTE(dialogs, files));
        // The box names the list refused, so that the user knows which file to mend.
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{from_utf8(row.message) + " dans " +
                                                             (root / "LISTE.txt").lexically_normal().string()});
    }
    // Names that are plain file names, however odd.
    for (std::string_view name : std::initializer_list<std::string_view>{"...", "a.b", "texte 1", "œuvre"_w, "-x", "~"})
        EXPECT_TRUE(is_plain_file_name(name)) << name;
}

TEST(ListChoice, NamesFromACorpusMadeOneComponent) {
    // One underscore per character replaced, so ":\" gives two. The blank and the accented bytes
    // in the next name stay as they are.
    EXPECT_EQ(as_file_name("Ouest/Est:\\x\ty_2012.txt"), "Ouest_Est__x_y_2012.txt");
    EXPECT_EQ(as_file_name("Le_Monde \xE9t\xE9"), "Le_Monde \xE9t\xE9");
}

TEST(FolderListing, ListsTheFolderThenEachLevelGroupedByParent) {
    const fs::path root = test::fresh_scratch("lists");
    // A holds B and C, B holds D; C holds b2, B1 and a (sorted by character codes: B1, a, b2).
    for (const char* folder : {"A/B/D", "A/C/b2", "A/C/B1", "A/C/a", "A/C/b2/E"}) fs::create_directories(root / folder);
    // A plain file among the folders, which must not turn up in the listing.
    test::write_bytes(root / "A" / "fichier.txt", "x");
    // The link must not be listed either. Were it followed, D would appear a second time below C.
    fs::create_directory_symlink(root / "A" / "B", root / "A" / "C" / "lien");  // not followed
    const FileSystem files{DriveTable{}};
    const std::string a = (root / "A").string();
    // Level by level: B and C come before D, and D, the child of B, before the children of C.
    // Below a path given without a final separator, children are joined with "\" even if the path
    // itself uses "/".
    EXPECT_EQ(LISTER_ARBORESCENCE(files, a),
              (std::vector<std::string>{a, a + "\\B", a + "\\C", a + "\\B\\D", a + "\\C\\B1", a + "\\C\\a",
                                        a + "\\C\\b2", a + "\\C\\b2\\E"}));
    // Given with its final separator, a folder is written back as given and its children take none more.
    EXPECT_EQ(LISTER_ARBORESCENCE(files, a + "/B/"), (std::vector<std::string>{a + "/B/", a + "/B/D"}));
    // A folder without sub-folders gives itself alone. The path is in the form the listing
    // returns, so its results can be passed back in.
    EXPECT_EQ(LISTER_ARBORESCENCE(files, a + "\\B\\D"), std::vector<std::string>{a + "\\B\\D"});
}

TEST(ListChoice, ASubFolderListTakesOneSlashBetweenTwoPlainNames) {
    struct Row {
        std::string_view name;
        bool plain;
        std::string_view sub_folder_fault;  // empty: taken in a list of sub-folder names
    };
    // A sub-folder list lifts a single rule, the ban on "/", and only for one slash with a name on
    // both sides. The other rules then hold for either part, so ".." is refused before the slash
    // as well as after it.
    const Row rows[] = {
        {"texte", true, ""},
        {"corpus/texte", false, ""},
        {"a/b/c", false, "nom avec plus d'un « / », à corriger"},
        {"/texte", false, "nom sans dossier ou sans partie autour de « / », à corriger"},
        {"corpus/", false, "nom sans dossier ou sans partie autour de « / », à corriger"},
        {"../texte", false, "nom de dossier, à corriger"},
        {"corpus/..", false, "nom de dossier, à corriger"},
        {"a\\b", false, "nom avec « \\ », à corriger"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> names{std::string(row.name)};
        // The check returns the refusal message, or nothing when the names are accepted, hence the
        // negation.
        EXPECT_EQ(!check_list_names(names), row.plain);
        // Filled anew so that the second check starts from the same name, whatever the first did
        // to the vector.
        names = {std::string(row.name)};
        const std::optional<std::string> refusal = check_list_names(names, ListNames::with_sub_folder);
        EXPECT_EQ(refusal.value_or(""),
                  row.sub_folder_fault.empty() ? std::string() : std::string("Liste invalide : ligne 1 (« "_w) + std::string(row.name) +
                                                                        std::string(" ») : "_w) + from_utf8(row.sub_folder_fault));
    }
}
