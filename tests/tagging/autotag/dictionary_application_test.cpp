/*
 * Checks the dictionary table and the tagging done with it. The first tests fill a DictionaryTable
 * in memory, give it to a DictionaryApplication and compare the rewritten text and three counters;
 * the next ones query the table directly for slots, first matches and malformed lines. The last
 * group loads bucket files from a scratch folder on one thread and on several, which must give the
 * same table or the same failure. A look-up goes to the bucket computed from the form, so an entry
 * meant to be found has to be filed under that key.
 */
#include "tagging/autotag/dictionary_application.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"

using namespace vd;

namespace {

// A dictionary of the given lines, each filed in the bucket of its own form.
void fill(DictionaryTable& table, std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) {
        // Without a comma, find gives npos and substr takes the whole line as the form.
        const std::string_view form = line.substr(0, line.find(','));
        table.add_bucket_text(CLE_ALPHA_LONGUEUR(form), std::string(line), "test.txt");
    }
}

// The views and the initializer_list own nothing. The brace-initialised array in the test keeps
// the dictionary lists alive as long as itself; a Row copied out and kept longer would refer to
// dead storage.
struct Row {
    std::string_view name;
    std::initializer_list<std::string_view> dictionary;
    std::string_view line;
    std::string_view expected;
    // A word settled from several analyses still counts in pluriels: rose with .N/0.SF:s becomes
    // rose_SF and gives 0, 1, 0. The two proper-noun analyses of marseille, .N/0.N, count as
    // univoque instead. Numbers such as 12,5 and words already carrying l= raise none of the
    // three.
    std::int64_t univoques, pluriels, non_identifiees;
};

}  // namespace

