#include "tagging/unknowns/text_corrections.h"

#include <functional>

#include "corrections_fixture.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "support/small_disk.h"

namespace vd::testing {
namespace {

using TextCorrectionsTest = CorrectionsFixture;

TEST_F(TextCorrectionsTest, CorrectionTagsFallThroughToThePlainTag) {
    const std::vector<std::string> elided{"l", "qu"};
    const std::vector<std::string> postclitics{"moi", "t-il"};
    const struct {
        std::string_view correction, tags;
    } cases[] = {
        {"l'homme", "<M f=l' fz=1><M f=homme fz=1 >"},
        {"donne-moi", "<M f=donne fz=1><M f=-moi fz=1 >"},
        {"a priori", "<M f=a fz=1> <M f=priori fz=1 >"},
        {"a bon droit", "<M f=a fz=1> <M f=bon droit fz=1 >"},
        {"aujourd'hui", "<M f=aujourd'hui fz=1 >"},          // "aujourd" is no elided form
        {"porte-avions", "<M f=porte-avions fz=1 >"},        // "avions" is no post-clitic
        {"qu'est-ce que", "<M f=qu' fz=1><M f=est-ce que fz=1 >"},
        {"peut-\xeatre bien", "<M f=peut-\xeatre fz=1> <M f=bien fz=1 >"},
        {"faisait", "<M f=faisait fz=1 >"},
    };
    for (const auto& c : cases) EXPECT_EQ(corrected_word_tags(c.correction, elided, postclitics), c.tags) << c.correction;
}

TEST_F(TextCorrectionsTest, AutomaticCorrectionCopiesMarksAndCounts) {
    dictionary({"le", "chat", "homme"});
    bucket_line("rescor/rescor", "fesait", "fesait\tfaisait");
    bucket_line("rescor/rescor", "ecole", "ecole\t\xe9" "cole");
    bucket_line("rescor/rescor", "lhomme", "lhomme\tl'homme");
    bucket_line("rescor/rescor", "aujourdhui", "aujourdhui\taujourd'hui");
    // The accent table's pair for the same wrong form comes after the rescor pair: rescor wins.
    bucket_line("dico/sorven_accents", "ecole", "ecole\t\xe9" "col\xe9");
    bucket_line("dico/sorven_accents", "eleve", "eleve\t\xe9l\xe8ve");
    write(disk("corpus/SORVEN_TT/t1.txt"),
          "<VRDN t1>\r\n"
          "<M f=Fesait l=x_V > <M f=le > <M f=Chat ><br><M f=xv3 > <M f=ab > <M f=-t-il >\r\n"
          "\r\n"
          "<PC f=. > <M f=ecole > <M f=eleve > <M f=zorg k=3 > <M f=lhomme > <M f=aujourdhui >\r\n");
    write(disk("corpus/SORVEN_TT/t2.txt"), "<M f=zorg > <M f=zorg > <M f=Zorg > <M f=zorg > <M f=zorg >\r\n");
    const AutoCorrectionCounts counts =
        correct_texts_automatically(files(), res, corpus, {"t1", "t2"}, "20240102_030405", no_progress);
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/CORR_20240102_030405/t1.txt")),
              "<VRDN t1>\r\n"
              "<M f=faisait fz=1 > <M f=le > <M f=Chat ><br><M f=xv3 > <M f=ab > <M f=-t-il >\r\n"
              "<PC f=. > <M f=\xe9" "cole fz=1 > <M f=\xe9l\xe8ve fz=1 > <M f=zorg k=3  fz=2 > "
              "<M f=l' fz=1><M f=homme fz=1 > <M f=aujourd'hui fz=1 >\r\n");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/CORR_20240102_030405/t2.txt")),
              "<M f=zorg  fz=2 > <M f=zorg  fz=2 > <M f=Zorg  fz=2 > <M f=zorg  fz=2 > <M f=zorg  fz=2 >\r\n");
    EXPECT_EQ(read(disk("corpus/controle_corrections.txt")), "zorg\t5\r\nZorg\t1\r\n");
    EXPECT_EQ(counts.nb_mots_texte, 16);  // the <PC > tag is no word
    EXPECT_EQ(counts.inconnus, 11);
    EXPECT_EQ(counts.resolus, 5);
    EXPECT_EQ(counts.non_resolus, 6);
    EXPECT_EQ(auto_correction_message(counts),
              "Termin\xe9 !\r\n16 mots\r\n11 inconnus\r\n5 r\xe9solus\r\n6 non-r\xe9solus");
}

