#include "tagging/unknowns/decision_records.h"
#include "tagging/unknowns/entry_editor.h"
#include "tagging/unknowns/identification_session.h"
#include "tagging/unknowns/session_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/failure.h"
#include "platform/text.h"
#include "support/bytes.h"
#include "support/killed_save.h"
#include "toolkit/bucket_keys.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

std::vector<SessionCase> cases(int n) {
    std::vector<SessionCase> out;
    for (int i = 1; i <= n; ++i) out.push_back({"f" + std::to_string(i), i, std::string(i % 3 == 0 ? "" : "a\r\nb\r\n")});
    return out;
}

TEST(DecisionRecords, RecordsOfEachDecision) {
    const std::string_view aujourdhui = "aujourd'hui";
    EXPECT_EQ(record_nothing(aujourdhui), "3\taujourd'hui");
    EXPECT_EQ(record_proper_noun(false, aujourdhui), "1\taujourd'hui,N");
    EXPECT_EQ(record_proper_noun(true, "paris"), "0\tparis,N");
    EXPECT_EQ(record_foreign(2, aujourdhui), "5\t09_aujourd'hui");
    EXPECT_EQ(record_foreign(9, "Xyz"), "5\t04_Xyz");
    EXPECT_EQ(record_word_correction("Chat", "chats", true), "2\tChat\tchats\r\n");
    EXPECT_EQ(record_word_correction("Chat", "", false), "2\tChat\t");
    // Issue 102: blanks typed around the correction are no part of it.
    EXPECT_EQ(record_word_correction("Chat", " chats\xA0", true), "2\tChat\tchats\r\n");
    EXPECT_EQ(complex_line("le chat dort", "le chat dors"), "3\tle chat dort\tle chat dors\r\n");
    EXPECT_TRUE(is_complex_record("3\ta\tb\r\n"));
    EXPECT_FALSE(is_complex_record("3\taujourd'hui"));
}

TEST(DecisionRecords, CorrectionProposals) {
    SuggestionTable suggestions;
    suggestions.append(CLE_ALPHA_LONGUEUR("chat"), "chat", "chats");
    suggestions.append(CLE_ALPHA_LONGUEUR("chat"), "chat", "chatte");  // a later entry is never proposed
    suggestions.append(CLE_ALPHA_LONGUEUR("Chien"), "Chien", "chiens");
    suggestions.append(CLE_ALPHA_LONGUEUR("vide"), "vide", "");
    struct Row {
        std::string_view mot;
        std::string_view text;
        bool red;
    };
    const Row rows[] = {{"chat", "chats", true},          {"chien", "chien", false},
                        {"porte-monnaie", "portemonnaie", true}, {"a-b-c", "ab-c", true},
                        {"vide", "vide", false},          {"rat", "rat", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mot);
        const CorrectionProposal p = correction_proposal(r.mot, suggestions);
        EXPECT_EQ(p.text, r.text);
        EXPECT_EQ(p.red, r.red);
    }
}

TEST(DecisionRecords, LineTakingAndEscapes) {
    const std::string text = "le chat dort\r\nun autre\r\n";
    EXPECT_EQ(take_line(text, 5), "le chat dort");
    EXPECT_EQ(take_line(text, 0), "le chat dort");
    EXPECT_EQ(take_line(text, 14), "un autre");
    EXPECT_EQ(take_line(text, 18), "un autre");
    EXPECT_EQ(take_line("", 0), "");
    const std::string record = "3\ta\\b\tc\r\n3\td\te\r\n";
    EXPECT_EQ(escape_record(record), "3\ta\\\\b\tc\\r\\n3\td\te\\r\\n");
    EXPECT_EQ(unescape_record(escape_record(record)), record);
}

TEST(EntryEditor, RecordsAndCodes) {
    EXPECT_EQ(entry_record(true, "cheval", category(0).code, inflection_code(category(0).list, 2, false)),
              "0\tcheval,SM\t3");
    EXPECT_EQ(entry_record(false, "aimer", category(4).code, inflection_code(category(4).list, 0, true)),
              "1\taimer,V\t1_D");
    EXPECT_EQ(inflection_code(InflectionList::verbs, std::nullopt, true), "_D");
    EXPECT_EQ(inflection_code(InflectionList::nouns, 6, false), "0");
    EXPECT_EQ(inflection_code(InflectionList::adjectives, 27, false), "0");
    EXPECT_EQ(inflection_code(InflectionList::adjectives, 26, false), "27");
    EXPECT_EQ(inflection_code(InflectionList::verbs, 74, false), "0");
    EXPECT_EQ(inflection_code(InflectionList::nouns, std::nullopt, false), "");
    EXPECT_EQ(entry_record(true, "vite", category(5).code, inflection_code(category(5).list, 3, true)), "0\tvite,A\t");
    EXPECT_EQ(entry_record(true, "\tvite \xA0", category(5).code, ""), "0\tvite,A\t");  // typed blanks trimmed
    EXPECT_EQ(category(18).code, "DIVERS");
    EXPECT_EQ(category(17).caption, "abréviation"_w);
    EXPECT_EQ(cut_lemma("chevaux", 2), "cheva");
    EXPECT_EQ(cut_lemma("cheva", 1), "chev");
    EXPECT_EQ(cut_lemma("ab", 3), "");
}

