#include "tagging/autotag/automatic_pass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "platform/failure.h"
#include "platform/clock.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "support/bytes.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

const fs::path fixtures = VIRDALON_FIXTURES;

std::string bytes_of(const fs::path& path) { return vd::testing::read_bytes(path); }

// A drive "c" holding the fixture resource folder (with empty files for the buckets it leaves out) and a
// copy of the fixture corpus, both under the test's own scratch folder.
struct Workspace {
    explicit Workspace(std::string_view name) : root(fs::path(VIRDALON_SCRATCH) / name), files(drives(root)) {
        fs::remove_all(root);
        const fs::path resources = root / "c" / "KELMORAN" / "kelmo_res";
        fs::create_directories(resources);
        fs::copy(fixtures / "kelmo_res_autotag", resources, fs::copy_options::recursive);
        for (std::int32_t length = 1; length <= 15; ++length)
            for (std::int32_t letter = 1; letter <= 20; ++letter) {
                const fs::path bucket = resources / "dico" / "sorven" / FICHIER_SEAU(length, letter);
                if (!fs::exists(bucket)) std::ofstream(bucket, std::ios::binary);
            }
        fs::create_directories(root / "corpus");
        fs::copy(fixtures / "corpus_autotag" / "SORVEN_TT", root / "corpus" / "SORVEN_TT", fs::copy_options::recursive);
        corpus = (root / "corpus").string();
    }

    static DriveTable drives(const fs::path& root) {
        DriveTable table;
        table.map('c', root / "c");
        return table;
    }

    fs::path tagged(std::string_view name) const { return root / "corpus" / "SORVEN_TT" / name; }

    fs::path root;
    FileSystem files;
    FixedClock clock;
    std::string corpus;
};

struct RecordingDisplay : PassDisplay {
    void dictionary_loading() override { events.push_back("loading"); }
    void recognition_started() override { events.push_back("recognition"); }
    void text_started(std::size_t number, std::size_t total) override {
        events.push_back("text " + std::to_string(number) + "/" + std::to_string(total));
    }
    void context_pass_started() override { events.push_back("context"); }
    std::vector<std::string> events;
};

const std::vector<std::string> list = {"texte1", "texte2"};

}  // namespace