TEST_F(TextCorrectionsTest, AutomaticCorrectionChecksEveryTextBeforeWriting) {
    write(disk("corpus/SORVEN_TT/t1.txt"), "<M f=zorg >\r\n");
    EXPECT_THROW(correct_texts_automatically(files(), res, corpus, {"t1", "absent"}, "20240102_030405", no_progress), Failure);
    EXPECT_FALSE(fs::exists(disk("corpus/SORVEN_TT/CORR_20240102_030405")));
    EXPECT_FALSE(fs::exists(disk("corpus/controle_corrections.txt")));
}

// What a run on a full disk said and left in the corpus folder: the failure, then each file with its bytes.
std::string outcome_in(const fs::path& folder, const std::function<void()>& run) {
    std::string said = "no failure";
    try {
        run();
    } catch (const Failure& failure) {
        said = failure.what_failed();
    }
    std::string out = said + "\n";
    for (const auto& [name, bytes] : files_under(folder)) out += name + "=" + bytes + "\n";
    return out;
}

// Issue 102: the corrected texts were committed, then the control list failed on a full disk with a
// message that did not say the texts were written. Now the texts and their list are one set.
TEST_F(TextCorrectionsTest, AutomaticCorrectionOnAFullDiskWritesTextsAndListTogetherOrNothing) {
    fs::create_directories(disk("corpus"));
    const std::optional<std::string> outcome = run_on_small_disk(
        disk("corpus"), 4096,  // one page: the corrected text fits, not its control list
        [&] { write(disk("corpus/SORVEN_TT/t1.txt"), "<M f=zorg >\r\n"); },
        [&] {
            return outcome_in(disk("corpus"), [&] {
                correct_texts_automatically(files(), res, corpus, {"t1"}, "20240102_030405", no_progress);
            });
        });
    if (!outcome) GTEST_SKIP() << "no memory file system can be mounted here";
    EXPECT_EQ(*outcome, "\xE9" "criture impossible (disque plein) ; rien n'a \xE9t\xE9 \xE9" "crit\n"
                        "SORVEN_TT/t1.txt=<M f=zorg >\r\n\n");
}

// Issue 102: CONTROLE.txt was emptied before a full disk stopped the copies, under "rien n'a été écrit".
TEST_F(TextCorrectionsTest, RecuttingOnAFullDiskLeavesTheEarlierRunWhole) {
    fs::create_directories(disk("corpus"));
    const std::optional<std::string> outcome = run_on_small_disk(
        disk("corpus"), 0,
        [&] {
            write(disk("corpus/SORVEN_TT/t1.txt"), "<M f=qu'il >\r\n");
            write(disk("corpus/SORVEN_TT/t2.txt"), "<M f=et/ou >\r\n");
            write(disk("corpus/SORVEN_TT_NEW/t1.txt"), "ancien\r\n");
            write(disk("corpus/CONTROLE.txt"), "10/12\r\n");
        },
        [&] { return outcome_in(disk("corpus"), [&] { recut_glued_words(files(), corpus, {"t1", "t2"}); }); });
    if (!outcome) GTEST_SKIP() << "no memory file system can be mounted here";
    EXPECT_EQ(*outcome, "\xE9" "criture impossible (disque plein) ; rien n'a \xE9t\xE9 \xE9" "crit\n"
                        "CONTROLE.txt=10/12\r\n\n"
                        "SORVEN_TT/t1.txt=<M f=qu'il >\r\n\n"
                        "SORVEN_TT/t2.txt=<M f=et/ou >\r\n\n"
                        "SORVEN_TT_NEW/t1.txt=ancien\r\n\n");
}

