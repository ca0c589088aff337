// The angulation and colour commands driven through the statistics window: the files they write
// beside their input, their questions, and the refusals that write nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/form3.h"
#include "support/headless_app.h"
#include "toolkit/shown_path.h"
#include "toolkit/typed_key.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

class AngulationCommandsTest : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        start();
    }
    Form3& form3() { return app_->form3(); }
    Outcome run(void (AngulationCommands::*handler)()) {
        return app_->run([&] { (form3().angulations.*handler)(); });
    }
    void put(const std::string& relative, std::string_view bytes) { write(fs::path("drive_d") / relative, bytes); }
    std::string on_d(const std::string& relative) const { return disk(fs::path("drive_d") / relative); }
    bool exists_on_d(const std::string& relative) const { return fs::exists(root_ / "drive_d" / relative); }
    // "Terminé" and the file written, as the end boxes say it.
    std::string done(const std::string& written) { return "Termin\xE9\r\n" + written_file(form3().services.files, written); }
};

}  // namespace

TEST_F(AngulationCommandsTest, AngulationsThenTheirComparison) {
    put("p/PLANISPH_1.txt", "#Valeurs\r\na \t0\t0\r\nb \t90\t0\r\n*** stats\r\nc \t0\t90\r\n");
    dialogs_.choose_file("d:/p/PLANISPH_1.txt");
    EXPECT_EQ(run(&AngulationCommands::smn_angP3_Click), Outcome::completed);
    EXPECT_EQ(on_d("p/ANGULATIONS_3.txt"),
              "a \tb \t90\t90\r\na \tc \t90\t0\r\nb \ta \t90\t90\r\nb \tc \t90\t90\r\nc \ta \t90\t0\r\nc \tb \t90\t90\r\n");
    EXPECT_EQ(dialogs_.messages().back(), done("d:/p/ANGULATIONS_3.txt"));

    put("p/LISTE.txt", "a \t1\r\nb \t1\r\nc \t1\r\n");
    put("p/AUTRE.txt", "a \tb \t88,125\t0\r\na \tc \t90\t0\r\nb \ta \t88,125\t0\r\nb \tc \t91\t0\r\n"
                       "c \ta \t90\t0\r\nc \tb \t91\t0\r\n");
    dialogs_.choose_file("d:/p/LISTE.txt");
    dialogs_.choose_file("d:/p/ANGULATIONS_3.txt");
    dialogs_.choose_file("d:/p/AUTRE.txt");
    EXPECT_EQ(run(&AngulationCommands::smn_cpag_Click), Outcome::completed);
    // 88,125 rounds to 88,12 (a half to the even digit).
    EXPECT_EQ(on_d("p/ANGULATIONS_3_COMPAR.txt"),
              "a \tb \t90\t88,12\t1,88\r\na \tc \t90\t90\t0\r\nb \ta \t90\t88,12\t1,88\r\nb \tc \t90\t91\t1\r\n"
              "c \ta \t90\t90\t0\r\nc \tb \t90\t91\t1\r\n");
    EXPECT_EQ(on_d("p/ANGULATIONS_3_COMPARSYNTHESE.txt"), "a \t0,94\r\nb \t1,44\r\nc \t0,5\r\n");
    const FileSystem& files = form3().services.files;
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<std::string>{done("d:/p/ANGULATIONS_3.txt"),
                                        "Attention, les fichiers doivent avoir exactement la m\xEAme forme, m\xEAmes "
                                        "lignes et colonnes",
                                        "Termin\xE9. \r\nEcart moyen = 0,96\r\n" +
                                            written_in_folder(files, "d:/p", {"ANGULATIONS_3_COMPAR.txt",
                                                                              "ANGULATIONS_3_COMPARSYNTHESE.txt"})}));

    // Files of different lengths: named, nothing written.
    put("p/COURT.txt", "a \tb \t1\t0\r\n");
    dialogs_.choose_file("d:/p/LISTE.txt");
    dialogs_.choose_file("d:/p/COURT.txt");
    dialogs_.choose_file("d:/p/AUTRE.txt");
    EXPECT_EQ(run(&AngulationCommands::smn_cpag_Click), Outcome::completed);
    EXPECT_NE(dialogs_.messages().back().find("(1 et 6)"), std::string::npos);
    EXPECT_FALSE(exists_on_d("p/COURT_COMPAR.txt"));
}

