// The commands that name a result (a file, a folder, a backup) after a time stamp or a typed key, each
// run twice: in the same second (the test clock stands still), and with keys that differ only in case,
// which name one file as file names are compared. The second run's result goes beside the first one's,
// which stays as the first run left it.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "support/bytes.h"
#include "support/headless_app.h"

using namespace vd;

namespace {

namespace fs = std::filesystem;

class EarlierResults : public vd::testing::HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('d', true);
        const fs::path d = root_ / "drive_d";
        const auto overlay = [&](const fs::path& fixture, const fs::path& to) {
            const fs::path from = fs::path(VIRDALON_FIXTURES) / fixture;
            fs::create_directories(fs::is_directory(from) ? d / to : (d / to).parent_path());
            fs::copy(from, d / to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        };
        overlay("kelmo_res", "KELMORAN/kelmo_res");
        overlay("corrections/kelmo_res", "KELMORAN/kelmo_res");
        overlay("corrections/corpus", "corpus");
        overlay("dcp", "dcp");
        overlay("corpus_index/drive/KELMORAN/kelmo_res", "KELMORAN/kelmo_res");
        overlay("corpus_index/raw/REPERTOIRE.txt", "seg/REPERTOIRE.txt");
        overlay("corpus_index/raw/ARCHIVE_BRUT", "seg/ARCHIVE_BRUT");
        // A tagged text of an earlier segmentation, which a run keeps before it replaces it.
        overlay("corpus_index/raw/expected_tagged", "seg/SORVEN_TT");
        overlay("dicos/simple_forms/APPORTS.txt", "APPORTS.txt");
        overlay("corpus_structure/presse", "presse");
        overlay("corpus_import/kelmo_res", "KELMORAN/kelmo_res");
        overlay("corpus_import/europresse", "europresse");
        // A journal-day file of an earlier import, which a run keeps before it replaces it.
        overlay("corpus_import/europresse_earlier", "europresse/ARCHIVE_BRUT");
        write("drive_d/corpus/LEXIQUE.txt", "chat\t3\r\nCHAT\t1\r\nchien\t2\r\n");
        write("drive_d/corpus/ANGLES.txt", "mot \tx\t12,5\t3\r\nmot \ty\t30\t3\r\nMOT \tx\t40\t3\r\n");
        // Files that add to rescor and incor: one that adds nothing writes nothing.
        write("drive_d/corpus/MANQUANTS/CORRECTIONS_2.txt", "bato\tbateau\r\n");
        write("drive_d/corpus/MANQUANTS/INCORRECTIONS_1.txt", "fote\r\n");
        write("drive_d/corpus/MANQUANTS/INCORRECTIONS_2.txt", "grammere\r\n");
        start();
        // The press corpus indexed as segmentation leaves a corpus, for "Structure".
        dialogs_.choose_file("d:/presse/REPERTOIRE.txt");
        app_->run([&] { app_->form2().segmentation.smn_idx_Click(); });
        ASSERT_EQ(dialogs_.messages().size(), 1u);
        ASSERT_TRUE(dialogs_.messages()[0].starts_with("R\xE9index\xE9 en")) << dialogs_.messages()[0];
    }

    // One run: its answers ("list" a list file of the row, "file:PATH" an open-file answer, any other word
    // the next input box's answer), then the command.
    void run(const std::function<void(Application&)>& command, const std::vector<std::string>& answers) {
        for (const std::string& a : answers) {
            if (a.starts_with("file:")) dialogs_.choose_file(a.substr(5));
            else dialogs_.answer(a);
        }
        app_->run([&] { command(*app_); });
        EXPECT_EQ(dialogs_.pending_answers(), 0u);
        EXPECT_EQ(dialogs_.pending_files(), 0u);
    }
};

struct Row {
    std::string_view name;
    std::function<void(Application&)> first;
    std::vector<std::string> first_answers;
    std::function<void(Application&)> second;  // the first command again when empty
    std::vector<std::string> second_answers;
    // Files each run rewrites by design (the dictionary a command rewrites, its fixed-name logs): paths
    // from the scratch folder that contain one of these.
    std::vector<std::string> rewritten;
    // When not empty, the results are only the paths that contain it (a command that replaces its other
    // files by design).
    std::string results_in = {};
};

Form2& tagging(Application& a) { return a.form2(); }