// A run beside an earlier one: its folder of texts and its control list take one suffix, even where
// only the earlier list is left, so that the list still goes with its texts; the earlier files stay.
TEST_F(TextCorrectionsTest, ASecondRunWritesItsTextsAndListBesideTheEarlierOnesUnderOneSuffix) {
    const struct {
        std::string_view name;
        std::function<void(const FileSystem&)> run;
        std::string_view earlier_list;  // the list an earlier run left, its texts gone
        std::string_view texts;         // the new run's folder of texts
        std::string_view list;          // the new run's list
    } rows[] = {
        {"Correction automatique",
         [](const FileSystem& f) {
             NoProgress none;
             correct_texts_automatically(f, res, corpus, {"t1"}, "20240102_030405", none);
         },
         "controle_corrections.txt", "SORVEN_TT/CORR_20240102_030405_2", "controle_corrections_2.txt"},
        {"Mots colles", [](const FileSystem& f) { recut_glued_words(f, corpus, {"t1"}); }, "CONTROLE.txt",
         "SORVEN_TT_NEW_2", "CONTROLE_2.txt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        fs::remove_all(disk("corpus"));
        write(disk("corpus/SORVEN_TT/t1.txt"), "<M f=zorg >\r\n");
        write(disk("corpus") / row.earlier_list, "avant\r\n");
        row.run(files());
        EXPECT_EQ(read(disk("corpus") / row.earlier_list), "avant\r\n");
        EXPECT_TRUE(fs::exists(disk("corpus") / row.texts / "t1.txt"));
        EXPECT_TRUE(fs::exists(disk("corpus") / row.list));
        EXPECT_EQ(files_under(disk("corpus")).size(), 4u);  // t1, the earlier list, the new text and list
    }
}

// The corrected texts and their backup are one set: a full disk at any write leaves every text as it was,
// no part of the backup folder, and a message that says the disk is full and that nothing was written;
// past the last write, every text is corrected and the backup whole. Never a corpus corrected by halves.
TEST_F(TextCorrectionsTest, WordByWordCorrectionOnAFullDiskLeavesTheCorpusWhollyOldOrWhollyNew) {
    FixedClock clock({2024, 1, 2, 3, 4, 5});
    const std::string backup = "corpus/SORVEN_TT/AVANT_CORMAM/20240102_030405";
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE("full at write " + std::to_string(n));
        ASSERT_LT(n, 30u);
        fs::remove_all(disk("corpus"));
        write(disk("corpus/SORVEN_TT/t1.txt"), "<M f=fesait >\r\n");
        write(disk("corpus/SORVEN_TT/t2.txt"), "<M f=fesait >\r\n");
        write(disk("corpus/corrections.txt"), "fesait\tfaisait\r\n");
        FileSystem full(drives_);
        full.fill_disk_at(n);
        try {
            correct_word_by_word(full, clock, "d:/corpus/corrections.txt", corpus, {"t1", "t2"});
        } catch (const Failure& failure) {
            const std::string said = failure.what();
            EXPECT_NE(said.find("disque plein"), std::string::npos) << said;
            EXPECT_NE(said.find("rien n'a \xe9t\xe9 \xe9" "crit"), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(disk("corpus/SORVEN_TT/AVANT_CORMAM")));
            EXPECT_EQ(read(disk("corpus/SORVEN_TT/t1.txt")), "<M f=fesait >\r\n");
            EXPECT_EQ(read(disk("corpus/SORVEN_TT/t2.txt")), "<M f=fesait >\r\n");
            continue;
        }
        break;
    }
    EXPECT_EQ(files_under(disk(backup)).size(), 2u);
    EXPECT_EQ(read(disk(backup + "/t1.txt")), "<M f=fesait >\r\n");
    EXPECT_EQ(read(disk(backup + "/t2.txt")), "<M f=fesait >\r\n");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/t1.txt")), "<M f=faisait fx=fesait >\r\n");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/t2.txt")), "<M f=faisait fx=fesait >\r\n");
}

