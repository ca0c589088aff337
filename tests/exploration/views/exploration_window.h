#pragma once
// The home window over a small indexed corpus, opened and validated without partition, with
// helpers to run queries through the panel and to read the panes.

#include <string>
#include <vector>

#include "exploration/index/query_engine.h"
#include "exploration/views/exploration_corpus.h"
#include "exploration/views/full_text.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "support/headless_app.h"

namespace vd::testing {

class ExplorationWindow : public HeadlessApp {
protected:
    // Starts the application over `texts` (drive d) and loads the corpus (see write_indexed_corpus).
    void open_corpus(const CorpusTexts& texts, const std::string& short_titles = {}, bool lemmas = true) {
        drive('c', true);
        const fs::path d = drive('d', false);
        FileSystem files(drives_);
        write_indexed_corpus(files, d / "CORPUS", texts, short_titles, lemmas);
        start();
        dialogs_.choose_file("d:/CORPUS/LISTE.txt");
        ASSERT_EQ(press(home(), "Ctrl+O"), Window::KeyOutcome::menu_chosen);
        ASSERT_TRUE(click(home(), "PART_CRIT_OPT", 10));
        ASSERT_TRUE(click(home(), "NIVEAU_VAL_NEW"));
        ASSERT_FALSE(app_->ended());
    }

    Form1& form() { return app_->form1(); }
    Window& home() { return app_->form1().window; }
    ControlRef control(std::string_view name, int index = -1) {
        return index < 0 ? home().control(name) : home().control(name, index);
    }
    fs::path index_folder() const { return root_ / "drive_d/CORPUS/LISTE_VRDN_INDEX"; }

    // A query of a single form, with or without the concordance box.
    void query(std::string_view form_text, bool concordance = true) {
        press(home(), "Ctrl+R");
        ControlRef box = control("CFP_CB", 0);
        if ((box.value() == 1) != concordance) {
            ASSERT_TRUE(click(home(), "CFP_CB", 0));
        }
        app_->run([&] { control("CFP_simple").set_text(form_text); });
        ASSERT_TRUE(click(home(), "CFP_valide"));
    }
    // Runs `act` through the dispatcher, as an input of the user.
    template <class Act>
    void input(Act act) { app_->run(act); }

    const QueryResults& results() { return *form().resultats_requete; }

    // The lines of a pane or file text cut at CR LF.
    static std::vector<std::string> lines_of(std::string_view text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = text.find("\r\n", start);
            lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            if (end == std::string_view::npos) break;
            start = end + 2;
        }
        if (!lines.empty() && lines.back().empty() && text.ends_with("\r\n")) lines.pop_back();
        return lines;
    }
};

}  // namespace vd::testing
