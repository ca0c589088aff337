// The distance commands driven through the statistics window: the shared dialogue (pair and corpus
// modes, the wrong answers that end the application, the missing and empty inputs), and the corpus
// files against the plain loops on generated texts.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "distance_reference.h"
#include "platform/numbers.h"
#include "shell/form3.h"
#include "support/headless_app.h"
#include "toolkit/shown_path.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Runs each distance command against an application started on a test drive. The tests queue the
// answers and file choices first, run a handler, then read the recorded dialogue and the files
// left on the drive.
class DistanceCommandsTest : public vd::testing::HeadlessApp {
protected:
    // The order matters: the base set-up comes first, then both drives, and start() last so that
    // the application begins with the drives in place.
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        start();
    }
    Form3& form3() { return app_->form3(); }
    // Takes a pointer to a handler so that tables of rows can name the command to run. The Outcome
    // tells a command that came back to the window (completed) from one that ended the application
    // (stopped).
    Outcome run(void (DistanceCommands::*handler)()) {
        return app_->run([&] { (form3().distances.*handler)(); });
    }
    // Paths are relative to drive_d, the folder behind the drive the dialogs call d:, so
    // put("p/A.txt") writes the file later chosen as d:/p/A.txt.
    void put(const std::string& relative, std::string_view bytes) { write(fs::path("drive_d") / relative, bytes); }
    std::string on_d(const std::string& relative) const { return disk(fs::path("drive_d") / relative); }
    bool exists_on_d(const std::string& relative) const { return fs::exists(root_ / "drive_d" / relative); }
    // A list c/REPERTOIRE.txt of `entries`.
    void list(const std::vector<std::string>& entries) {
        std::string text;
        for (const auto& e : entries) text += e + "\r\n";
        put("c/REPERTOIRE.txt", text);
    }
};

// A tagged text of `n` word tags drawn from a few forms (seeded), ten a line.
std::string generated_text(unsigned seed, std::size_t n) {
    // Holds a case pair (le, Le), an accented form in a single byte, a one-letter form, a very
    // long one and one with underscores, so that the comparison with the reference covers more
    // than plain words.
    static const std::vector<std::string> forms = {"le", "Le", "de", "\xE9t\xE9", "chat", "anticonstitutionnellement",
                                                   "x", "zoo", "pomme_de_terre", "un", "une", "des", "il", "elle"};
    std::mt19937 random(seed);
    // Low ranks are the likeliest, so the first forms dominate as in a real text. The draw has no
    // upper bound, hence the clamp below: a rank of 20 becomes 13, the last of the 14 forms.
    std::geometric_distribution<std::size_t> rank(0.15);
    std::string text = "<VRDN_ATTR NOM=t >\r\n";
    for (std::size_t i = 0; i < n; ++i) {
        text += "<M f=" + forms[std::min(rank(random), forms.size() - 1)] + " > ";
        // The PC tag comes on top of the n word tags. The corpus test expects the word count of a
        // text to be exactly n, so these tags must not be counted as words.
        if (i % 10 == 9) text += "<PC f=, l=V >\r\n";
    }
    return text;
}

// Draws labels from 61 numbers with a capital M on every third line, so a long lexicon repeats
// labels and has some that differ only by case. Frequencies start at 1. The exact draws don't
// matter, since the expected distances are computed from the same files.
std::string generated_lexicon(unsigned seed, std::size_t n) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> item(0, 60);
    std::geometric_distribution<int> frequency(0.1);
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += (i % 3 ? "m" : "M") + std::to_string(item(random)) + "\t" + std::to_string(1 + frequency(random)) + "\r\n";
    return text;
}

}  // namespace