TEST(IdentificationSessionState, AdvanceSavesEveryTenthCaseAndEndsOnTheLast) {
    IdentificationSession s("_FC", cases(25), 0, {});
    EXPECT_EQ(s.cas_session(), 1);
    for (int n = 1; n < 9; ++n) EXPECT_FALSE(s.advance().save);
    const auto step = s.advance();  // case 9 decided
    EXPECT_EQ(s.cas_session(), 10);
    EXPECT_EQ(step.save, 9);
    EXPECT_EQ(s.end_count(), 9);
    for (int n = 10; n < 19; ++n) EXPECT_FALSE(s.advance().save);
    EXPECT_EQ(s.advance().save, 19);  // case 19 decided

    IdentificationSession last("_NP", cases(3), 2, {"3\ta", "3\tb"});
    EXPECT_EQ(last.cas_session(), 3);
    EXPECT_EQ(last.decisions_session()[2], "3\tb");
    const auto end = last.advance();
    EXPECT_TRUE(end.ends);
    EXPECT_EQ(end.save, 3);
}

TEST(IdentificationSessionState, ReviewJumpsAndReturns) {
    IdentificationSession s("_FC", cases(30), 24, {});
    ASSERT_EQ(s.cas_session(), 25);
    const auto forms = s.review_forms();
    ASSERT_EQ(forms.size(), 10u);
    EXPECT_EQ(forms.front(), "f24");
    EXPECT_EQ(forms.back(), "f15");
    EXPECT_FALSE(s.jump_back(11));
    const auto jump = s.jump_back(3);
    ASSERT_TRUE(jump);
    EXPECT_FALSE(jump->save);
    EXPECT_EQ(s.cas_session(), 22);
    EXPECT_EQ(s.current().occurrences, 3);  // "a", "b" and the empty piece after the last CR LF
    EXPECT_EQ(s.end_count(), 24);           // the end while revising counts up to the case left
    s.record("3\tf22");
    EXPECT_FALSE(s.advance().save);
    EXPECT_EQ(s.cas_session(), 25);
    EXPECT_EQ(s.decisions_session()[22], "3\tf22");

    IdentificationSession t("_FC", cases(30), 22, {});
    EXPECT_EQ(t.jump_back(3)->save, 20);  // from 23, landing on a multiple of ten saves up to it
    IdentificationSession u("_FC", cases(30), 23, {});
    EXPECT_FALSE(u.jump_back(3)->save);
    EXPECT_EQ(u.current().forme, "f21");
    EXPECT_EQ(u.current().occurrences, 1);  // no concordance: one empty piece

    IdentificationSession first("_FC", cases(5), 0, {});
    EXPECT_TRUE(first.review_forms().empty());
    EXPECT_FALSE(first.jump_back(1));  // nothing before case 1
}

TEST(IdentificationSessionState, ComplexLinesReplaceThenAppend) {
    IdentificationSession s("_FC", cases(3), 0, {"3\told"});
    s.case_shown();
    s.add_complex_line("3\tx\ty\r\n");
    s.add_complex_line("3\tz\tw\r\n");
    EXPECT_EQ(s.decisions_session()[1], "3\tx\ty\r\n3\tz\tw\r\n");
}

class SessionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "MANQUANTS");
        dossier_ = (root_ / "MANQUANTS").string();
    }
    void write(const std::string& name, std::string_view bytes) {
        ASSERT_TRUE(vd::testing::write_bytes(root_ / "MANQUANTS" / name, bytes));
    }
    std::string read(const fs::path& path) { return vd::testing::read_bytes(path); }
    std::string manquants(const std::string& name) { return read(root_ / "MANQUANTS" / name); }

    fs::path root_;
    std::string dossier_;
    FileSystem files_{DriveTable{}};
};