TEST_F(TextCorrectionsTest, CaseTakenOverAndTagsWritten) {
    EXPECT_EQ(case_taken_over("Fesait", "faisait"), "Faisait");
    EXPECT_EQ(case_taken_over("FESAIT", "faisait"), "FAISAIT");
    EXPECT_EQ(case_taken_over("fesait", "faisait"), "faisait");
    EXPECT_EQ(case_taken_over("l'ONU", "onu"), "onu");
    EXPECT_EQ(case_taken_over("Apeupres", "\xe0 peu pr\xe8s"), "\xc0 peu pr\xe8s");
    // ÷ and ß have no capital of their own; œ and ÿ have Œ and Ÿ.
    EXPECT_EQ(case_taken_over("ABC", "\xf7\xff\x9c\xe9\xdf"), "\xf7\x9f\x8c\xc9\xdf");
    EXPECT_EQ(word_by_word_tag("<M f=fesait l=fesait_V >", "fesait", "faisait"),
              "<M f=faisait fx=fesait l=fesait_V >");
    EXPECT_EQ(word_by_word_tag("<M f=fesait >", "fesait", "faisait"), "<M f=faisait fx=fesait >");
    EXPECT_EQ(word_by_word_tag("<M f=Apeupres >", "Apeupres", "\xc0 peu pr\xe8s"),
              "<cw fx=Apeupres ><w f=\xc0 ><w f=peu ><w f=pr\xe8s ></cw>");
    EXPECT_EQ(word_by_word_tag("<M f=ab >", "ab", "a  b"), "<cw fx=ab ><w f=a ><w f= ><w f=b ></cw>");
    // A tag carries one fx=: a word corrected before keeps the form its text first had, and a word brought
    // back to that form carries none (issue 115).
    EXPECT_EQ(word_by_word_tag("<M f=faisait fx=fesait l=fesait_V >", "faisait", "fesoit"),
              "<M f=fesoit fx=fesait l=fesait_V >");
    EXPECT_EQ(word_by_word_tag("<M f=faisait fx=fesait >", "faisait", "fesoit"), "<M f=fesoit fx=fesait >");
    EXPECT_EQ(word_by_word_tag("<M f=faisait fx=fesait l=fesait_V >", "faisait", "fesait"), "<M f=fesait l=fesait_V >");
    EXPECT_EQ(word_by_word_tag("<M f=apr\xe8s fx=apres >", "apr\xe8s", "\xe0 peu pr\xe8s"),
              "<cw fx=apres ><w f=\xe0 ><w f=peu ><w f=pr\xe8s ></cw>");
}

TEST_F(TextCorrectionsTest, WordByWordCorrectionBacksUpThenRewritesInPlace) {
    const std::string before =
        "<VRDN t1>\r\n"
        "<M f=Fesait l=fesait_V > <M f=FESAIT ><br><M f=Apeupres >\r\n"
        "\r\n"
        "<PC f=; l=PV > <M f=Autre >\r\n";
    write(disk("corpus/SORVEN_TT/t1.txt"), before);
    write(disk("corpus/SORVEN_TT/t2.txt"), "<M f=rien >\r\n\r\n");
    // The blanks and no-break spaces around a form or its correction are no part of them.
    write(disk("corpus/corrections.txt"), " fesait\xA0\tfaisait \r\napeupres\t\xA0\xe0 peu pr\xe8s\r\n;\t,\r\nAutre\tautre\r\n"
                                          "fesait\tfesoit\r\n \r\n");
    FixedClock clock({2024, 1, 2, 3, 4, 5});
    const WordByWordCorrection done = correct_word_by_word(files(), clock, "d:/corpus/corrections.txt", corpus, {"t1", "t2"});
    EXPECT_EQ(done.corrections, 4);
    EXPECT_EQ(done.backup, std::string(corpus) + "/SORVEN_TT/AVANT_CORMAM/20240102_030405");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/t1.txt")),
              "<VRDN t1>\r\n"
              "<M f=Faisait fx=Fesait l=fesait_V > <M f=FAISAIT fx=FESAIT ><br>"
              "<cw fx=Apeupres ><w f=\xc0 ><w f=peu ><w f=pr\xe8s ></cw>\r\n"
              "\r\n"
              "<PC f=, fx=; l=PV > <M f=Autre >\r\n");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/t2.txt")), "<M f=rien >\r\n\r\n");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/AVANT_CORMAM/20240102_030405/t1.txt")), before);
    EXPECT_TRUE(fs::exists(disk("corpus/SORVEN_TT/AVANT_CORMAM/20240102_030405/t2.txt")));

    // A second run in the same second that corrects again keeps the first backup as it was, and names its
    // own beside it.
    write(disk("corpus/SORVEN_TT/t2.txt"), "<M f=fesait >\r\n");
    EXPECT_EQ(correct_word_by_word(files(), clock, "d:/corpus/corrections.txt", corpus, {"t1", "t2"}).backup,
              std::string(corpus) + "/SORVEN_TT/AVANT_CORMAM/20240102_030405_2");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/AVANT_CORMAM/20240102_030405/t1.txt")), before);
}

