/*
 * Runs the start of a review through the real menu command, over a corpus copied to a temporary
 * drive, and checks the loaded table, the backup of the texts, the saves that follow and the first
 * screen. The command asks for the list file, checks the reports of the automatic pass against the
 * texts, and only then writes or opens anything. The refusal tests rely on that order: they
 * compare the whole file tree before and after. A start that is stopped or fails must leave the
 * session closed.
 */
#include "platform/text.h"
#include "support/headless_app.h"
#include "tagging/review/review_table.h"

#include <sys/stat.h>

#include <map>

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

constexpr const char* texts[] = {"texte1", "vide", "texte3"};

// "Levée simples ambigus" over the review fixture (three texts: 70 tokens, none, 45 tokens) on drive d.
class ReviewStart : public HeadlessApp {
protected:
    // Texts and reports go into the same folder, where the command looks for both. The application
    // starts after the copies, and its window must be shown before a menu can be chosen.
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('d', true);
        copy_fixture("corpus_review/REPERTOIRE.txt", "drive_d/C/REPERTOIRE.txt");
        copy_fixture("corpus_review/textes", "drive_d/C/SORVEN_TT");
        copy_fixture("corpus_review/rapports", "drive_d/C/SORVEN_TT");
        copy_fixture("corpus_review/AVANT_AUTOMATE_SIMPLES", "drive_d/C/SORVEN_TT/AVANT_AUTOMATE_SIMPLES");
        form2_ = &start().form2();
        form2_->window.show();
    }

    Outcome start_review() {
        // The answer to the file dialog has to be ready before the command runs, since the command
        // asks for it on its way.
        dialogs_.choose_file("d:/C/REPERTOIRE.txt");
        return app_->run([&] { form2_->window.user_choose(*form2_->window.find_menu("smn_lev")); });
    }
    std::string sorven(const std::string& name) const { return disk("drive_d/C/SORVEN_TT/" + name); }
    static std::string original(const std::string& name) { return fixture("corpus_review/textes/" + name); }

    Form2* form2_ = nullptr;
};