TEST(DictionaryApplication, EndingsByEntryAndContext) {
    // An analysis reads as cut count, suffix, dot, category and, after a colon, inflection. For
    // chevaux,3al.SM:p three letters come off, leaving chev, then al is added, which gives
    // l=cheval_SM x=p; etc,.R has no count and keeps the whole form. Sentence starts are judged
    // differently by word: Paris opening a line is taken as the proper noun and keeps both
    // analyses only after a stop sign, whereas a capital A becomes à in both places, unless ¤t
    // follows.
    const Row rows[] = {
        {"one reading, capital in the text", {"pomme,0.SF:s"}, "<M f=Pomme >", "<M f=Pomme l=pomme_SF x=s >", 1, 0, 0},
        {"cut count and inflection", {"pommes,1.SF:p"}, "<M f=pommes >", "<M f=pommes l=pomme_SF x=p >", 1, 0, 0},
        {"empty code, no inflection", {"etc,.R"}, "<M f=etc >", "<M f=etc l=etc_R >", 1, 0, 0},
        {"initial E looked up with its accent", {"état,.SM:s"_w}, "<M f=Etat >", "<M f=Etat l=état_SM x=s >"_w, 1, 0, 0},
        {"cut and suffix", {"chevaux,3al.SM:p"}, "<M f=chevaux >", "<M f=chevaux l=cheval_SM x=p >", 1, 0, 0},
        {"grammatical readings only", {"du,0.P/0.D:ms"}, "<M f=du >", "<M f=du l=du_O >", 1, 0, 0},
        {"la keeps its own code", {"la,0.SM:s/0.D:fs/0.P:fs"}, "<M f=la >", "<M f=la l=la_O* >", 1, 0, 0},
        {"several analyses kept as written", {"porte,0.SF:s/1r.V:P3s"}, "<M f=porte >",
         "<M f=porte l=0.SF:s/1r.V:P3s >", 0, 1, 0},
        {"proper noun inside a sentence", {"paris,.N/0.SM:p"}, "<M f=Voir > <M f=Paris >",
         "<M f=Voir > <M f=Paris l=paris_N >", 0, 1, 1},
        {"proper noun after a full stop", {"paris,.N/0.SM:p"}, "<PC f=. l=PT > <M f=Paris >",
         "<PC f=. l=PT > <M f=Paris l=.N/0.SM:p >", 0, 1, 0},
        {"proper noun after a question mark", {"paris,.N/0.SM:p"}, "<PC f=? l=I > <M f=Paris >",
         "<PC f=? l=I > <M f=Paris l=.N/0.SM:p >", 0, 1, 0},
        {"proper noun after a stop sign in a later f=", {"paris,.N/0.SM:p"}, "<PC f=x f=! l=E > <M f=Paris >",
         "<PC f=x f=! l=E > <M f=Paris l=.N/0.SM:p >", 0, 1, 0},
        {"first token of a line", {"paris,.N/0.SM:p"}, "<M f=Paris > ici", "<M f=Paris l=paris_N > ici", 0, 1, 0},
        {"two analyses without a capital", {"rose,.N/0.SF:s"}, "<M f=rose >", "<M f=rose l=rose_SF x=s >", 0, 1, 0},
        {"lemma built from the form lower-cased", {"ipod,.N/0.SM:s"}, "<M f=iPod >", "<M f=iPod l=ipod_SM x=s >", 0, 1, 0},
        {"three analyses lose the bare proper noun", {"rose,.N/0.SM:s/0.J:ms"}, "<M f=rose >",
         "<M f=rose l=0.SM:s/0.J:ms >", 0, 1, 0},
        {"proper-noun analyses only give a one-reading code", {"marseille,.N/0.N"}, "<M f=marseille >",
         "<M f=marseille l=marseille_O >", 1, 0, 0},
        // Every analysis a proper noun, one of them carrying a verb mark: nothing is left to choose, so
        // the word keeps all its analyses for the review.
        {"every analysis a proper noun", {"lyon,.N/0.N:.V"}, "<M f=lyon >", "<M f=lyon l=.N/0.N:.V >", 0, 1, 0},
        {"every analysis a proper noun, three of them", {"lyon,.N/0.N:.V/.N"}, "<M f=lyon >",
         "<M f=lyon l=.N/0.N:.V/.N >", 0, 1, 0},
        {"decimal", {}, "<M f=12,5 >", "<M f=12,5 l=12,5_U >", 0, 0, 0},
        {"fraction", {}, "<M f=1/2 >", "<M f=1/2 l=1/2_U >", 0, 0, 0},
        {"percentage", {}, "<M f=+3% >", "<M f=+3% l=+3%_U >", 0, 0, 0},
        {"time", {}, "<M f=14:30 >", "<M f=14:30 l=14:30_U >", 0, 0, 0},
        {"ordinal stays untagged", {}, "<M f=3e >", "<M f=3e >", 0, 0, 1},
        {"roman numeral stays untagged", {}, "<M f=XIV >", "<M f=XIV >", 0, 0, 1},
        {"dictionary form with a capital never matches", {"Paris,0.N"}, "<M f=Paris >", "<M f=Paris >", 0, 0, 1},
        {"empty token removed with the text after it", {}, "<M f=x > <M >  <M f=y >", "<M f=x > <M f=y >", 0, 0, 2},
        {"other tags and tagged words unchanged", {"chat,0.SM:s"},
         "<PC f=, l=V > <MC f=a_priori l=a_priori_A > <M f=chat l=chat_SM x=s > <MN f=chat >",
         "<PC f=, l=V > <MC f=a_priori l=a_priori_A > <M f=chat l=chat_SM x=s > <MN f=chat >", 0, 0, 0},
        {"other attributes are not kept", {"etc,.R"}, "<M k=3 f=etc fz=1 >", "<M f=etc l=etc_R >", 1, 0, 0},
        {"first equal entry wins", {"vers,0.BX", "vers,0.SM:p"}, "<M f=vers >", "<M f=vers l=vers_BX >", 1, 0, 0},
        {"capital A opening a line is the preposition", {"a,1avoir.V:3a", "à,0.BX"_w}, "<M f=A > Paris",
         "<M f=A l=à_BX > Paris"_w, 1, 0, 0},
        {"capital A after an ellipsis", {"a,1avoir.V:3a", "à,0.BX"_w}, "<PC f=... l=S > <M f=A >",
         "<PC f=... l=S > <M f=A l=à_BX >"_w, 1, 0, 0},
        {"capital A after a full stop, a clitic after it", {"a,1avoir.V:3a", "à,0.BX"_w, "formes,1.SF:p"},
         "<M f=formes >formes<PC f=. l=PT >. <M f=A >A<M f=-t >-t",
         "<M f=formes l=forme_SF x=p >formes<PC f=. l=PT >. <M f=A l=à_BX >A<M f=-t >-t"_w, 2, 0, 1},
        {"capital A after a comma is looked up as written", {"a,1avoir.V:3a", "à,0.BX"_w}, "<PC f=, l=V > <M f=A >",
         "<PC f=, l=V > <M f=A l=avoir_V x=3a >", 1, 0, 0},
        {"capital A before the named token", {"a,1avoir.V:3a", "à,0.BX"_w}, "<M f=A ><M f=¤t >"_w,
         "<M f=A l=avoir_V x=3a ><M f=¤t >"_w, 1, 0, 1},
        {"small a at a sentence start", {"a,1avoir.V:3a", "à,0.BX"_w}, "<M f=a >", "<M f=a l=avoir_V x=3a >", 1, 0, 0},
        {"header line kept", {"chat,0.SM:s"}, "<VRDN_ATTR TITRE=chat >", "<VRDN_ATTR TITRE=chat >", 0, 0, 0},
        {"gaps kept around rewritten tags", {"chat,0.SM:s"}, "le <M f=chat >chat <br> fin",
         "le <M f=chat l=chat_SM x=s >chat <br> fin", 1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Table and application are new for each row because the first equal entry wins: in a
        // shared table, the second rose row would find the analyses of the first.
        DictionaryTable table;
        fill(table, r.dictionary);
        DictionaryApplication application(table);
        std::string out;
        application.rewrite_line(r.line, out);
        EXPECT_EQ(out, r.expected);
        EXPECT_EQ(application.counts().nb_etiquetages_univoques, r.univoques);
        EXPECT_EQ(application.counts().nb_etiquetages_pluriels, r.pluriels);
        EXPECT_EQ(application.counts().nb_formes_non_identifiees, r.non_identifiees);
    }
}

TEST(DictionaryApplication, TextLosesEmptyLinesAndEndsEveryLine) {
    DictionaryTable table;
    fill(table, {"chat,0.SM:s"});
    DictionaryApplication application(table);
    std::string out;
    // The input mixes CRLF, a bare LF, blank lines and a last line with no ending; the three lines
    // that remain must all end in CRLF.
    application.rewrite_text("<M f=chat >\r\n\r\n<M f=chien >\n\r\n<PC f=. l=PT >", out);
    EXPECT_EQ(out, "<M f=chat l=chat_SM x=s >\r\n<M f=chien >\r\n<PC f=. l=PT >\r\n");
    // A second application finds nothing left to tag and changes nothing.
    std::string again;
    // The first pass counted chat as univoque, which would hide the 0 expected below. chien is
    // counted again, since a word that was not found gets no l= and looks untouched on each pass.
    application.reset_counts();
    application.rewrite_text(out, again);
    EXPECT_EQ(again, out);
    EXPECT_EQ(application.counts().nb_etiquetages_univoques, 0);
    EXPECT_EQ(application.counts().nb_formes_non_identifiees, 1);
}

TEST(DictionaryTable, EmptyLinesTakeASlotAndMatchNothing) {
    DictionaryTable table;
    table.add_bucket_text({4, 3}, "chat,0.SM:s\r\n\r\nchat,0.SF:s\r\n", "4c.txt");
    // The slots are chat, the blank line and the second chat; the final CRLF ends a line and opens
    // no fourth.
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.count({4, 3}), 3u);
    ASSERT_NE(table.find("chat"), nullptr);
    EXPECT_EQ(table.find("chat")->category, "SM");
    EXPECT_EQ(table.find(""), nullptr);
    // A line filed in another form's bucket is never found.
    table.add_bucket_text({4, 1}, "chien,0.SM:s", "4a.txt");
    // chien has five letters and begins with c, so its look-up goes to {5, 3}. Adding it under {4,
    // 1} raises no failure; the entry is simply out of reach.
    EXPECT_EQ(table.find("chien"), nullptr);
}