TEST_F(SessionFiles, SaveFilesBothSessionsAndComplexCorrectionsApart) {
    // The NP session saved two records earlier; the FC session now saves three.
    write("DECISIONS_NP.txt", "0\tparis,N\r\n5\t02_London\r\n");
    write("ETAT_NP.txt", "2");
    write("CANDIDATS_COMP.txt", "pomme de terre");
    IdentificationSession s("_FC", cases(5), 0, {});
    s.record("2\tChat\tchats\r\n");
    s.advance();
    s.case_shown();
    s.add_complex_line("3\tle chat\\dort\tle chat dors\r\n");
    s.advance();
    s.record("3\tblorp");
    s.advance();
    s.record("0\tnon,A\t");  // case 4: after the save
    ENREGISTRER_SESSION(files_, dossier_, s, 3, "", "Jean Valjean\r\n");

    EXPECT_EQ(read(root_ / "MANQUANTS_TRX.txt"),
              "2\tChat\tchats\r\n\r\n3\tle chat\\dort\tle chat dors\r\n\r\n3\tblorp\r\n");
    EXPECT_EQ(manquants("DECISIONS_FC.txt"), "2\tChat\tchats\\r\\n\r\n3\tle chat\\\\dort\tle chat dors\\r\\n\r\n3\tblorp\r\n");
    EXPECT_EQ(manquants("DICO_GEN.txt"), "paris,N\r\n");
    EXPECT_EQ(manquants("DICO_PARTIC.txt"), "");
    EXPECT_EQ(manquants("CORRECTIONS.txt"), "Chat\tchats\r\n\r\n");
    EXPECT_EQ(manquants("INCORRECTIONS.txt"), "blorp\r\n");
    EXPECT_EQ(manquants("CORRECTIONS_COMPLEXES.txt"), "le chat\\dort\tle chat dors\r\n");
    EXPECT_EQ(manquants("ETRANGERS.txt"), "02_London\r\n");
    EXPECT_EQ(manquants("ETAT_FC.txt"), "3");
    EXPECT_EQ(manquants("CANDIDATS_COMP.txt"), "pomme de terre\r\n");
    EXPECT_EQ(manquants("CANDIDATS_NOMP.txt"), "Jean Valjean\r\n");

    // A later sitting of the FC list reloads the three saved records.
    write("LISTE_FC.txt", "f1\t1\r\nf2\t2\r\nf3\t3\r\nf4\t4\r\nf5\t5\r\n");
    write("CORR_SUGGESTIONS.txt", "chat\tchats\r\n");
    const SessionOpening o = read_session(files_, dossier_, "_FC");
    EXPECT_EQ(o.etat, 3);
    EXPECT_EQ(o.records, (std::vector<std::string>{"2\tChat\tchats\r\n", "3\tle chat\\dort\tle chat dors\r\n",
                                                   "3\tblorp"}));
    EXPECT_EQ(o.cases.size(), 5u);
    EXPECT_EQ(o.cases[1].occurrences, 2);
    EXPECT_FALSE(o.limit_reached);
    EXPECT_EQ(correction_proposal("chat", o.suggestions).text, "chats");
}

TEST_F(SessionFiles, OpeningReadsAtMostFiveThousandCases) {
    std::string list;
    for (int i = 1; i <= 5001; ++i) list += "f" + std::to_string(i) + "\t4\r\n";
    write("LISTE_NP.txt", list);
    write("ETAT_NP.txt", "0");
    fs::create_directories(root_ / "MANQUANTS" / "CONC_NP");
    std::ofstream(root_ / "MANQUANTS" / "CONC_NP" / "2.txt", std::ios::binary) << "x\r\n";
    const SessionOpening o = read_session(files_, dossier_, "_NP");
    EXPECT_TRUE(o.limit_reached);
    EXPECT_EQ(o.cases.size(), 5000u);
    EXPECT_EQ(o.cases[1].concordance, "x\r\n");
    EXPECT_EQ(o.cases[0].concordance, "");

    write("ETAT_NP.txt", "deux");
    EXPECT_THROW(read_session(files_, dossier_, "_NP"), Failure);
}

// The opening makes the trace files that are missing as one set: a disk full at any of its writes leaves
// the one file there before and none of the five others, and says the disk is full; once the set is
// decided (only renames left, which a full disk lets through), all six stand.
TEST_F(SessionFiles, TraceFilesAppearTogetherOrNotAtAll) {
    const auto traces_on_disk = [&] {
        std::vector<std::string> present;
        for (int i = 0; i <= 5; ++i)
            if (fs::exists(root_ / "MANQUANTS" / ("MNQVUS" + std::to_string(i) + ".txt"))) present.push_back(std::to_string(i));
        return present;
    };
    const std::vector<std::string> before{"2"}, all{"0", "1", "2", "3", "4", "5"};
    write("MNQVUS2.txt", "kept");
    FileSystem roomy{DriveTable{}};
    create_trace_files(roomy, dossier_);
    ASSERT_EQ(traces_on_disk(), all);
    EXPECT_EQ(manquants("MNQVUS2.txt"), "kept");
    const std::uint64_t writes = roomy.writes_counted();

    int failures = 0;
    for (std::uint64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        for (int i : {0, 1, 3, 4, 5}) fs::remove(root_ / "MANQUANTS" / ("MNQVUS" + std::to_string(i) + ".txt"));
        FileSystem full{DriveTable{}};
        full.fill_disk_at(n);
        try {
            create_trace_files(full, dossier_);
            EXPECT_EQ(traces_on_disk(), all);
        } catch (const Failure& f) {
            ++failures;
            EXPECT_NE(f.message().find("disque plein"), std::string::npos) << f.message();
            EXPECT_EQ(traces_on_disk(), before);
        }
        EXPECT_EQ(manquants("MNQVUS2.txt"), "kept");
        EXPECT_TRUE(!fs::exists(root_ / ".virdalon-ensemble") || fs::is_empty(root_ / ".virdalon-ensemble"));
    }
    // Each of the five files written aside, and the list that decides the set, can meet the full disk.
    EXPECT_GE(failures, 6);
}

