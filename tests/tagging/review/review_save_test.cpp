#include "platform/failure.h"
#include "tagging/review/review_table.h"
#include "support/headless_app.h"

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

// The save of a review, run on the tagging window's members over a corpus on drive d.
class ReviewSave : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        const fs::path d = drive('d', true);
        corpus_ = d / "C";
        fs::create_directories(corpus_ / "SORVEN_TT" / "SESSION");
        Application& app = start();
        review_ = &app.form2();
        review_->dossier_liste = "d:/C";
        review_->review.table.dossier_session = "d:/C/SORVEN_TT/SESSION";
        review_->review.table.texte_bilan = "cas 1 : a\r\ncas 2 : b\r\n";
    }

    std::string file(const fs::path& relative) { return disk_content(corpus_ / relative); }

    fs::path corpus_;
    Form2* review_ = nullptr;
};

TEST_F(ReviewSave, RebuildsEveryTextFromTheTokenTable) {
    Form2& r = *review_;
    ReviewTable& t = r.review.table;
    r.mode_revision = "levcon_comp";
    r.tab_liste = {"A", "VIDE", "B"};
    t.tab_textes = {"<VRDN_ATTR N=A >\r\n", "<VRDN_ATTR N=VIDE >\r\n", "<VRDN_ATTR N=B >\r\n\r\n"};
    t.balises_table = {"<M f=Le l=le_D >", "<M f=chat l=chat_N >", "<PC f=. l=PT >", "<M f=Oui l=oui_I >"};
    t.intervalles_table = {" ", "", "\r\n", "\r\n"};
    t.premier_jeton_fichier = {0, 3, 3};  // the second text has no token
    t.cas_courant = 11;
    ENREGISTRER_CORPUS_REVISE(r, t);

    EXPECT_EQ(file("SORVEN_TT/A.txt"), "<VRDN_ATTR N=A >\r\n<M f=Le l=le_D > <M f=chat l=chat_N ><PC f=. l=PT >\r\n");
    EXPECT_EQ(file("SORVEN_TT/VIDE.txt"), "<VRDN_ATTR N=VIDE >\r\n");
    EXPECT_EQ(file("SORVEN_TT/B.txt"), "<VRDN_ATTR N=B >\r\n\r\n<M f=Oui l=oui_I >\r\n");
    EXPECT_EQ(file("SORVEN_TT/SESSION/#BILAN.txt"), "cas 1 : a\r\ncas 2 : b\r\n");
    EXPECT_EQ(file("SORVEN_TT/SESSION/#ETAT.txt"), "10");
    EXPECT_FALSE(fs::exists(corpus_ / "SORVEN_TT" / "SESSION" / "#F_ETAT.txt"));
}

TEST_F(ReviewSave, TheModeChoosesTheStatusFile) {
    struct Row {
        const char* mode;
        bool etat, f_etat;
    };
    const Row rows[] = {{"levcon_comp", true, false}, {"levcon_s1", false, true}, {"levcon_s2", false, true},
                        {"levcon_simp", false, false}, {"levcon_s1x", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        fs::remove_all(corpus_ / "SORVEN_TT" / "SESSION");
        fs::create_directories(corpus_ / "SORVEN_TT" / "SESSION");
        Form2& r = *review_;
    ReviewTable& t = r.review.table;
        r.mode_revision = row.mode;
        t.statuts_cas = {"1", "1", "0"};
        t.cas_courant = 3;
        ENREGISTRER_CORPUS_REVISE(r, t);  // an empty list: only the session files
        EXPECT_EQ(file("SORVEN_TT/SESSION/#BILAN.txt"), "cas 1 : a\r\ncas 2 : b\r\n");
        EXPECT_EQ(fs::exists(corpus_ / "SORVEN_TT" / "SESSION" / "#ETAT.txt"), row.etat);
        EXPECT_EQ(fs::exists(corpus_ / "SORVEN_TT" / "SESSION" / "#F_ETAT.txt"), row.f_etat);
        if (row.etat) {
            EXPECT_EQ(file("SORVEN_TT/SESSION/#ETAT.txt"), "2");
        }
        if (row.f_etat) {
            EXPECT_EQ(file("SORVEN_TT/SESSION/#F_ETAT.txt"), "1\r\n1\r\n0\r\n");
        }
    }
}

TEST_F(ReviewSave, TheCompoundReviewFolderIsTheDefaultSessionFolder) {
    fs::create_directories(corpus_ / "SORVEN_TT" / "CONTROLE_COMPOSES");
    Form2& r = *review_;
    ReviewTable& t = r.review.table;
    t.dossier_session.clear();
    r.mode_revision = "levcon_comp";
    t.cas_courant = 1;
    ENREGISTRER_CORPUS_REVISE(r, t);
    EXPECT_EQ(file("SORVEN_TT/CONTROLE_COMPOSES/#ETAT.txt"), "0");
    EXPECT_EQ(file("SORVEN_TT/CONTROLE_COMPOSES/#BILAN.txt"), "cas 1 : a\r\ncas 2 : b\r\n");
}

TEST_F(ReviewSave, ATableThatDoesNotFitTheListWritesNothing) {
    struct Row {
        const char* name;
        std::vector<std::string> list;
        std::vector<std::string> headers;
        std::vector<std::size_t> firsts;
        std::vector<std::string> gaps;
    };
    const std::vector<Row> rows = {
        {"grid not loaded", {"A"}, {}, {}, {" "}},
        {"first tokens missing", {"A"}, {"h"}, {}, {" "}},
        {"gaps missing", {"A"}, {"h"}, {0}, {}},
        {"first token past the table", {"A", "B"}, {"h", "h"}, {0, 5}, {" "}},
        {"first tokens going back", {"A", "B"}, {"h", "h"}, {1, 0}, {" "}},
        {"name with a folder", {"../A"}, {"h"}, {0}, {" "}},
        {"empty name", {""}, {"h"}, {0}, {" "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Form2& r = *review_;
    ReviewTable& t = r.review.table;
        r.mode_revision = "levcon_comp";
        r.tab_liste = row.list;
        t.tab_textes = row.headers;
        t.premier_jeton_fichier = row.firsts;
        t.balises_table = {"<M f=a >"};
        t.intervalles_table = row.gaps;
        const auto before = tree();
        EXPECT_THROW(ENREGISTRER_CORPUS_REVISE(r, t), Failure);
        EXPECT_EQ(tree(), before);
    }
}

}  // namespace