TEST(AutomaticPass, FixtureCorpusTaggedTextsReportsAndSummary) {
    Workspace w("full");
    RecordingDisplay display;
    const std::optional<AutomaticPassResult> result = run_automatic_pass(w.files, w.clock, "c", w.corpus, list, display);
    ASSERT_TRUE(result.has_value());

    for (const char* name : {"texte1.txt", "texte2.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bytes_of(w.tagged(name)), bytes_of(fixtures / "corpus_autotag" / "expected" / name));
        EXPECT_EQ(bytes_of(w.tagged("AVANT_AUTOMATE_SIMPLES") / name),
                  bytes_of(fixtures / "corpus_autotag" / "SORVEN_TT" / name));
    }
    for (const char* report : {"#INDEX_ms.txt", "#INDEX_LEMMES.txt", "#F_ETAT.txt", "#BILAN.txt"}) {
        SCOPED_TRACE(report);
        ASSERT_TRUE(fs::exists(w.tagged(report)));
        EXPECT_EQ(bytes_of(w.tagged(report)), bytes_of(fixtures / "corpus_autotag" / "expected" / report));
    }

    const std::vector<std::string> summary = pass_summary(*result, "1 secondes");
    // An array of views first: clang 14 crashes on a container initialized straight from "..."_w literals.
    constexpr std::string_view expected_lines[] = {
        "Phase d'étiquetage automatique terminée en 1 secondes"_w,
        "      26 cas reconnus.",
        "      dont 15 étiquetages univoques"_w,
        "      et 11 étiquetages pluriels. "_w,
        "      4 formes non identifiées."_w,
        "        7 identifications, 1 simplification\r\nsur 10 cas soumis. ",
    };
    const std::vector<std::string> expected(std::begin(expected_lines), std::end(expected_lines));
    EXPECT_EQ(summary, expected);
    EXPECT_EQ(result->context.nb_positions, 40);

    const std::vector<std::string> events = {"loading", "recognition", "text 1/2", "text 2/2", "context"};
    EXPECT_EQ(display.events, events);
}

TEST(AutomaticPass, SecondRunTagsNothingNewAndBacksUpTheFirstResult) {
    Workspace w("second_run");
    PassDisplay display;
    ASSERT_TRUE(run_automatic_pass(w.files, w.clock, "c", w.corpus, list, display));
    const std::string first = bytes_of(w.tagged("texte1.txt"));
    const std::optional<AutomaticPassResult> again = run_automatic_pass(w.files, w.clock, "c", w.corpus, list, display);
    ASSERT_TRUE(again.has_value());
    // The counts are this run's: nothing is left to tag but the four unknown forms.
    EXPECT_EQ(again->dictionary.nb_etiquetages_univoques, 0);
    EXPECT_EQ(again->dictionary.nb_etiquetages_pluriels, 0);
    EXPECT_EQ(again->dictionary.nb_formes_non_identifiees, 4);
    EXPECT_EQ(again->context.nb_cas_soumis, 3);
    EXPECT_EQ(again->context.nb_identifications, 0);
    EXPECT_EQ(bytes_of(w.tagged("texte1.txt")), first);
    // The first backup keeps the text as segmentation left it; the second run's goes to a folder of
    // its own, holding the text as the first run left it.
    EXPECT_EQ(bytes_of(w.tagged("AVANT_AUTOMATE_SIMPLES") / "texte1.txt"),
              bytes_of(fixtures / "corpus_autotag" / "SORVEN_TT" / "texte1.txt"));
    EXPECT_EQ(bytes_of(w.tagged("AVANT_AUTOMATE_SIMPLES") / "20240102_030405" / "texte1.txt"), first);
    EXPECT_EQ(bytes_of(w.tagged("#INDEX_ms.txt")), bytes_of(fixtures / "corpus_autotag" / "expected" / "#INDEX_ms.txt"));
}

TEST(AutomaticPass, ANameListedTwiceKeepsTheFirstBackup) {
    Workspace w("twice");
    PassDisplay display;
    const std::vector<std::string> twice = {"texte1", "TEXTE1"};
    ASSERT_TRUE(run_automatic_pass(w.files, w.clock, "c", w.corpus, twice, display));
    EXPECT_EQ(bytes_of(w.tagged("AVANT_AUTOMATE_SIMPLES") / "texte1.txt"),
              bytes_of(fixtures / "corpus_autotag" / "SORVEN_TT" / "texte1.txt"));
    EXPECT_EQ(bytes_of(w.tagged("texte1.txt")), bytes_of(fixtures / "corpus_autotag" / "expected" / "texte1.txt"));
}

TEST(AutomaticPass, MissingTaggedTextsFolderWritesNothing) {
    Workspace w("no_sorven");
    fs::remove_all(w.root / "corpus" / "SORVEN_TT");
    PassDisplay display;
    EXPECT_FALSE(run_automatic_pass(w.files, w.clock, "c", w.corpus, list, display).has_value());
    EXPECT_TRUE(fs::is_empty(w.root / "corpus"));
}

TEST(AutomaticPass, FailuresLeaveEveryTextAsItWas) {
    struct Case {
        std::string_view name;
        fs::path removed;             // resource file removed before the run
        std::vector<std::string> names;
        std::string_view file_named;  // the end of the file the failure names
    };
    const Case cases[] = {
        {"missing dictionary bucket", fs::path("dico") / "sorven" / "7f.txt", list, "sorven/7f.txt"},
        {"missing context list", fs::path("utilitaires") / "POSTCLIT_DESAMB.txt", list, "POSTCLIT_DESAMB.txt"},
        {"name leaving the folder", {}, {"texte1", "../texte2"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace w("failure");
        if (!c.removed.empty()) fs::remove(w.root / "c" / "KELMORAN" / "kelmo_res" / c.removed);
        PassDisplay display;
        try {
            run_automatic_pass(w.files, w.clock, "c", w.corpus, c.names, display);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_TRUE(failure.file().ends_with(c.file_named)) << failure.file();
        }
        EXPECT_EQ(bytes_of(w.tagged("texte1.txt")), bytes_of(fixtures / "corpus_autotag" / "SORVEN_TT" / "texte1.txt"));
        EXPECT_FALSE(fs::exists(w.tagged("AVANT_AUTOMATE_SIMPLES") / "texte1.txt"));
    }
}

namespace {

// A pass killed part way, then run again (issue 47): the backups of the first run keep the texts as
// segmentation left them, what the killed run set aside is gone, and the texts end as one whole run
// leaves them.
TEST(AutomaticPass, ARetryAfterAKilledRunLosesNothing) {
    for (const bool decided : {false, true}) {
        SCOPED_TRACE(decided ? "killed once the texts were decided" : "killed before");
        Workspace w("killed");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed before the list of the texts' set is written, or with the second text's rewrite
            // aside, before its rename.
            const std::string rewritten = bytes_of(fixtures / "corpus_autotag" / "expected" / "texte2.txt");
            w.files.set_before_rename([&](const fs::path& temporary) {
                if (!fs::is_regular_file(temporary)) return;  // the backup's folder taking its name
                const std::string bytes = bytes_of(temporary);
                // The set's list names the backup first, then the texts.
                if (decided ? bytes == rewritten : bytes.starts_with("AVANT_AUTOMATE_SIMPLES/texte1.txt\r\n")) ::raise(SIGKILL);
            });
            PassDisplay display;
            run_automatic_pass(w.files, w.clock, "c", w.corpus, list, display);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
        const fs::path aside = w.tagged(".virdalon-ensemble");
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(bytes_of(w.tagged("texte2.txt")), bytes_of(fixtures / "corpus_autotag" / "SORVEN_TT" / "texte2.txt"));

        PassDisplay display;
        ASSERT_TRUE(run_automatic_pass(w.files, w.clock, "c", w.corpus, list, display));
        EXPECT_FALSE(fs::exists(aside));
        for (const char* name : {"texte1.txt", "texte2.txt"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(bytes_of(w.tagged("AVANT_AUTOMATE_SIMPLES") / name),
                      bytes_of(fixtures / "corpus_autotag" / "SORVEN_TT" / name));
            EXPECT_EQ(bytes_of(w.tagged(name)), bytes_of(fixtures / "corpus_autotag" / "expected" / name));
        }
    }
}

}  // namespace

// Both steps line by line give what the dictionary application then the context pass give over the
// whole text: the same text, counts and positions, whatever lines the dictionary empties or drops.
TEST(AutomaticPass, OnePassOverATextGivesWhatTheTwoStepsGive) {
    DictionaryTable table;
    table.add_bucket_text(CLE_ALPHA_LONGUEUR("chat"), "chat,0.SM:s\r\n", "4c.txt");
    table.add_bucket_text(CLE_ALPHA_LONGUEUR("ferme"), "ferme,0.SF:s/1r.V:3s/0.J:fs\r\n", "5f.txt");
    table.add_bucket_text(CLE_ALPHA_LONGUEUR("la"), "la,0.DFS/0.P:fs\r\n", "2l.txt");
    // Lemmas written with a blank or "=", and a form holding ">", would make tags that a parse reads
    // otherwise than they were written: the loader refuses them, so no such tag is ever written.
    EXPECT_THROW(table.add_bucket_text(CLE_ALPHA_LONGUEUR("matou"), "matou,0 x=y.SM:s\r\n", "5m.txt"), Failure);
    EXPECT_THROW(table.add_bucket_text(CLE_ALPHA_LONGUEUR("ferme>"), "ferme>,0.SF:s/1r.V:3s\r\n", "6f.txt"), Failure);
    EXPECT_THROW(table.add_bucket_text(CLE_ALPHA_LONGUEUR("loup"), "loup,0 z.SM:s/0.SF:s/1r.V:3s\r\n", "4l.txt"), Failure);
    table.add_bucket_text(CLE_ALPHA_LONGUEUR("loup"), "loup,0.SM:s/0.SF:s/1r.V:3s\r\n", "4l.txt");
    ContextResources resources;
    resources.add_context_entries("il\t3\t\r\n", 1, "preverb.txt");
    resources.add_context_entries("D\t3\r\nla\t3\r\n", 2, "prenom.txt");
    resources.add_context_entries("", 3, "prevernom.txt");
    resources.add_postclitics("-il\t3\r\n", "POSTCLIT_DESAMB.txt");
    resources.add_verb_classes("VERBE\tC2\tC3\tC4\r\n", "CATEGORIES_DE_VERBES_.txt");
    const std::string_view texts[] = {
        "",
        "\r\n\r\n",
        "<M f=la >la <M f=ferme >ferme<PC f=. l=PT >.\r\n<M f=chat >chat",
        "<M >\r\n<M f=chat >chat\r\n",
        "<M > reste\r\n<M >\r\n\r\n<M f=ferme >ferme",
        "a\rb\n<M f=la >la\r\r\n<M f=ferme >ferme-<M f=-il >-il\n",
        "<VRDN_ATTR TITRE=x >\r\n<M f=chat >chat <M > <M f=ferme >ferme\r\n",
        "<M f=la >la <M f=matou >matou <M f=loup >loup <M f=ferme>ferme <M f=a<b >a<b <PC l=PT > <M f=chat l=chat_SM >",
        "<M f=la >la <br <M f=ferme >ferme <MC f=a_b l=a_b_A x=y >a b <M f=ferme >ferme",
    };
    std::int64_t nb_cases = 0;
    for (const std::string_view text : texts) {
        SCOPED_TRACE(text);
        DictionaryApplication dictionary(table);
        AmbiguityLog log;
        ContextPass context(resources, log);
        std::string tagged, two_steps;
        dictionary.rewrite_text(text, tagged);
        context.rewrite_text(tagged, two_steps);
        AmbiguityIndex index;
        log.replay(index, 0);

        DictionaryApplication dictionary1(table);
        AmbiguityLog log1;
        ContextPass context1(resources, log1);
        OnePassBuffers buffers;
        std::string one_pass;
        rewrite_text_in_one_pass(dictionary1, context1, text, buffers, one_pass);
        AmbiguityIndex index1;
        log1.replay(index1, 0);

        EXPECT_EQ(one_pass, two_steps);
        EXPECT_EQ(dictionary1.counts().nb_etiquetages_univoques, dictionary.counts().nb_etiquetages_univoques);
        EXPECT_EQ(dictionary1.counts().nb_etiquetages_pluriels, dictionary.counts().nb_etiquetages_pluriels);
        EXPECT_EQ(dictionary1.counts().nb_formes_non_identifiees, dictionary.counts().nb_formes_non_identifiees);
        EXPECT_EQ(context1.counts().nb_positions, context.counts().nb_positions);
        EXPECT_EQ(context1.counts().nb_cas_soumis, context.counts().nb_cas_soumis);
        EXPECT_EQ(context1.counts().nb_identifications, context.counts().nb_identifications);
        EXPECT_EQ(context1.counts().nb_simplifications, context.counts().nb_simplifications);
        EXPECT_EQ(index1.nb_keys(), index.nb_keys());
        EXPECT_EQ(index1.nb_classes(), index.nb_classes());
        nb_cases += context.counts().nb_cas_soumis;
    }
    EXPECT_GT(nb_cases, 0);  // the context pass had words to work on
}

// A full disk at any write of the pass leaves every text and report as it was and no backup, and says
// that nothing was written; with room, the run gives every text and report, and the backup.
TEST(AutomaticPass, AFullDiskLeavesEveryTextAsItWas) {
    for (const std::vector<std::string>& names : {list, std::vector<std::string>{"texte1", "texte2", "TEXTE1"}}) {
        SCOPED_TRACE(names.size());
        Workspace roomy("full_disk_roomy");
        const std::map<std::string, std::string> before = vd::testing::contents_under(roomy.tagged(""));
        PassDisplay display;
        ASSERT_TRUE(run_automatic_pass(roomy.files, roomy.clock, "c", roomy.corpus, names, display));
        const std::uint64_t writes = roomy.files.writes_counted();
        ASSERT_GT(writes, 3u);
        for (std::uint64_t n = 1; n <= writes; ++n) {
            SCOPED_TRACE(n);
            Workspace w("full_disk");
            w.files.fill_disk_at(n);
            std::string failure;
            try {
                run_automatic_pass(w.files, w.clock, "c", w.corpus, names, display);
            } catch (const Failure& f) {
                failure = f.what_failed();
            }
            std::map<std::string, std::string> left = vd::testing::contents_under(w.tagged(""));
            if (failure.empty()) {
                // Only renames were left, which a full disk lets through.
                EXPECT_EQ(left, vd::testing::contents_under(roomy.tagged("")));
                continue;
            }
            // The backup goes with the new texts: a full disk leaves neither.
            EXPECT_NE(failure.find("disque plein"), std::string::npos) << failure;
            EXPECT_EQ(left, before);
            EXPECT_FALSE(fs::exists(w.tagged("AVANT_AUTOMATE_SIMPLES")));
            EXPECT_NE(failure.find("rien n'a été écrit"_w), std::string::npos) << failure;
        }
    }
}