// Forms up to 7 bytes are compared in the index itself, longer ones in their file: around that length,
// the first entry of a form is found, and a form that only shares its beginning is not.
TEST(DictionaryTable, LongAndShortFormsFindTheirFirstEntry) {
    // Lengths of 1, 6, 7, 8 and 10 bytes exercise both ways of comparing, and chante, chanter,
    // chantera and chanterait each begin with the one before.
    const std::string_view forms[] = {"a", "chantera", "chanter", "chante", "chanterait", "chantais", "parlera"};
    DictionaryTable table;
    for (const std::string_view form : forms) {
        const std::string text = std::string(form) + ",0.SM:s\r\n" + std::string(form) + ",0.SF:s\r\n";
        table.add_bucket_text(CLE_ALPHA_LONGUEUR(form), text, "seau.txt");
    }
    for (const std::string_view form : forms) {
        SCOPED_TRACE(form);
        const DictionaryEntry* entry = table.find(form);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->category, "SM");
        EXPECT_EQ(entry->lemma_field, form);
        EXPECT_EQ(table.find(std::string(form) + "x"), nullptr);
        const std::string_view shorter = form.substr(0, form.size() - 1);
        // Among the shortened forms only chanter (from chantera) and chante (from chanter) are
        // listed. The form a shortens to the empty form, which must find nothing.
        const bool listed = std::find(std::begin(forms), std::end(forms), shorter) != std::end(forms);
        EXPECT_EQ(table.find(shorter) != nullptr, listed);
    }
    EXPECT_EQ(table.size(), 14u);
}