// A second projection of the same analysis, beside the first: its angulations go to a file of their own,
// which "Comparer angulations" compares with the first; a second comparison of the same file keeps the
// first pair of files.
TEST_F(AngulationCommandsTest, TwoProjectionsOfOneAnalysisKeepTheirAngulationsForTheComparison) {
    put("p/PLANISPH_123.txt", "&3/0\r\na \t0\t0\r\nb \t90\t0\r\nc \t0\t90\r\n");
    put("p/PLANISPH_124.txt", "&3/0\r\na \t0\t0\r\nb \t45\t0\r\nc \t0\t90\r\n");
    put("p/LISTE.txt", "a \t1\r\nb \t1\r\nc \t1\r\n");
    const std::string first = "a \tb \t90\t90\r\na \tc \t90\t0\r\nb \ta \t90\t90\r\nb \tc \t90\t90\r\nc \ta \t90\t0\r\nc \tb \t90\t90\r\n";
    dialogs_.choose_file("d:/p/PLANISPH_123.txt");
    EXPECT_EQ(run(&AngulationCommands::smn_angP3_Click), Outcome::completed);
    dialogs_.choose_file("d:/p/PLANISPH_124.txt");
    EXPECT_EQ(run(&AngulationCommands::smn_angP3_Click), Outcome::completed);
    EXPECT_EQ(dialogs_.messages().back(), done("d:/p/ANGULATIONS_3_2.txt"));
    EXPECT_EQ(on_d("p/ANGULATIONS_3.txt"), first);
    // The second file holds the second projection's angles (compared below, rounded).
    EXPECT_NE(on_d("p/ANGULATIONS_3_2.txt"), first);

    for (int run_number = 0; run_number < 2; ++run_number) {
        dialogs_.choose_file("d:/p/LISTE.txt");
        dialogs_.choose_file("d:/p/ANGULATIONS_3.txt");
        dialogs_.choose_file("d:/p/ANGULATIONS_3_2.txt");
        EXPECT_EQ(run(&AngulationCommands::smn_cpag_Click), Outcome::completed);
    }
    const std::string compar = "a \tb \t90\t45\t45\r\na \tc \t90\t90\t0\r\nb \ta \t90\t45\t45\r\nb \tc \t90\t90\t0\r\n"
                               "c \ta \t90\t90\t0\r\nc \tb \t90\t90\t0\r\n";
    EXPECT_EQ(on_d("p/ANGULATIONS_3_COMPAR.txt"), compar);
    EXPECT_EQ(on_d("p/ANGULATIONS_3_COMPAR_2.txt"), compar);
    EXPECT_EQ(on_d("p/ANGULATIONS_3_COMPARSYNTHESE.txt"), "a \t22,5\r\nb \t22,5\r\nc \t0\r\n");
    EXPECT_EQ(on_d("p/ANGULATIONS_3_COMPARSYNTHESE_2.txt"), "a \t22,5\r\nb \t22,5\r\nc \t0\r\n");
    EXPECT_EQ(dialogs_.messages().back(),
              "Termin\xE9. \r\nEcart moyen = 15\r\n" +
                  written_in_folder(form3().services.files, "d:/p",
                                    {"ANGULATIONS_3_COMPAR_2.txt", "ANGULATIONS_3_COMPARSYNTHESE_2.txt"}));
}

