#pragma once
// The three-file corpus of the exploration fixtures (drive d, folder CORPUS), indexed and opened in
// the home window of a scratch application, with the year of DATE as its partition: what the panel
// tests of the exploration views start from.

#include "exploration/index/index_builder.h"
#include "scratch_application.h"
#include "tests/support/fixture_copy.h"
#include "shell/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vd::testing {

// Copies the corpus and the resource drive under `root`; call before the application is made over
// `root`/c and `root`/d.
inline void copy_exploration_corpus(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "d/CORPUS");
    fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_index/drive", root / "c", fs::copy_options::recursive);
    copy_fixture_tree(fs::path(VIRDALON_FIXTURES) / "corpus_explo/SORVEN_TT", root / "d/CORPUS/SORVEN_TT");
    fs::copy(fs::path(VIRDALON_FIXTURES) / "corpus_explo/REPERTOIRE.txt", root / "d/CORPUS/REPERTOIRE.txt");
}

// "Réindexer", the index builder, "&Ouvrir" and "VALIDATION" with the year of DATE as partition.
inline void open_exploration_corpus(ScratchApplication& run, const std::filesystem::path& root) {
    Application& app = run.app;
    ScriptedDialogs& dialogs = run.headless.dialogs;
    app.start();
    Window& tagging = app.form2().window;
    dialogs.choose_file("d:/CORPUS/REPERTOIRE.txt");
    tagging.show();
    app.run([&] { tagging.user_choose(*tagging.find_menu("smn_idx")); });
    tagging.hide();
    const std::vector<std::string> names{"ALPHA", "BETA", "GAMMA"};
    build_exploration_index(run.services.files, {(root / "d/CORPUS").string(), names},
                            (root / "d/CORPUS/REPERTOIRE_VRDN_INDEX").string(), true);
    Window& home = app.form1().window;
    dialogs.choose_file("d:/CORPUS/REPERTOIRE.txt");
    app.run([&] { home.user_choose(*home.find_menu("smn_op")); });
    home.control("PART_CRIT_OPT", 2).set_value(1);
    dialogs.answer("1-4");
    app.run([&] { app.form1().index.NIVEAU_VAL_NEW_Click(); });
}

}  // namespace vd::testing