TEST(DictionaryTable, MalformedLinesNameTheFileAndTheLine) {
    struct Bad {
        std::string_view name;
        std::string_view text;
        long line;
        std::string_view message;  // the same for every reader of the dictionary
    };
    // Blank lines count in the line number: the CRLF opening the third row makes its faulty line
    // number 2. The NUL row states its length, 24, because a view built from the literal alone
    // would end at the NUL and lose the rest of the line.
    const Bad rows[] = {
        {"no comma", "chat,0.SM:s\r\nchien\r\n", 2, "ligne de dictionnaire sans virgule"},
        {"single analysis without a dot", "chat,0SM", 1, "analyse sans point"},
        {"one of several analyses without a dot", "\r\nchat,0.SM:s/0V", 2, "analyse sans point"},
        {"empty analysis among several", "chat,0.SM:s/", 1, "analyse sans point"},
        {"cut count longer than the form", "chat,5.SM:s", 1, "coupe plus longue que la forme"},
        {"NUL inside the form", std::string_view("chat,.SM:s\r\nzorg\0lub,.SM", 24), 2,
         "caractère de contrôle dans la forme"_w},
        {"TAB inside the form", "chat\tnoir,.SM:s", 1, "caractère de contrôle dans la forme"_w},
    };
    for (const Bad& r : rows) {
        SCOPED_TRACE(r.name);
        DictionaryTable table;
        try {
            // The path serves as the label that the failure must hand back; the test creates no
            // such file.
            table.add_bucket_text({4, 3}, std::string(r.text), "c:/dico/sorven/4c.txt");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.file(), "c:/dico/sorven/4c.txt");
            EXPECT_EQ(failure.line(), r.line);
            EXPECT_EQ(failure.what_failed(), r.message);
        }
    }
}

namespace {

namespace fs = std::filesystem;

// A resource folder of 300 bucket files, all empty unless a test writes into one.
class DictionaryTableLoad : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's own name is in the path, so tests of this fixture do not share a folder, and
        // clearing it removes what an earlier run left.
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string("DictionaryTableLoad.") + info->name());
        fs::remove_all(root_);
        folder_ = root_ / "KELMORAN" / "kelmo_res" / "dico" / "sorven";
        vd::testing::write_empty_bucket_files(folder_, 1, 15);
        // Drive e is mapped to the scratch root, so a load from "e" reads the folder built above.
        drives_.map('e', root_);
    }
    void write(const std::string& name, std::string_view bytes) {
        // Binary mode keeps line endings as given. The stream is a temporary that closes at the
        // end of the statement, so the bytes are written out before a load starts.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    fs::path root_, folder_;
    DriveTable drives_;
};