TEST_F(DistanceCommandsTest, PairModeShowsTheDistance) {
    // The Labbé entry is hidden in the menu, yet its handler still has to work: the rows below
    // call it directly.
    EXPECT_FALSE(form3().window.menu_entry(*form3().window.find_menu("smn_lab")).visible);
    // A and B share b and c. The expected 0,833 is 1/3 + 2/4, the part of A missing from B plus
    // the part of B missing from A, and not the 1 - 2/5 = 0,6 of the usual Jaccard distance.
    put("p/A.txt", "a\t1\r\nb\t1\r\nc\t1\r\n");
    put("p/B.txt", "b\t1\r\nc\t1\r\nd\t1\r\ne\t1\r\n");
    // S totals 100 and L 400. A quarter of L gives x 3.25, w 0.5 and z 96.25 against 3, 0 and 97
    // in S, hence a distance close to 0.
    put("p/S.txt", "x\t3\r\nz\t97\r\n");
    put("p/L.txt", "x\t13\r\nw\t2\r\nz\t385\r\n");
    put("p/T1.txt", generated_text(1, 1600));
    put("p/T2.txt", generated_text(1, 1600));
    struct Row {
        void (DistanceCommands::*handler)();
        std::string first, second, message;
    };
    // The kzn row reads T1 and T2 back while the table is being built, so both files must be
    // written before this point.
    const Row rows[] = {{&DistanceCommands::smn_disja_Click, "A", "B", "Distance Jaccard = 0,833"},
                        {&DistanceCommands::smn_lab_Click, "S", "L", "Distance Labb\xE9 = 0,004"},
                        {&DistanceCommands::smn_dkzn_Click, "T1", "T2",
                         "Distance kzn = " + format_double(reference::kzn(on_d("p/T1.txt"), on_d("p/T2.txt")).distance)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        // Records pile up from one row to the next. Each run must add exactly five: the mode
        // question, the two file choices, the distance and the end box.
        const std::size_t before = dialogs_.records().size();
        dialogs_.answer("S");
        dialogs_.choose_file("d:/p/" + r.first + ".txt");
        dialogs_.choose_file("d:/p/" + r.second + ".txt");
        EXPECT_EQ(run(r.handler), Outcome::completed);
        const auto& records = dialogs_.records();
        ASSERT_EQ(records.size(), before + 5);
        EXPECT_EQ(records[before].text, "Calcul simple -S- (une paire) ou multiple -M- (un corpus) ?");
        EXPECT_EQ(records[before].title, "TYPE DE CALCUL");
        EXPECT_EQ(records[before].default_answer, "M");
        EXPECT_EQ(records[before + 1].text, "lexique 1");
        EXPECT_EQ(records[before + 2].text, "lexique 2");
        EXPECT_EQ(records[before + 3].text, r.message);
        // Only kzn gives its duration in the end box.
        EXPECT_EQ(records[before + 4].text, r.handler == &DistanceCommands::smn_dkzn_Click ? "Termin\xE9 en 1 secondes"
                                                                                          : "Termin\xE9");
    }
    // The same text twice: its windows as text 1 start 250 tokens later, so the distance is not 0.
    EXPECT_NE(rows[2].message, "Distance kzn = 0");
}

TEST_F(DistanceCommandsTest, CorpusModeFilesMatchThePlainLoops) {
    const std::vector<std::string> entries = {"e1", "e2", "e3", "e4"};
    list(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The lexicons grow with the entry, here 20, 50, 80 and 110 lines, so the two sides of a
        // pair differ in size and swapped columns would show.
        put("c/LEXIQUES_MULTIPLES/" + entries[i] + "_FORMIN.txt", generated_lexicon(static_cast<unsigned>(i), 20 + 30 * i));
        put("c/LEXIQUES_MULTIPLES/" + entries[i] + "_LEMMES.txt", generated_lexicon(static_cast<unsigned>(i + 9), 15 + 7 * i));
        // Texts of 300, 1000, 1700 and 2400 words: all above the 250 that kzn needs to give a
        // distance.
        put("c/SORVEN_TT/" + entries[i] + ".txt", generated_text(static_cast<unsigned>(i), 300 + 700 * i));
    }
    const auto lexicon = [&](std::size_t i, const char* suffix) {
        return on_d("c/LEXIQUES_MULTIPLES/" + entries[i] + "_" + suffix + ".txt");
    };
    // The expected files are built in the order the commands must write them: each pair once, the
    // earlier entry of the list first, with no entry paired with itself.
    std::string jaccard, labbe, kzn;
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const std::string pair = entries[i] + "\t" + entries[j] + "\t";
            const reference::Lexicon fi = reference::load(lexicon(i, "FORMIN")), fj = reference::load(lexicon(j, "FORMIN"));
            jaccard += pair + format_double(reference::jaccard(lexicon(i, "FORMIN"), lexicon(j, "FORMIN"))) + "\t" +
                       format_whole(fi.v) + "\t" + format_whole(fj.v) + "\r\n";
            const reference::Lexicon li = reference::load(lexicon(i, "LEMMES")), lj = reference::load(lexicon(j, "LEMMES"));
            labbe += pair + format_double(reference::labbe(lexicon(i, "LEMMES"), lexicon(j, "LEMMES"))) + "\t" +
                     format_whole(li.n) + "\t" + format_whole(lj.n) + "\r\n";
            const std::string ti = on_d("c/SORVEN_TT/" + entries[i] + ".txt");
            const std::string tj = on_d("c/SORVEN_TT/" + entries[j] + ".txt");
            const reference::Kzn k = reference::kzn(ti, tj);
            // The word counts come from the sizes asked of the generator and not from the
            // reference, which checks the command's own count independently.
            kzn += pair + format_double(k.distance) + "\t" + format_whole(300 + 700 * static_cast<long long>(i)) + "\t" +
                   format_whole(300 + 700 * static_cast<long long>(j)) + "\t" + format_whole(k.vm1) + "\t" +
                   format_whole(k.vm2) + "\r\n";
        }

    struct Row {
        void (DistanceCommands::*handler)();
        std::string data, file, expected, end;
    };
    const Row rows[] = {{&DistanceCommands::smn_disja_Click, "F", "JACCARD_240102_0304.txt", jaccard, "Termin\xE9"},
                        {&DistanceCommands::smn_lab_Click, "L", "LABBE_240102_0304.txt", labbe, "Termin\xE9"},
                        // kzn asks the question and works on forms whatever the answer.
                        {&DistanceCommands::smn_dkzn_Click, "C", "distance240102_0304.txt", kzn, "Termin\xE9 en 1 secondes"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        dialogs_.answer("M");
        dialogs_.answer(r.data);
        dialogs_.choose_file("d:/c/REPERTOIRE.txt");
        EXPECT_EQ(run(r.handler), Outcome::completed);
        // The last three records are the question on the kind of data, the file choice and the end
        // box, so this also fixes that the question comes before the list is chosen.
        EXPECT_EQ(dialogs_.records().at(dialogs_.records().size() - 3).text,
                  "Vocabulaire des formes -F-, des lemmes -L-, des cat\xE9gories -C- ?");
        // The box names the file the distances went to.
        EXPECT_EQ(dialogs_.messages().back(), r.end + "\r\n" + written_file(form3().services.files, "d:/c/" + r.file));
        EXPECT_EQ(on_d("c/" + r.file), r.expected);
    }
    // Four entries make 4 x 3 / 2 = 6 pairs. This guards the expected text itself: had the loops
    // produced nothing, an empty result file would have matched it.
    EXPECT_EQ(std::count(jaccard.begin(), jaccard.end(), '\n'), 6);

    // One entry: an empty file.
    list({"e2"});
    dialogs_.answer("M");
    dialogs_.answer("F");
    dialogs_.choose_file("d:/c/REPERTOIRE.txt");
    // The minute is part of the file name. Moving the clock from 0304 to 0305 gives this run a
    // name of its own, apart from the file the loop above left.
    clock_.advance(std::chrono::minutes(1));
    EXPECT_EQ(run(&DistanceCommands::smn_disja_Click), Outcome::completed);
    EXPECT_EQ(on_d("c/JACCARD_240102_0305.txt"), "");
}

// The rows go from a refused mode to missing inputs, and all must end in Outcome::stopped. "SM"
// shows that one letter exactly is wanted, " m" and "l" that blanks and case are forgiven.
TEST_F(DistanceCommandsTest, WrongModeOrMissingInputStopsTheCommand) {
    list({"e1", "e2"});
    put("c/LEXIQUES_MULTIPLES/e1_FORMIN.txt", "a\t1\r\n");
    put("c/LEXIQUES_MULTIPLES/e2_FORMIN.txt", "a\t1\r\n");
    struct Row {
        std::vector<std::string> answers;
        void (DistanceCommands::*handler)();
        std::string message;
        std::string missing;  // the file the box names, "Lexique absent" or "Texte absent"
    };
    const std::string lexicons = "Vous n'avez pas \xE9tabli l'ensemble des lexiques. V\xE9rifiez.\r\nLexique absent : ";
    const Row rows[] = {
        {{"x"}, &DistanceCommands::smn_disja_Click, "Choix erron\xE9 : M ou S seulement. V\xE9rifiez.", ""},
        {{"SM"}, &DistanceCommands::smn_dkzn_Click, "Choix erron\xE9 : M ou S seulement. V\xE9rifiez.", ""},
        // Categories have no lexicon: their files are missing.
        {{"M", "C"}, &DistanceCommands::smn_disja_Click, lexicons, "d:/c/LEXIQUES_MULTIPLES/e1_.txt"},
        {{" m", "l"}, &DistanceCommands::smn_lab_Click, lexicons, "d:/c/LEXIQUES_MULTIPLES/e1_LEMMES.txt"},
        // The default "M"; a kind of data other than F, L or C is asked again.
        {{"", "x", "F"}, &DistanceCommands::smn_dkzn_Click,
         "Vous n'avez pas \xE9tabli l'ensemble des donn\xE9" "es. V\xE9rifiez.\r\nTexte absent : ", "d:/c/SORVEN_TT/e1.txt"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        // The previous row ended the application, so each row needs a new start.
        start();
        for (const auto& a : r.answers) dialogs_.answer(a);
        // A row with a single answer fails at the mode question, before any file is asked for. A
        // file queued for it would stay pending and fail the check below.
        if (r.answers.size() > 1) dialogs_.choose_file("d:/c/REPERTOIRE.txt");
        EXPECT_EQ(run(r.handler), Outcome::stopped);
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
        EXPECT_EQ(dialogs_.pending_files(), 0u);
        const std::string said = dialogs_.messages().back();
        if (r.missing.empty()) {
            EXPECT_EQ(said, r.message);
        } else {
            // Only the beginning is compared, because the box may go on after the path. The path
            // is that of e1, the first entry of the list.
            const std::string named = r.message + shown_path(form3().services.files, r.missing);
            EXPECT_EQ(said.substr(0, named.size()), named);
        }
        // The lexicons come from an entry the menu does not offer: the box says what the folder must hold.
        if (r.message == lexicons) {
            EXPECT_NE(said.find("dans le dossier LEXIQUES_MULTIPLES du corpus, un lexique par entr\xE9" "e de la liste"),
                      std::string::npos);
            EXPECT_NE(said.find("Aucune entr\xE9" "e offerte du menu ne les \xE9tablit"), std::string::npos);
        }
        // Three answers mean that one kind of data was refused, so the message before the last
        // must be the one that asks again.
        if (r.answers.size() > 2) {
            EXPECT_EQ(dialogs_.messages().end()[-2], "R\xE9ponse non pr\xE9vue : r\xE9pondez par F, L ou C.");
        }
    }
    EXPECT_FALSE(exists_on_d("c/JACCARD_240102_0304.txt"));
    EXPECT_FALSE(exists_on_d("c/distance240102_0304.txt"));
    EXPECT_FALSE(exists_on_d("c/LABBE_240102_0304.txt"));
}

// Here the inputs exist but allow no distance. Unlike a missing file, this leaves the application
// running: the outcome is completed.
TEST_F(DistanceCommandsTest, EntriesWithoutADistanceAreNamedAndNothingIsWritten) {
    list({"e1", "e2", "e3"});
    put("c/LEXIQUES_MULTIPLES/e1_FORMIN.txt", "a\t1\r\n");
    put("c/LEXIQUES_MULTIPLES/e2_FORMIN.txt", "a\t1\r\n");
    // A blank line makes a file that is present but holds no entry, which must be reported as
    // empty and not as missing.
    put("c/LEXIQUES_MULTIPLES/e3_FORMIN.txt", "\r\n");
    put("c/SORVEN_TT/e1.txt", generated_text(1, 400));
    // Exactly 250 words, the largest size still refused; the other two texts have 400.
    put("c/SORVEN_TT/e2.txt", generated_text(2, 250));
    put("c/SORVEN_TT/e3.txt", generated_text(3, 400));
    struct Row {
        void (DistanceCommands::*handler)();
        std::string message;
    };
    const Row rows[] = {
        {&DistanceCommands::smn_disja_Click, "Le lexique e3 est vide : la distance ne peut \xEAtre calcul\xE9" "e."},
        {&DistanceCommands::smn_dkzn_Click,
         "Le texte e2 compte 250 mots ou moins : la distance kzn ne peut \xEAtre calcul\xE9" "e."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        dialogs_.answer("M");
        dialogs_.answer("F");
        dialogs_.choose_file("d:/c/REPERTOIRE.txt");
        EXPECT_EQ(run(r.handler), Outcome::completed);
        EXPECT_EQ(dialogs_.messages().back(), r.message);
    }
    // The pair e1 and e2 has usable lexicons, and e1 and e3 usable texts, yet one bad entry must
    // leave no partial file behind.
    EXPECT_FALSE(exists_on_d("c/JACCARD_240102_0304.txt"));
    EXPECT_FALSE(exists_on_d("c/distance240102_0304.txt"));
    // A cancelled mode question stops at once.
    dialogs_.answer_cancel();
    // A cancel counts as a normal end, unlike a wrong letter, which stops the application.
    EXPECT_EQ(run(&DistanceCommands::smn_disja_Click), Outcome::completed);
    EXPECT_EQ(dialogs_.pending_files(), 0u);
}