TEST_F(ReviewStart, LoadsEveryTokenOfTheListAndBacksTheTextsUp) {
    ASSERT_EQ(start_review(), Outcome::completed);
    Form2& f = *form2_;
    const ReviewTable& t = f.review.table;
    EXPECT_TRUE(f.session_open);
    EXPECT_EQ(f.mode_revision, "levcon_simp");
    EXPECT_TRUE(f.window.control("AF3").visible());
    EXPECT_TRUE(f.window.control("A_BARRE").visible());

    ASSERT_EQ(t.balises_table.size(), 115u);
    // The text without token starts where the next one does, at 70, so its token range is empty;
    // 70 + 0 + 45 gives the 115 above.
    EXPECT_EQ(t.premier_jeton_fichier, (std::vector<std::size_t>{0, 70, 70}));
    EXPECT_EQ(t.premiere_ligne_fichier, (std::vector<std::size_t>{0, 6, 9, 13}));
    // What precedes the first token is kept apart as the head of the text. A text without token is
    // kept whole there, as the next check shows.
    EXPECT_EQ(t.tab_textes[0], "<VRDN_ATTR TITRE=Un DATE=1900 >\r\n\r\n");
    EXPECT_EQ(t.tab_textes[1], original("vide.txt"));
    EXPECT_EQ(t.balises_table[0], "<M f=Le l=le_D x=ms >");
    EXPECT_EQ(t.intervalles_table[29], "la \r\n\r\n\r\n");  // the end of a paragraph and two empty lines
    EXPECT_EQ(t.premier_jeton_ligne[12], 95u);  // line 4 of the third text, after a line without token
    EXPECT_EQ(t.cles_cas.size(), 3u);
    EXPECT_EQ(t.positions_cas[1], "12-25-38-51-64-80-93-100-113");
    EXPECT_EQ(t.lemmes_index[3], "porter_V");
    EXPECT_EQ(t.cles_par_lemme[3], "<M f=porte l=0.SF:s/1er.V:3s >-<M f=ferme l=0.SF:s/0.J:fs/1er.V:3s >");
    EXPECT_EQ(t.statuts_cas, (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(t.dossier_session, "d:/C/SORVEN_TT");
    for (const char* name : texts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sorven(std::string("AVANT_LEVCON/20240102_030405/") + name + ".txt"), original(std::string(name) + ".txt"));
    }
}

// The save writes a text only when its bytes change, and gives a text back byte for byte: a last
// line without line end and lone line feeds stay as they were.
TEST_F(ReviewStart, ASaveRewritesOnlyTheTextsWhoseBytesChange) {
    // Cuts the last line end of one text and, below, turns the line ends of another into lone line
    // feeds: two shapes a rebuild could easily normalise by mistake.
    std::string texte1 = original("texte1.txt");
    ASSERT_TRUE(texte1.ends_with("\r\n"));
    texte1.resize(texte1.size() - 2);
    write("drive_d/C/SORVEN_TT/texte1.txt", texte1);
    std::string vide = original("vide.txt");
    std::erase(vide, '\r');
    write("drive_d/C/SORVEN_TT/vide.txt", vide);
    ASSERT_EQ(start_review(), Outcome::completed);
    Form2& f = *form2_;
    ReviewTable& t = f.review.table;
    ReviewSession& s = f.review.session;
    f.mode_revision = "levcon_s2";
    // A save renames a new file into place, so a rewritten file gets another inode even when its
    // bytes are the same. Comparing contents alone would miss such a useless write.
    const auto inode = [&](const std::string& name) {
        struct stat st {};
        ::stat((root_ / "drive_d/C/SORVEN_TT" / name).c_str(), &st);
        return st.st_ino;
    };
    const auto before = tree();
    std::map<std::string, ino_t> inodes;
    for (const char* name : {"texte1.txt", "vide.txt", "texte3.txt", "#F_ETAT.txt", "#BILAN.txt"}) inodes[name] = inode(name);

    ENREGISTRER_CORPUS_REVISE(f, t);  // nothing reviewed: nothing written
    EXPECT_EQ(tree(), before);
    for (const auto& [name, number] : inodes) EXPECT_EQ(inode(name), number) << name;

    // Case 1 on its two occurrences of the first text, the first one given its second reading.
    t.positions_cas[0] = "4-11";
    t.cas_courant = 1;
    s.APPLIQUER_ET_PRESENTER_CAS(t, f.mode_revision);
    s.coches[0][1] = 1;
    // There are three cases, so 4 is past the last one: case 1 is applied and nothing new is
    // presented.
    t.cas_courant = 4;
    s.APPLIQUER_ET_PRESENTER_CAS(t, f.mode_revision);
    ENREGISTRER_CORPUS_REVISE(f, t);
    const std::string key = "<M f=la l=1e.P:fs/0.SM >";
    std::string changed = texte1;
    // Replaces the first match alone, which is the occurrence at position 4. The one at position
    // 11 was left unticked and keeps its ambiguous tag.
    changed.replace(changed.find(key), key.size(), "<M f=la l=la_SM >");
    EXPECT_EQ(sorven("texte1.txt"), changed);
    EXPECT_EQ(inode("vide.txt"), inodes["vide.txt"]);
    EXPECT_EQ(inode("texte3.txt"), inodes["texte3.txt"]);
    EXPECT_EQ(sorven("#F_ETAT.txt"), "1\r\n0\r\n0\r\n");
    // The digits after the leading 5 are 2 for the second reading and 0 for the occurrence without
    // a tick.
    EXPECT_EQ(sorven("#BILAN.txt"), key + "\t520\r\n");

    // Taken back, the text is written again as it was; every text rebuilt gives its bytes back.
    s.revise(t);
    ENREGISTRER_CORPUS_REVISE(f, t);
    EXPECT_EQ(sorven("texte1.txt"), texte1);
    for (const char* name : texts) fs::remove(root_ / "drive_d/C/SORVEN_TT" / (std::string(name) + ".txt"));
    // One flag per text, all raised, so that the save rebuilds the three files although no token
    // has changed since the last save.
    t.texts_to_check.assign(3, 1);
    ENREGISTRER_CORPUS_REVISE(f, t);
    EXPECT_EQ(sorven("texte1.txt"), texte1);
    EXPECT_EQ(sorven("vide.txt"), vide);
    EXPECT_EQ(sorven("texte3.txt"), original("texte3.txt"));
}

// The first row removes a folder, the others a single report. Each gives its own message and the
// outcome stopped, unlike a malformed report, which gives failed.
TEST_F(ReviewStart, AMissingReportOfTheAutomaticPassStopsTheStartWritingNothing) {
    const std::pair<const char*, std::string_view> rows[] = {
        {"AVANT_AUTOMATE_SIMPLES", "Vous devez d'abord avoir passé la fonction 'automates'."_w},
        {"#INDEX_ms.txt", "Un fichier créé lors de la passe automatique manque (INDEX_ms.txt). Vérifiez et recommencez "
                          "éventuellement la fonction."_w},
        {"#INDEX_LEMMES.txt", "Un fichier créé lors de la passe automatique manque (ETK2/INDEX_LEMMES.txt). Vérifiez et "
                              "recommencez éventuellement la fonction."_w},
    };
    for (const auto& [missing, message] : rows) {
        SCOPED_TRACE(missing);
        fs::remove_all(root_ / "drive_d/C/SORVEN_TT" / missing);
        // The pointer is renewed because each row runs in an application started afresh. The tree
        // is recorded after that start, so that a difference can come from the command alone.
        form2_ = &start().form2();
        form2_->window.show();
        const auto before = tree();
        EXPECT_EQ(start_review(), Outcome::stopped);
        EXPECT_EQ(dialogs_.records().back().text, message);
        EXPECT_EQ(tree(), before);
        // Puts the item back, so that the next row lacks one item and no more. In the fixture, the
        // reports, whose names begin with #, lie under rapports, while the folder lies at the top.
        const std::string source = std::string(missing).starts_with("#") ? std::string("rapports/") + missing : missing;
        copy_fixture("corpus_review/" + source, std::string("drive_d/C/SORVEN_TT/") + missing);
    }
}

// A report that is cut, out of shape or that names tokens the texts do not hold stops the start with
// the failure, before anything is written or loaded.
TEST_F(ReviewStart, AMalformedReportStopsTheStartWritingNothing) {
    const std::string index_ms = fixture("corpus_review/rapports/#INDEX_ms.txt");
    struct Row {
        const char* file;
        std::string bytes;
        std::string message;
    };
    // A message names the file and the line at fault; for a missing status that is the line after
    // the last one, 3 when two are present. The quoted line is cut at 40 characters and
    // unprintable ones show as "?": the tag of ferme takes 37, then a tab, 9 and a tab. Position
    // 116 exceeds the 115 tokens, and position 5 exists but holds soupe, not la.
    const Row rows[] = {
        {"#F_ETAT.txt", "0\r\n0\r\n", "Erreur : 2 statuts pour 3 cas (fichier d:/C/SORVEN_TT/#F_ETAT.txt, ligne 3)"},
        {"#F_ETAT.txt", "0\r\nx\r\n0\r\n",
         "Erreur : statut autre que 0 ou 1 : x (fichier d:/C/SORVEN_TT/#F_ETAT.txt, ligne 2)"},
        {"#INDEX_ms.txt", index_ms.substr(0, index_ms.size() - 6),
         "Erreur : fichier incomplet, dernière ligne sans fin de ligne : <M f=ferme l=0.SF:s/0.J:fs/1er.V:3s >?9?... "
         "(fichier d:/C/SORVEN_TT/#INDEX_ms.txt, ligne 3)"},
        {"#INDEX_ms.txt", "<M f=la l=1e.P:fs/0.SM >\t18\t4-116\r\n<M f=a >\t1\t1\r\n<M f=b >\t1\t2\r\n",
         "Erreur : position 116 hors du corpus (115 unités) ; les textes ont changé depuis la passe automatique (fichier d:/C/SORVEN_TT/#INDEX_ms.txt, ligne 1)"},
        {"#INDEX_ms.txt", "<M f=la l=1e.P:fs/0.SM >\t18\t4-5\r\n<M f=a >\t1\t1\r\n<M f=b >\t1\t2\r\n",
         "Erreur : position 5 sur un autre mot : <M f=soupe l=soupe_SF x=s > ; les textes ont changé depuis la passe "
         "automatique (fichier d:/C/SORVEN_TT/#INDEX_ms.txt, "
         "ligne 1)"},
        {"#INDEX_LEMMES.txt", std::string(300, '\0'),
         "Erreur : fichier incomplet, dernière ligne sans fin de ligne : " + std::string(40, '?') +
             "... (fichier d:/C/SORVEN_TT/#INDEX_LEMMES.txt, ligne 1)"},
        {"#BILAN.txt", "notes\r\n", "Erreur : ligne de bilan mal formée : notes (fichier d:/C/SORVEN_TT/#BILAN.txt, ligne 1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        write(std::string("drive_d/C/SORVEN_TT/") + row.file, row.bytes);
        // Recorded once the bad report is in place, so the damage itself does not count as a
        // change.
        const auto before = tree();
        EXPECT_EQ(start_review(), Outcome::failed);
        // The expected messages are UTF-8 here and must be converted to the encoding in which the
        // dialogs record their text.
        EXPECT_EQ(dialogs_.records().back().text, from_utf8(row.message));
        EXPECT_EQ(tree(), before);
        EXPECT_FALSE(form2_->session_open);
        write(std::string("drive_d/C/SORVEN_TT/") + row.file, fixture(std::string("corpus_review/rapports/") + row.file));
    }
}

TEST_F(ReviewStart, IsRefusedWhileASessionIsOpen) {
    ASSERT_EQ(start_review(), Outcome::completed);
    const std::size_t shown = dialogs_.records().size();
    // Runs the command without preparing a file choice: the refusal has to come before the file
    // dialog. Exactly one more dialog record is allowed, and the outcome is completed, as the
    // refusal is no failure.
    ASSERT_EQ(app_->run([&] { form2_->window.user_choose(*form2_->window.find_menu("smn_lev")); }), Outcome::completed);
    ASSERT_EQ(dialogs_.records().size(), shown + 1);
    EXPECT_EQ(dialogs_.records().back().text, "Une session est en cours : terminez-la avant de lancer une autre commande."_w);
}

// The list still names texte3, so loading fails partway. The tokens of the texts before it must
// not stay in the table, and the review panel must remain hidden.
TEST_F(ReviewStart, AMissingTextLeavesNoSessionOpen) {
    fs::remove(root_ / "drive_d/C/SORVEN_TT/texte3.txt");
    EXPECT_EQ(start_review(), Outcome::failed);
    EXPECT_FALSE(form2_->session_open);
    EXPECT_TRUE(form2_->review.table.balises_table.empty());
    EXPECT_FALSE(form2_->window.control("AF3").visible());
}

}  // namespace

namespace {

TEST_F(ReviewStart, ACaseShowsItsTextAndLineLabelsAndItsFirstFortyRows) {
    ASSERT_EQ(start_review(), Outcome::completed);
    Form2& f = *form2_;
    ReviewTable& t = f.review.table;
    ReviewSession& s = f.review.session;
    // The first token of the corpus, of the third text (after a text without token), of a line that
    // follows a line without token, and of a line after two empty lines.
    t.positions_cas[0] = "1-71-96-31";
    t.cas_courant = 1;
    s.APPLIQUER_ET_PRESENTER_CAS(t, "levcon_s2");
    ASSERT_EQ(s.nb_occurrences_cas(), 4u);
    const char* labels[] = {"1/3 ", "3/2 ", "3/4 ", "1/6 "};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(s.lignes_occurrences[i].substr(0, std::string(labels[i]).size()), labels[i]);
    EXPECT_EQ(s.lignes_occurrences[0].substr(4, 61), std::string(61, ' '));

    // Names the same token 41 times, one row more than the pane shows.
    std::string many = "4";
    for (int i = 0; i < 40; ++i) many += "-4";
    t.positions_cas[0] = many;
    s.APPLIQUER_ET_PRESENTER_CAS(t, "levcon_s2");
    // The checks above read the session alone; this call carries the case over to the window's
    // controls.
    f.review.show_case();
    Window& w = f.window;
    const ControlRef pane = w.control("B_RTB");
    // A row takes 142 characters, 140 for the line and two for its line end, so character 65 of
    // row n is at n * 142 + 65.
    EXPECT_EQ(pane.text().size(), 40u * 142u);
    EXPECT_EQ(pane.text().substr(65, 8), "la soupe");
    for (std::size_t row : {0u, 39u}) {
        SCOPED_TRACE(row);
        const RunFormat at = pane.format_at(row * 142 + 65);
        EXPECT_EQ(at.color, rgb(255, 0, 0));
        EXPECT_TRUE(at.bold);
        // The form la covers characters 65 and 66; the blank at 67 is already plain.
        EXPECT_FALSE(pane.format_at(row * 142 + 67).bold);
    }
    EXPECT_TRUE(w.control("B_VSC3").visible());
    // The bar scrolls by rows: 41 less the 40 in view leaves one step.
    EXPECT_EQ(w.control("B_VSC3").max(), 1);
    EXPECT_EQ(w.control("B_Label1", 0).caption(), "l=le_P x=fs");
    EXPECT_EQ(w.control("B_Label1", 1).caption(), "l=la_SM");
    // The token has two readings, so the third heading and, further down, the third column of
    // boxes stay hidden.
    EXPECT_FALSE(w.control("B_Label1", 2).visible());
    // Two columns of boxes on each of the 40 rows.
    EXPECT_TRUE(w.control("BCheck2", 40).visible());
    EXPECT_FALSE(w.control("BCheck3", 1).visible());
    EXPECT_EQ(w.control("B_TRB").caption(), "TRI DROIT");
}

}  // namespace