// A word whose form already is the replacement, case carried over, is left as it is: a list run again,
// or one that names a word by its right form, corrects nothing, writes nothing, keeps no backup, and no
// tag gains a second fx= (issue 115).
TEST_F(TextCorrectionsTest, WordByWordCorrectionLeavesAloneWhatIsRightAlready) {
    const std::string before = "<M f=yeux l=oeil_SM > <M f=Yeux > <M f=zorglub > <M f=ZORGLUB > <M f=Zorglub >\r\n";
    write(disk("corpus/SORVEN_TT/t1.txt"), before);
    write(disk("corpus/corrections.txt"), "yeux\tyeux\r\nzorglub\tZorglub\r\n");
    FixedClock clock({2024, 1, 2, 3, 4, 5});
    const WordByWordCorrection first = correct_word_by_word(files(), clock, "d:/corpus/corrections.txt", corpus, {"t1"});
    EXPECT_EQ(first.corrections, 1);
    const std::string after = "<M f=yeux l=oeil_SM > <M f=Yeux > <M f=Zorglub fx=zorglub > <M f=ZORGLUB > <M f=Zorglub >\r\n";
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/t1.txt")), after);

    FixedClock later({2024, 1, 2, 3, 5, 0});
    const WordByWordCorrection second = correct_word_by_word(files(), later, "d:/corpus/corrections.txt", corpus, {"t1"});
    EXPECT_EQ(second.corrections, 0);
    EXPECT_EQ(second.backup, "");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/t1.txt")), after);
    EXPECT_EQ(files_under(disk("corpus/SORVEN_TT/AVANT_CORMAM")).size(), 1u);  // the first run's backup alone
}

// A replacement that a tag cannot carry, or none, is refused naming the list and its line before anything
// is written: never "<", ">", "=", a quote or a control character in the tags of the texts (issue 115).
TEST_F(TextCorrectionsTest, WordByWordCorrectionRefusesAReplacementATagCannotCarry) {
    const std::string sign = "caract\xe8re de contr\xf4le, \"<\", \">\", \"=\" ou guillemet dans la correction";
    const struct {
        const char* name;
        std::string_view line;
        std::string what;
    } rows[] = {
        {"a \"<\"", "yeux\tz<yeux", sign},
        {"a \">\" in a second word", "yeux\tles >yeux", sign},
        {"an \"=\"", "yeux\tf=yeux", sign},
        {"a quote", "yeux\t\"yeux\"", sign},
        {"a TAB inside", "yeux\tzy\teux", sign},
        {"a control character", "yeux\tzy\x01" "eux", sign},
        {"no replacement", "yeux\t \xA0", "correction vide"},
    };
    const std::string text = "<M f=yeux >\r\n";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(disk("corpus"));
        write(disk("corpus/SORVEN_TT/t1.txt"), text);
        write(disk("corpus/corrections.txt"), "chat\tchien\r\n" + std::string(row.line) + "\r\n");
        FixedClock clock;
        try {
            correct_word_by_word(files(), clock, "d:/corpus/corrections.txt", corpus, {"t1"});
            ADD_FAILURE() << "not refused";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.what_failed(), row.what);
            EXPECT_EQ(failure.file(), "d:/corpus/corrections.txt");
            EXPECT_EQ(failure.line(), 2);
        }
        EXPECT_EQ(read(disk("corpus/SORVEN_TT/t1.txt")), text);
        EXPECT_EQ(files_under(disk("corpus")).size(), 2u);  // the text and the list
    }
}

