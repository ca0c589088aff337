#include "platform/failure.h"
#include "tagging/review/review_table.h"
#include "support/headless_app.h"
#include "support/killed_save.h"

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

namespace {

// A review save killed in a child process just before each of its renames: the list of the set first,
// then the files. What the kill leaves, once the next session has started on it, is the set of files
// as it was before the save or as the save makes it, never a mix.
class ReviewSaveKilled : public HeadlessApp {
protected:
    static constexpr const char* set_files[] = {"texte1.txt", "vide.txt", "texte3.txt", "#F_ETAT.txt", "#BILAN.txt"};

    void SetUp() override {
        HeadlessApp::SetUp();
        drive('d', true);
    }

    // A fresh copy of the review fixture, a session started on it and its first case applied (every
    // occurrence given its first reading), with a save pending.
    Form2& session_with_a_case_applied() {
        fs::remove_all(root_ / "drive_d/C");
        copy_fixture("corpus_review/REPERTOIRE.txt", "drive_d/C/REPERTOIRE.txt");
        copy_fixture("corpus_review/textes", "drive_d/C/SORVEN_TT");
        copy_fixture("corpus_review/rapports", "drive_d/C/SORVEN_TT");
        copy_fixture("corpus_review/AVANT_AUTOMATE_SIMPLES", "drive_d/C/SORVEN_TT/AVANT_AUTOMATE_SIMPLES");
        Form2& f = start_session();
        ReviewTable& t = f.review.table;
        ReviewSession& s = f.review.session;
        f.mode_revision = "levcon_s2";
        t.cas_courant = 1;
        s.APPLIQUER_ET_PRESENTER_CAS(t, f.mode_revision);
        for (auto& ticks : s.coches) ticks[0] = 1;
        t.cas_courant = 2;
        s.APPLIQUER_ET_PRESENTER_CAS(t, f.mode_revision);
        return f;
    }

    Form2& start_session() {
        Form2& f = start().form2();
        f.window.show();
        dialogs_.choose_file("d:/C/REPERTOIRE.txt");
        EXPECT_EQ(app_->run([&] { f.window.user_choose(*f.window.find_menu("smn_lev")); }), Outcome::completed);
        EXPECT_TRUE(f.session_open);
        return f;
    }

    // Saves in a child killed just before its rename number `kill_at` (from 1); returns -1 when the
    // child was killed, else the number of renames of its save.
    int save_killed_at(Form2& f, int kill_at) {
        return vd::testing::save_killed_at_rename(f.services.files, kill_at,
                                                  [&] { ENREGISTRER_CORPUS_REVISE(f, f.review.table); });
    }

    std::vector<std::string> set_on_disk() const {
        std::vector<std::string> bytes;
        for (const char* name : set_files) bytes.push_back(disk(std::string("drive_d/C/SORVEN_TT/") + name));
        return bytes;
    }
};

TEST_F(ReviewSaveKilled, LeavesTheOldSetOrTheNewOneAndTheNextSessionStartsFromIt) {
    const std::vector<std::string> old_set = [&] {
        session_with_a_case_applied();
        return set_on_disk();
    }();
    Form2& reference = session_with_a_case_applied();
    // The list, then the four files that change, are renamed into place: five points to stop at.
    ASSERT_EQ(save_killed_at(reference, 0), 5);
    const std::vector<std::string> new_set = set_on_disk();
    // The case changed both texts with tokens, the statuses and the summary.
    for (const std::size_t k : {0, 2, 3, 4}) EXPECT_NE(new_set[k], old_set[k]) << set_files[k];
    EXPECT_EQ(new_set[1], old_set[1]);

    for (int kill_at = 1; kill_at <= 5; ++kill_at) {
        SCOPED_TRACE(kill_at);
        Form2& f = session_with_a_case_applied();
        ASSERT_EQ(save_killed_at(f, kill_at), -1);
        EXPECT_TRUE(fs::exists(root_ / "drive_d/C/SORVEN_TT/.virdalon-ensemble"));
        const Form2& next = start_session();
        EXPECT_EQ(set_on_disk(), kill_at == 1 ? old_set : new_set);
        EXPECT_FALSE(fs::exists(root_ / "drive_d/C/SORVEN_TT/.virdalon-ensemble"));
        EXPECT_EQ(next.review.table.statuts_cas[0], kill_at == 1 ? "0" : "1");
    }
}

}  // namespace