TEST_F(EarlierResults, ASecondRunOfTheSameSecondOrWithAKeyOfAnotherCaseLeavesTheFirstResultAsItWas) {
    const std::string kelmo = "/KELMORAN/kelmo_res/";
    const Row rows[] = {
        {"Intégration", [](Application& a) { tagging(a).dictionaries.smn_ifs_Click(); }, {"file:d:/APPORTS.txt"}, {},
         {"file:d:/APPORTS.txt"}, {kelmo + "dico/sorven/", "LIGNES_REFUSEES.txt"}},
        {"Statistiques du dictionnaire", [](Application& a) { tagging(a).upkeep.smn_std_Click(); }, {}, {}, {}, {}},
        {"Extraction lemmes + formes, then Extraction à partir de formes",
         [](Application& a) { tagging(a).upkeep.smn_exlf_Click(); }, {},
         [](Application& a) { tagging(a).upkeep.smn_extrafo_Click(); }, {"file:d:/corpus/LEXIQUE.txt"}, {}},
        {"Catégorie prise dans ambigus", [](Application& a) { tagging(a).upkeep.smn_catamb_Click(); }, {}, {}, {}, {}},
        {"Extraire une catégorie, SM then SF", [](Application& a) { tagging(a).upkeep.smn_extracat_Click(); },
         {"N", "SM"}, {}, {"N", "SF"}, {}},
        {"Extraire une catégorie, S then s", [](Application& a) { tagging(a).upkeep.smn_extracat_Click(); },
         {"N", "S"}, {}, {"N", "s"}, {}},
        {"Intégration d'éléments à rescor", [](Application& a) { tagging(a).corrections.smn_intres_Click(); },
         {"file:d:/corpus/MANQUANTS/CORRECTIONS.txt"}, {}, {"file:d:/corpus/MANQUANTS/CORRECTIONS_2.txt"},
         {kelmo + "rescor/rescor/"}},
        {"Intégration à incor", [](Application& a) { tagging(a).corrections.smn_intinc_Click(); },
         {"file:d:/corpus/MANQUANTS/INCORRECTIONS_1.txt"}, {}, {"file:d:/corpus/MANQUANTS/INCORRECTIONS_2.txt"},
         {kelmo + "incor/incor/"}},
        {"Correction automatique", [](Application& a) { tagging(a).corrections.smn_crator_Click(); },
         {"file:d:/corpus/REPERTOIRE.txt"}, {}, {"file:d:/corpus/REPERTOIRE.txt"}, {}},
        {"Mots collés, ligatures", [](Application& a) { tagging(a).corrections.smn_respn_Click(); },
         {"file:d:/corpus/REPERTOIRE.txt"}, {}, {"file:d:/corpus/REPERTOIRE.txt"}, {}},
        {"Mots collés", [](Application& a) { tagging(a).corrections.smn_mocol_Click(); },
         {"file:d:/corpus/REPERTOIRE.txt"}, {}, {"file:d:/corpus/REPERTOIRE.txt"}, {}},
        {"Graphies 17ème", [](Application& a) { tagging(a).corrections.smn_F1L_Click(); },
         {"file:d:/corpus/MANQUANTS/LISTE_FC.txt"}, {}, {"file:d:/corpus/MANQUANTS/LISTE_FC.txt"}, {}},
        {"Variantes d'accents", [](Application& a) { tagging(a).corrections.smn_vac_Click(); },
         {"lou", "file:d:/corpus/REPERTOIRE.txt", "file:d:/corpus/MANQUANTS/LISTE_FC.txt"}, {},
         {"lou", "file:d:/corpus/REPERTOIRE.txt", "file:d:/corpus/MANQUANTS/LISTE_FC.txt"}, {}},
        {"Recensement fautes corrigibles", [](Application& a) { tagging(a).corrections.smn_ctc_Click(); },
         {"1", "file:d:/corpus/MANQUANTS/LISTE_FC.txt"}, {}, {"1", "file:d:/corpus/MANQUANTS/LISTE_FC.txt"}, {}},
        {"Longueur des parts", [](Application& a) { tagging(a).exploration_aids.AF1_L3_Click(); },
         {"file:d:/dcp/LONG.txt"}, {}, {"file:d:/dcp/LONG.txt"}, {}},
        {"Segmentation", [](Application& a) { tagging(a).segmentation.smn_seg_Click(); },
         {"file:d:/seg/REPERTOIRE.txt"}, {}, {"file:d:/seg/REPERTOIRE.txt"},
         {"/seg/SORVEN_TT/ROMAN.txt", "/seg/SORVEN_TT/TEXTE_", "/seg/SORVEN_TT/LEXINDEX/", "/seg/SORVEN_TT/REPERE_LIGNES/",
          "/seg/SORVEN_TT/NB_PARTITIONS/", "/seg/SORVEN_TT/METADONNEES/"}},
        {"Extraire un sous-corpus, t1 then t2", [](Application& a) { tagging(a).structure.smn_echant_Click(); },
         {"file:d:/corpus/REPERTOIRE.txt", "SORVEN_TT", "t1"}, {}, {"file:d:/corpus/REPERTOIRE.txt", "SORVEN_TT", "t2"},
         {}},
        {"Contextes de formes, droit then DROIT", [](Application& a) { tagging(a).exploration_aids.AF1_L1_Click(); },
         {"droit", "droits", "droit", "file:d:/dcp/REPERTOIRE.txt"}, {},
         {"vote", "votes", "DROIT", "file:d:/dcp/REPERTOIRE.txt"}, {}},
        {"Filtrage du lexique par chaîne, ch then CH", [](Application& a) { a.form3().items.smn_fillex_Click(); },
         {"ch", "I", "file:d:/corpus/LEXIQUE.txt"}, {}, {"CH", "I", "file:d:/corpus/LEXIQUE.txt"}, {}},
        {"Structure", [](Application& a) { tagging(a).structure.smn_str_Click(); }, {"file:d:/presse/REPERTOIRE.txt"}, {},
         {"file:d:/presse/REPERTOIRE.txt"}, {}},
        // The same exports again change nothing; a journal-day file edited since is kept again, beside the
        // first run's backup.
        {"Europresse", [](Application& a) { tagging(a).imports.smn_eur_Click(); }, {"file:d:/europresse/liste.txt"},
         [this](Application& a) {
             write("drive_d/europresse/ARCHIVE_BRUT/Le_Monde_2012_16.txt", "<VRDN_ATTR JOURNAL=Le_Monde DATE=2012_16 >\r\nRevu.\r\n");
             tagging(a).imports.smn_eur_Click();
         },
         {"file:d:/europresse/liste.txt"}, {}, "/AVANT_EUROPRESSE/"},
        {"Zone d'angulation, mot then MOT", [](Application& a) { a.form3().angulations.smn_zag_Click(); },
         {"mot", "30", "N", "file:d:/corpus/ANGLES.txt"}, {}, {"MOT", "30", "N", "file:d:/corpus/ANGLES.txt"}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto rewritten = [&](const std::string& path) {
            if (!r.results_in.empty() && path.find(r.results_in) == std::string::npos) return true;
            for (const std::string& part : r.rewritten)
                if (path.find(part) != std::string::npos) return true;
            return false;
        };
        const auto before = vd::testing::files_under(root_);
        const std::size_t shown = dialogs_.messages().size();
        run(r.first, r.first_answers);
        const auto after_first = vd::testing::files_under(root_);
        run(r.second ? r.second : r.first, r.second_answers);
        const auto after_second = vd::testing::files_under(root_);
        for (std::size_t m = shown; m < dialogs_.messages().size(); ++m)
            EXPECT_FALSE(dialogs_.messages()[m].starts_with("Erreur")) << dialogs_.messages()[m];

        // What the first run made or changed, but for what each run rewrites by design, stays as it was.
        std::size_t first_results = 0;
        for (const auto& [path, bytes] : after_first) {
            const auto was = before.find(path);
            if (rewritten(path) || (was != before.end() && was->second == bytes)) continue;
            ++first_results;
            const auto now = after_second.find(path);
            ASSERT_NE(now, after_second.end()) << path;
            EXPECT_EQ(now->second, bytes) << path;
        }
        EXPECT_GT(first_results, 0u);
        // And the second run's result stands beside it, not in a stamped folder that the first run made.
        std::set<std::string> first_folders;
        for (const auto& [path, bytes] : after_first)
            if (!before.contains(path) && folder_of(path).find("20240102_030405") != std::string_view::npos)
                first_folders.insert(std::string(folder_of(path)));
        for (const auto& [path, bytes] : before) first_folders.erase(std::string(folder_of(path)));
        std::size_t second_results = 0;
        for (const auto& [path, bytes] : after_second) {
            if (rewritten(path) || after_first.contains(path)) continue;
            ++second_results;
            EXPECT_FALSE(first_folders.contains(std::string(folder_of(path)))) << path;
        }
        EXPECT_GT(second_results, 0u);
    }
}

}  // namespace