TEST_F(TextCorrectionsTest, WordByWordCorrectionWritesNothingWhenATextIsMissing) {
    write(disk("corpus/SORVEN_TT/t1.txt"), "<M f=fesait >\r\n");
    write(disk("corpus/corrections.txt"), "fesait\tfaisait\r\n");
    FixedClock clock;
    EXPECT_THROW(correct_word_by_word(files(), clock, "d:/corpus/corrections.txt", corpus, {"t1", "t9"}), Failure);
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/t1.txt")), "<M f=fesait >\r\n");
    EXPECT_FALSE(fs::exists(disk("corpus/SORVEN_TT/AVANT_CORMAM")));
}

TEST_F(TextCorrectionsTest, WordByWordCorrectionWithNothingToCorrectWritesNothing) {
    write(disk("corpus/SORVEN_TT/t1.txt"), "<M f=fesait >\r\n");
    write(disk("corpus/corrections.txt"), "absent\tpr\xe9sent\r\n");
    FixedClock clock;
    const WordByWordCorrection done = correct_word_by_word(files(), clock, "d:/corpus/corrections.txt", corpus, {"t1"});
    EXPECT_EQ(done.corrections, 0);
    EXPECT_EQ(done.backup, "");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT/t1.txt")), "<M f=fesait >\r\n");
    // Neither a backup nor anything set aside is left in the texts' folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk("corpus/SORVEN_TT")), fs::directory_iterator{}), 1);
}

TEST_F(TextCorrectionsTest, RecutRules) {
    const struct {
        std::string_view form;
        std::optional<std::string> tags;
    } cases[] = {
        {"\x9cuvre", "<M f=oeuvre >"},
        {"C\x8cUR", "<M f=COEUR >"},
        {"c\xf7ur", "<M f=coeur >"},
        {"s\x9cur'\x9cil", "<M f=soeur'\x9cil >"},  // only spelled out, the apostrophe stays
        {"qu'a", "<M f=qu ><P f=' ><P f=a >"},
        {"qu'il", "<M f=qu ><P f=' ><P f=il >"},
        {"l'", std::nullopt},
        {"jusqu'alors", std::nullopt},
        {"aujourd''hui", "<M f=aujourd' ><M f=hui >"},
        {"et/ou", "<M f=et ><P f=/ ><P f=ou >"},
        {"a/b/c", "<M f=a ><P f=/ ><P f=b/c >"},
        {"mot", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(recut_word_token(c.form), c.tags) << c.form;
}

TEST_F(TextCorrectionsTest, RecuttingWritesCopiesAndProgressLines) {
    std::vector<std::string> names;
    for (int i = 1; i <= 25; ++i) {
        names.push_back("t" + std::to_string(i));
        write(disk("corpus/SORVEN_TT/t" + std::to_string(i) + ".txt"), "<M f=x >\r\n");
    }
    write(disk("corpus/SORVEN_TT/t1.txt"),
          "<VRDN qu'il/a>\r\n"
          " <M f=qu'il l=que_C > <MC f=a/b > <M f=et/ou l=x >.\r\n"
          "\r\n"
          "pas de jeton\r\n");
    recut_glued_words(files(), corpus, names);
    EXPECT_EQ(read(disk("corpus/SORVEN_TT_NEW/t1.txt")),
              "<VRDN qu'il/a>\r\n"
              " <M f=qu ><P f=' ><P f=il > <MC f=a/b > <M f=et ><P f=/ ><P f=ou >.\r\n"
              "\r\n"
              "pas de jeton\r\n");
    EXPECT_EQ(read(disk("corpus/SORVEN_TT_NEW/t25.txt")), "<M f=x >\r\n");
    EXPECT_EQ(read(disk("corpus/CONTROLE.txt")), "10/25\r\n20/25\r\n");
}

}  // namespace
}  // namespace vd::testing