// A save killed in a child process just before each of its renames: the list of the set first, then
// the eleven files. The next opening completes or drops what the kill left: it then reads the files of
// the save before or of this one, never a mix (a state counting records the decision files lack).
TEST_F(SessionFiles, ASaveKilledHalfWayLeavesTheSetBeforeOrThisOne) {
    const char* const set_files[] = {"MANQUANTS_TRX.txt",        "MANQUANTS/DECISIONS_FC.txt",
                                     "MANQUANTS/DICO_GEN.txt",    "MANQUANTS/DICO_PARTIC.txt",
                                     "MANQUANTS/CORRECTIONS.txt", "MANQUANTS/INCORRECTIONS.txt",
                                     "MANQUANTS/ETRANGERS.txt",   "MANQUANTS/CORRECTIONS_COMPLEXES.txt",
                                     "MANQUANTS/ETAT_FC.txt",     "MANQUANTS/CANDIDATS_COMP.txt",
                                     "MANQUANTS/CANDIDATS_NOMP.txt"};
    const auto set_on_disk = [&] {
        std::vector<std::string> bytes;
        for (const char* name : set_files) bytes.push_back(read(root_ / name));
        return bytes;
    };
    // A session whose first case an earlier save holds, and two more cases decided.
    const auto session_saved_once = [&] {
        fs::remove_all(root_);
        fs::create_directories(root_ / "MANQUANTS");
        write("LISTE_FC.txt", "f1\t1\r\nf2\t2\r\nf3\t3\r\nf4\t4\r\n");
        write("ETAT_FC.txt", "0");
        IdentificationSession s("_FC", cases(4), 0, {});
        s.record("0\tun,N");
        s.advance();
        ENREGISTRER_SESSION(files_, dossier_, s, 1, "comp1", "");
        s.record("2\tChat\tchats\r\n");
        s.advance();
        s.record("5\t02_London");
        s.advance();
        return s;
    };
    // Saves cases 1 to 3 in a child killed just before its rename number `kill_at` (from 1); returns -1
    // when the child was killed, else the number of renames of its save.
    const auto save_killed_at = [&](const IdentificationSession& s, int kill_at) {
        return vd::testing::save_killed_at_rename(
            files_, kill_at, [&] { ENREGISTRER_SESSION(files_, dossier_, s, 3, "comp2", "nomp2"); });
    };

    session_saved_once();
    const std::vector<std::string> old_set = set_on_disk();
    ASSERT_EQ(save_killed_at(session_saved_once(), 0), 12);
    const std::vector<std::string> new_set = set_on_disk();
    // The two cases added change every file but the three decision files they send nothing to and
    // DICO_GEN, which the first case alone fills.
    for (std::size_t k = 0; k < new_set.size(); ++k) {
        if (k != 2 && k != 3 && k != 5 && k != 7) {
            EXPECT_NE(new_set[k], old_set[k]) << set_files[k];
        }
    }

    for (int kill_at = 1; kill_at <= 12; ++kill_at) {
        SCOPED_TRACE(kill_at);
        const IdentificationSession s = session_saved_once();
        ASSERT_EQ(save_killed_at(s, kill_at), -1);
        EXPECT_TRUE(fs::exists(root_ / ".virdalon-ensemble"));
        const SessionOpening next = read_session(files_, dossier_, "_FC");
        EXPECT_FALSE(fs::exists(root_ / ".virdalon-ensemble"));
        EXPECT_EQ(set_on_disk(), kill_at == 1 ? old_set : new_set);
        EXPECT_EQ(next.etat, kill_at == 1 ? 1 : 3);
        EXPECT_EQ(next.records.size(), static_cast<std::size_t>(next.etat));
    }
}

}  // namespace
}  // namespace vd