TEST_F(AngulationCommandsTest, SpecificityColours) {
    put("m/ECART_REDUIT.txt", "\tA\tB\r\nx\t3,5\t1\r\ny\t1\t4\r\nz\t1\t1\r\n");
    for (const char* a : {"2", "A", "B", "2"}) dialogs_.answer(a);
    dialogs_.choose_file("d:/m/ECART_REDUIT.txt");
    EXPECT_EQ(run(&AngulationCommands::smn_spc_Click), Outcome::completed);
    EXPECT_EQ(dialogs_.prompts(), (std::vector<std::string>{"Nombre de couleurs, de 1 \xE0 4", "Colonne s\xE9lectionn\xE9" "e n\xB0" "1 ?",
                                                            "Colonne s\xE9lectionn\xE9" "e n\xB0" "2 ?",
                                                            "Seuil d'\xE9" "cart-r\xE9" "duit?"}));
    EXPECT_EQ(on_d("m/COLOR_240102_0304.txt"), "x\t1\r\ny\t2\r\n");
    EXPECT_EQ(dialogs_.messages().back(), done("d:/m/COLOR_240102_0304.txt"));

    // Labels typed with blanks around them name the same columns.
    for (const char* a : {"2", " A\xA0", "B ", "2"}) dialogs_.answer(a);
    dialogs_.choose_file("d:/m/ECART_REDUIT.txt");
    EXPECT_EQ(run(&AngulationCommands::smn_spc_Click), Outcome::completed);
    EXPECT_EQ(on_d("m/COLOR_240102_0304_2.txt"), "x\t1\r\ny\t2\r\n");
    fs::remove(root_ / "drive_d" / "m" / "COLOR_240102_0304_2.txt");

    // A label absent from the header: named, nothing written.
    fs::remove(root_ / "drive_d" / "m" / "COLOR_240102_0304.txt");
    for (const char* a : {"1", "C", "0"}) dialogs_.answer(a);
    dialogs_.choose_file("d:/m/ECART_REDUIT.txt");
    EXPECT_EQ(run(&AngulationCommands::smn_spc_Click), Outcome::completed);
    EXPECT_NE(dialogs_.messages().back().find("La colonne C "), std::string::npos);
    EXPECT_FALSE(exists_on_d("m/COLOR_240102_0304.txt"));

    // Five colours: asked again, naming the counts, before any other question; a cancel stops there.
    dialogs_.answer("5");
    dialogs_.answer_cancel();
    EXPECT_EQ(run(&AngulationCommands::smn_spc_Click), Outcome::completed);
    EXPECT_EQ(dialogs_.pending_answers(), 0u);
    EXPECT_EQ(dialogs_.messages().back(), "R\xE9ponse non pr\xE9vue : r\xE9pondez par 1, 2, 3 ou 4.");
    EXPECT_EQ(dialogs_.prompts().back(), "Nombre de couleurs, de 1 \xE0 4");
}

TEST_F(AngulationCommandsTest, AngularZonesAroundAPivot) {
    put("a/ANGLES.txt", "mot \tx\t12,5\t3\r\nmot \ty\t30\t3\r\nx\tmot \t12,5\t3\r\n");
    struct Row {
        std::vector<std::string> answers;
        std::string expected;
        std::string file;  // a later run with the same pivot goes beside the earlier one
    };
    // The pivot names the file without the blanks typed around it.
    const Row rows[] = {{{"mot", "30", "N"}, "x\t1\r\n", "a/COLOR_mot.txt"},
                        {{" mot\xA0", "30", ""}, "x\t1\r\n", "a/COLOR_mot_2.txt"},  // the default: no second zone
                        {{"mot\t", "30", " o", "60"}, "x\t1\r\ny\t2\r\n", "a/COLOR_mot_3.txt"},
                        {{"mot", "30", "oui", "O", "60"}, "x\t1\r\ny\t2\r\n", "a/COLOR_mot_4.txt"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        for (const auto& a : r.answers) dialogs_.answer(a);
        dialogs_.choose_file("d:/a/ANGLES.txt");
        EXPECT_EQ(run(&AngulationCommands::smn_zag_Click), Outcome::completed);
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
        EXPECT_EQ(on_d(r.file), r.expected);
        EXPECT_EQ(dialogs_.messages().back(), done("d:/" + r.file));
    }
    const auto& records = dialogs_.records();
    EXPECT_EQ(records[records.size() - 3].text, "Angulation zone proche, en degr\xE9s entiers ?");
    EXPECT_EQ(records[records.size() - 4].default_answer, "N");

    // A typed pivot stays one file name.
    for (const char* a : {"../x", "30", "N"}) dialogs_.answer(a);
    dialogs_.choose_file("d:/a/ANGLES.txt");
    EXPECT_EQ(run(&AngulationCommands::smn_zag_Click), Outcome::completed);
    EXPECT_TRUE(exists_on_d("a/COLOR_.._x.txt"));

    // A pivot of blanks names no item: said, nothing asked after it, nothing written.
    dialogs_.answer(" \xA0");
    EXPECT_EQ(run(&AngulationCommands::smn_zag_Click), Outcome::completed);
    EXPECT_EQ(dialogs_.messages().back(), message_cle_vide);
    EXPECT_FALSE(exists_on_d("a/COLOR_.txt"));
}