// The files are read on several threads, and the table is the one a single thread builds: every line
// takes the next entry of its file's bucket, and a look-up finds the first equal entry.
TEST_F(DictionaryTableLoad, OnSeveralThreadsGivesTheTableOfOne) {
    // Each file named after the bucket of its forms.
    const auto file_of = [](std::string_view form) {
        const BucketKey key = CLE_ALPHA_LONGUEUR(form);
        return FICHIER_SEAU(key.classe_longueur, key.classe_lettre);
    };
    write(file_of("chat"), "chat,0.SM:s\r\n\r\nchat,0.SF:s\r\nchez,0.P\r\n");
    write(file_of("ferme"), "ferme,0.SF:s/1r.V:3s/0.J:fs\r\nfemme,0.SF:s");
    write(file_of("empereurs"), "empereurs,1.SM:p\r\n");
    write(file_of("le"), "le,0.DMS\r\nla,0.DFS/0.P:fs\r\n");
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        DictionaryTable table;
        table.load(FileSystem(drives_), "e", threads);
        // Four lines from the file of chat, blank one included, two from that of ferme, one from
        // that of empereurs and two from that of le. The untouched files are empty and add
        // nothing.
        EXPECT_EQ(table.size(), 9u);
        EXPECT_EQ(table.count(CLE_ALPHA_LONGUEUR("chat")), 4u);
        ASSERT_NE(table.find("chat"), nullptr);
        EXPECT_EQ(table.find("chat")->category, "SM");
        ASSERT_NE(table.find("empereurs"), nullptr);
        EXPECT_EQ(table.find("empereurs")->lemma_field, "empereur");
        ASSERT_NE(table.find("ferme"), nullptr);
        // lemma_field has three shapes here: the finished lemma (empereurs less one letter), the
        // analyses as written when several stay open, and la_O when the readings are all
        // grammatical.
        EXPECT_EQ(table.find("ferme")->lemma_field, "0.SF:s/1r.V:3s/0.J:fs");
        ASSERT_NE(table.find("femme"), nullptr);
        ASSERT_NE(table.find("la"), nullptr);
        EXPECT_EQ(table.find("la")->lemma_field, "la_O");
        EXPECT_EQ(table.find("chien"), nullptr);
    }
}

// What stops a load is what a reading in file order meets first: a missing file before any malformed
// line, then the first malformed line by file.
TEST_F(DictionaryTableLoad, TheFirstFaultInFileOrderStopsIt) {
    // 3b.txt comes before 12t.txt in file order, although a sort by name would reverse them. With
    // eight threads the later file may be read sooner, yet the earlier one has to be reported.
    write("3b.txt", "bof\r\n");
    write("12t.txt", "ordinairement\r\n");
    fs::remove(folder_ / "14a.txt");
    for (const unsigned threads : {1u, 8u}) {
        SCOPED_TRACE(threads);
        DictionaryTable table;
        try {
            table.load(FileSystem(drives_), "e", threads);
            ADD_FAILURE() << "loaded without 14a.txt";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), "fichier absent");
            EXPECT_NE(f.file().find("14a.txt"), std::string::npos);
        }
    }
    // Puts the missing file back, empty, so that only the malformed lines are left to stop the
    // load.
    write("14a.txt", "");
    for (const unsigned threads : {1u, 8u}) {
        SCOPED_TRACE(threads);
        DictionaryTable table;
        try {
            table.load(FileSystem(drives_), "e", threads);
            ADD_FAILURE() << "loaded a line without a comma";
        } catch (const Failure& f) {
            EXPECT_NE(f.file().find("3b.txt"), std::string::npos);
            EXPECT_EQ(f.line(), 1);
        }
        EXPECT_EQ(table.size(), 0u);
    }
}

}  // namespace
