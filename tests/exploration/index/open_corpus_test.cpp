#include "exploration/index/open_corpus.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/formats/bucket_files.h"

using namespace vd;

namespace {

OpenCorpus sized(std::string_view lonparts) {
    OpenCorpus corpus;
    read_sizes(lonparts, "LONPARTS_M.txt", corpus);
    return corpus;
}

}  // namespace

TEST(OpenCorpus, SizesAndSharesOfTheTexts) {
    const OpenCorpus corpus = sized("100\r\n250\r\n400\r\n400\r\n");
    EXPECT_EQ(corpus.nb_textes, 4);
    EXPECT_EQ(corpus.taille_corpus, 400);
    EXPECT_EQ(corpus.tab_fins_textes, (std::vector<std::int64_t>{0, 100, 250, 400, 400}));
    EXPECT_EQ(corpus.tab_tailles_textes, (std::vector<std::int64_t>{0, 100, 150, 150, 0}));
    EXPECT_EQ(corpus.tab_parts_textes, (std::vector<double>{0, 0.25, 0.375, 0.375, 0}));
}

TEST(OpenCorpus, SizesThatCannotBeExploredAreRefused) {
    struct Row {
        const char* name;
        std::string_view lonparts;
        std::string_view failure;
    };
    const Row rows[] = {
        {"no token", "0\r\n0\r\n", "corpus de 0 jeton"},
        {"no text", "", "corpus de 0 jeton"},
        {"not a number", "100\r\nx\r\n", "taille cumul"},
        {"a running size that falls", "100\r\n90\r\n", "taille cumul"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            sized(row.lonparts);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& e) {
            EXPECT_NE(e.what_failed().find(row.failure), std::string::npos) << e.what_failed();
            EXPECT_EQ(e.file(), "LONPARTS_M.txt");
        }
    }
}

TEST(OpenCorpus, DescriptionsPutTheTitleFirstAndMarkEmptyValues) {
    OpenCorpus corpus = sized("1\r\n2\r\n3\r\n4\r\n");
    describe_texts({"JOURNAL", "TITRE"}, {"La_Gazette\r\nLe_Temps\r\nLa_Gazette\r\n\r\n", "Un\r\n\r\nLe_vote\r\n\r\n"},
                   corpus);
    EXPECT_EQ(corpus.tab_descriptions[1], "1. TITRE=Un ||| JOURNAL=La_Gazette");
    EXPECT_EQ(corpus.tab_descriptions[2], "2. TITRE=? ||| JOURNAL=Le_Temps");
    EXPECT_EQ(corpus.tab_descriptions[3], "3. TITRE=Le_vote ||| JOURNAL=La_Gazette");
    EXPECT_EQ(corpus.tab_descriptions[4], "4. TITRE=? ||| JOURNAL=?");
    describe_texts({}, {}, corpus);
    EXPECT_EQ(corpus.tab_descriptions[4], "4.");
}

TEST(OpenCorpus, PartitionByAMetadataCriterion) {
    const std::string dates = "2001-05-01\r\n1999-06-02\r\n2001-06-03\r\n1999-05\r\n12\r\n";
    struct Row {
        const char* name;
        std::string_view criterion;
        DateCut cut;
        std::vector<std::string> valeurs;
        std::vector<std::int64_t> tailles;
        std::vector<std::int32_t> valeur_texte;
    };
    const Row rows[] = {
        {"DATE, years ascending", "DATE", {1, 4}, {"", "12", "1999", "2001"}, {0, 5, 6, 4}, {0, 3, 2, 3, 2, 1}},
        {"Date, months in first appearance", "Date", {6, 2}, {"", "05", "06", ""}, {0, 5, 5, 5}, {0, 1, 2, 2, 1, 3}},
        {"start 0 keeps whole dates", "DATE", {0, 4}, {"", "12", "1999-05", "1999-06-02", "2001-05-01", "2001-06-03"},
         {0, 5, 4, 2, 1, 3}, {0, 4, 3, 5, 2, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenCorpus corpus = sized("1\r\n3\r\n6\r\n10\r\n15\r\n");
        corpus.debut_date = row.cut.debut;
        corpus.longueur_date = row.cut.longueur;
        build_partition(row.criterion, dates, corpus);
        EXPECT_EQ(corpus.tab_valeurs_partition, row.valeurs);
        EXPECT_EQ(corpus.tab_tailles_valeurs, row.tailles);
        EXPECT_EQ(corpus.tab_valeur_texte, row.valeur_texte);
        EXPECT_EQ(corpus.nb_valeurs_partition(), static_cast<std::int32_t>(row.valeurs.size() - 1));
    }
    OpenCorpus corpus = sized("1\r\n3\r\n6\r\n10\r\n15\r\n");
    build_partition("JOURNAL", "b\r\na\r\nb\r\n", corpus);
    EXPECT_EQ(corpus.tab_valeurs_partition, (std::vector<std::string>{"", "b", "a"}));
    EXPECT_EQ(corpus.textes_valeurs[1], (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(corpus.tab_parts_valeurs, (std::vector<double>{0, 4.0 / 15, 2.0 / 15}));
    EXPECT_EQ(corpus.tab_valeur_texte, (std::vector<std::int32_t>{0, 1, 2, 1, 0, 0}));  // no line, no value
}

// A cut is checked against every date of the criterion's file: the first whose end it passes is named; a
// text without a date is no date, and a start of 0 keeps whole dates.
TEST(OpenCorpus, TheFirstDateACutPassesTheEndOf) {
    const std::string dates = "1857-03-01\r\n\r\n1857\r\n12\r\n";
    struct Row {
        DateCut cut;
        std::string_view past;  // empty: none
    };
    const Row rows[] = {{{1, 4}, "12"}, {{3, 2}, "12"}, {{5, 1}, "1857"}, {{1, 2}, ""}, {{0, 40}, ""}, {{9, 2}, "1857"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.cut.debut) + "-" + std::to_string(row.cut.longueur));
        EXPECT_EQ(date_past_cut(row.cut, dates).value_or(""), row.past);
    }
}

TEST(OpenCorpus, ShortTitlesAndTheChooser) {
    OpenCorpus corpus = sized("1\r\n2\r\n3\r\n4\r\n5\r\n");
    set_short_titles(nullptr, corpus);
    EXPECT_EQ(corpus.tab_titres_courts, (std::vector<std::string>{"", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(corpus.liste_textes, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    const std::string titles = "Gazette\r\nGazette\r\nTemps\r\nGazette\r\n";
    set_short_titles(&titles, corpus);
    EXPECT_EQ(corpus.tab_titres_courts, (std::vector<std::string>{"", "Gazette", "Gazette", "Temps", "Gazette", ""}));
    EXPECT_EQ(corpus.liste_textes, (std::vector<std::string>{"Gazette", "Temps", "Gazette", ""}));
}

namespace {

// An index folder in memory: every bucket file of the three folders, and CATEG.txt, empty but for
// `lines` (path in the folder -> its text).
FileReader::Texts index_texts(const std::vector<std::pair<std::string, std::string>>& lines) {
    FileReader::Texts texts;
    for (std::string_view sub : {"LEXINDEX/", "LEXINDEX_F/", "LEXINDEX_L/"})
        for (std::size_t i = 0; i < nb_bucket_files; ++i)
            texts.emplace("c:/I/" + std::string(sub) + FICHIER_SEAU(bucket_of_file(i)), std::string{});
    texts.emplace("c:/I/LEXINDEX_C/CATEG.txt", std::string{});
    for (const auto& [path, text] : lines) texts.at("c:/I/" + path) = text;
    return texts;
}

}  // namespace

// The loaded entries point into the index files' texts, which the tables keep: they read the same
// once the reader's texts and the tables first loaded are gone, in a copy and in a move.
TEST(OpenCorpus, LoadedTablesKeepTheFilesTheyPointInto) {
    const std::string bucket = FICHIER_SEAU(CASIER_MOT("chat"));
    const std::string tag = "<M f=chat l=chat_SM x=s >";
    ExplorationTables copied, moved;
    {
        FileReader::Texts texts = index_texts({
            {"LEXINDEX/" + bucket, tag + "\t2\t\"\"\"\"\"#\r\n<M f=chat l=chat_SM x=p >\t5\t\r\n"},
            {"LEXINDEX_F/" + bucket, "chat\t7\t" + tag + "<M f=chat l=chat_SM x=p >\r\n"},
            {"LEXINDEX_L/" + bucket, "chat_SM\t7\t" + tag + "\r\n"},
            {"LEXINDEX_C/CATEG.txt", "S\t7\t" + tag + "\r\nSM\t0\t\r\n"},
        });
        ExplorationTables loaded;
        load_index_tables(FileReader(texts), "c:/I", loaded);
        texts.clear();
        copied = loaded;
        moved = std::move(loaded);
    }
    for (const ExplorationTables* tables : {&copied, &moved}) {
        const BucketKey b = CASIER_MOT("chat");
        ASSERT_EQ(tables->lexindex.count(b), 2u);
        EXPECT_EQ(tables->lexindex.key(b, 0), tag);
        EXPECT_EQ(tables->lexindex.value(b, 0).positions, "\"\"\"\"\"#");
        EXPECT_EQ(tables->lexindex.value(b, 1).frequence, 5);
        EXPECT_EQ(tables->lexindex.value(b, 1).positions, "");
        EXPECT_EQ(tables->formes.value(b, 0).balises, tag + "<M f=chat l=chat_SM x=p >");
        EXPECT_EQ(tables->lemmes.value(b, 0).balises, tag);
        EXPECT_EQ(tables->categories.entry(tables->categories.find("S")).balises, tag);
        EXPECT_EQ(tables->categories.entry(tables->categories.find("SM")).balises, "");
    }
    // A loaded field that changes takes a copy of its bytes first.
    moved.formes.value(CASIER_MOT("chat"), 0).balises.append("<x>");
    EXPECT_EQ(moved.formes.value(CASIER_MOT("chat"), 0).balises, tag + "<M f=chat l=chat_SM x=p ><x>");
}

// A bucket's lines are read into its table when a reader first asks for it, not at the opening: a line
// that cannot be read is refused by the first reader of its bucket, naming its file and line, at every
// ask, and the other buckets answer. Whether the index folds case and holds lemmas is read from the files
// of the buckets not yet read.
TEST(OpenCorpus, ABucketIsReadWhenFirstAskedFor) {
    const BucketKey chat = CASIER_MOT("chat"), zebre = CASIER_MOT("Zèbre"_w);
    ASSERT_NE(bucket_slot(chat), bucket_slot(zebre));
    const std::string tag = "<M f=chat l=chat_SM x=s >";
    FileReader::Texts texts = index_texts({
        {"LEXINDEX/" + FICHIER_SEAU(chat), tag + "\t1\t\"\"\"\r\n"},
        {"LEXINDEX_F/" + FICHIER_SEAU(chat), "chat\t1\t" + tag + "\r\n"},
        {"LEXINDEX_F/" + FICHIER_SEAU(zebre), std::string("\r\nZèbre\tdeux\t<M f=Zèbre >\r\n"_w)},
        {"LEXINDEX_L/" + FICHIER_SEAU(chat), "chat_SM\t1\t" + tag + "\r\n"},
    });
    ExplorationTables tables;
    ASSERT_NO_THROW(load_index_tables(FileReader(texts), "c:/I", tables));
    EXPECT_FALSE(tables.folds_case());  // "Zèbre", in a bucket no reader has asked for
    EXPECT_TRUE(tables.holds_lemmas());
    EXPECT_EQ(tables.formes.find(chat, "chat"), 0u);
    EXPECT_EQ(tables.lexindex.value(chat, 0).positions, "\"\"\"");
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        try {
            tables.formes.count(zebre);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), "ligne d'index sans fréquence"_w);
            EXPECT_EQ(f.file(), "c:/I/LEXINDEX_F/" + FICHIER_SEAU(zebre));
            EXPECT_EQ(f.line(), 2);
        }
    }
    // A copy made before a bucket is read reads it itself; the buckets read are its own.
    const ExplorationTables copy = tables;
    EXPECT_EQ(copy.lemmes.value(chat, 0).balises, tag);
    EXPECT_THROW(copy.formes.find(zebre, "Zèbre"_w), Failure);
    EXPECT_EQ(copy.formes.count(chat), 1u);
}

// A key of a bucket not read yet is read alone from the first line of its file that holds it: that line
// refused as a whole read refuses it, naming the file and line, at every ask, and checked by the bucket's
// check as a bucket of that one entry; the other lines are not read, and the bucket read whole later (or
// once past a few keys asked alone) checks every line.
TEST(OpenCorpus, AKeyIsReadAloneFromABucketNotReadYet) {
    const BucketKey b = CASIER_MOT("chat");
    ASSERT_EQ(bucket_slot(b), bucket_slot(CASIER_MOT("cerf")));
    const std::string s = "<M f=chat l=chat_SM x=s >", p = "<M f=chat l=chat_SM x=p >", cerf = "<M f=cerf l=cerf_SM x=s >";
    const std::string file = "LEXINDEX/" + FICHIER_SEAU(b);
    FileReader::Texts texts = index_texts({
        {file, s + "\t1\t\"\"\"\r\n" + cerf + "\tdeux\t\r\n\t" + p + "\t9\t\r\n" + s + "\t5\t\r\n"},
    });
    ExplorationTables tables;
    load_index_tables(FileReader(texts), "c:/I", tables);
    std::vector<std::size_t> checked;  // the entries each run of the bucket check saw
    tables.lexindex.check_when_read([&](const BucketKey&, std::span<const TagEntry> entries) {
        checked.push_back(entries.size());
        for (const TagEntry& e : entries)
            if (e.frequence > 8) throw Failure("trop", "c:/I/" + file);
    });

    // The first line of the key, a line that starts with a TAB met as a whole read meets it.
    const TagEntry* first = tables.lexindex.find_entry(b, s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frequence, 1);
    EXPECT_EQ(first->positions, "\"\"\"");
    EXPECT_EQ(tables.lexindex.find_entry(b, s), first);  // kept: asked again, not read again
    EXPECT_EQ(tables.lexindex.find_entry(b, "<M f=chat l=chat_SM x=z >"), nullptr);
    EXPECT_EQ(checked, std::vector<std::size_t>{1});
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        try {
            tables.lexindex.find_entry(b, cerf);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what_failed(), "ligne d'index sans fréquence"_w);
            EXPECT_EQ(f.file(), "c:/I/" + file);
            EXPECT_EQ(f.line(), 2);
        }
        EXPECT_THROW(tables.lexindex.find_entry(b, p), Failure);  // the bucket check, on that entry
    }
    EXPECT_FALSE(tables.lexindex.bucket_read(b));

    // Read whole, every line is read: the damaged one refuses the bucket.
    const ExplorationTables copy = tables;
    try {
        copy.lexindex.count(b);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.line(), 2);
    }
    // Past a few keys asked alone, the bucket is read whole.
    FileReader::Texts sound = index_texts({{file, s + "\t1\t\"\"\"\r\n" + p + "\t2\t\r\n"}});
    ExplorationTables read;
    load_index_tables(FileReader(sound), "c:/I", read);
    for (unsigned ask = 0; ask <= IndexTable<TagEntry>::alone_reads; ++ask)
        EXPECT_EQ(read.lexindex.find_entry(b, "<M f=chat x=" + std::to_string(ask) + " >"), nullptr);
    EXPECT_TRUE(read.lexindex.bucket_read(b));
    EXPECT_EQ(read.lexindex.find_entry(b, p), &read.lexindex.value(b, 1));
}

// A form is answered from its own line and its tags' lines while its bucket is not read, each checked as
// the form check checks an entry; a form its bucket's file lacks is answered after the whole bucket's lines
// are checked, still without the table; a form that disagrees with its tags is refused with the bucket's
// file, whichever way it is found.
TEST(OpenCorpus, AFormIsFoundAloneOrItsBucketChecked) {
    const BucketKey b = CASIER_MOT("chat");
    const std::string s = "<M f=chat l=chat_SM x=s >", p = "<M f=chat l=chat_SM x=p >", cerf = "<M f=cerf l=cerf_SM x=s >";
    const auto opened = [&](const std::string& forms, ExplorationTables& tables) {
        FileReader::Texts texts = index_texts({
            {"LEXINDEX/" + FICHIER_SEAU(b), s + "\t1\t\"\"\"\r\n" + p + "\t2\t\r\n" + cerf + "\t3\t\r\n"},
            {"LEXINDEX_F/" + FICHIER_SEAU(b), forms},
        });
        load_index_tables(FileReader(texts), "c:/I", tables);
    };
    const std::string sound_forms = "chat\t3\t" + s + p + "\r\ncerf\t3\t" + cerf + "\r\n";
    ExplorationTables tables;
    opened(sound_forms, tables);
    const KeyEntry* chat = tables.find_form("chat");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->balises, s + p);
    EXPECT_FALSE(tables.formes.bucket_read(b));
    EXPECT_FALSE(tables.lexindex.bucket_read(b));
    EXPECT_EQ(tables.find_form("chou"), nullptr);
    EXPECT_FALSE(tables.formes.bucket_read(b));
    EXPECT_EQ(tables.find_form("cerf")->frequence, 3);

    struct Row {
        const char* name;
        std::string forms;
        const char* asked;
    };
    const std::vector<Row> rows = {
        {"the form's count", "chat\t4\t" + s + p + "\r\n", "chat"},
        {"a tag of the form", "chat\t3\t" + s + "<M f=chat l=chot_SM x=p >\r\n", "chat"},
        {"a tag of another spelling", "chat\t4\t" + s + cerf + "\r\n", "chat"},
        {"another form's count, for a form the file lacks", sound_forms + "cerf\t1\t" + cerf + "\r\n", "chou"},
        {"the bytes of the form asked", "chbt\t3\t" + s + p + "\r\n", "chat"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExplorationTables damaged;
        opened(row.forms, damaged);
        for (int ask = 0; ask < 2; ++ask) {
            try {
                damaged.find_form(row.asked);
                ADD_FAILURE() << "no failure";
            } catch (const Failure& f) {
                EXPECT_EQ(f.what_failed(), "index endommagé : relancez « Indexer »"_w);
                EXPECT_EQ(f.file(), "c:/I/LEXINDEX_F/" + FICHIER_SEAU(b));
            }
        }
    }
}

// The lines of an index file, read in one pass over its bytes: cut at LF, CR LF or a lone CR, empty
// lines counted but skipped, the fields cut at TAB with the empty pieces dropped (a fourth ignored), the
// frequency a whole number between typed blanks; a line that has none is refused with its number.
TEST(OpenCorpus, IndexLinesAreCutAtEveryLineEndAndTab) {
    struct Row {
        const char* name;
        std::string text;
        std::string read;  // key|frequency|third; per line read
        std::size_t reserved = 0;
        std::string failure = {};
        long line = 0;
    };
    const std::vector<Row> rows = {
        {"CR LF", "a\t1\tx\r\nb\t2\ty\r\n", "a|1|x;b|2|y;", 2},
        {"LF, a last line without end", "a\t1\tx\nb\t2\ty", "a|1|x;b|2|y;", 2},
        {"lone CRs", "a\t1\tx\rb\t2\ty\r", "a|1|x;b|2|y;", 1},
        {"mixed ends and empty lines", "\r\na\t1\tx\r\rb\t2\ty\n\nc\t3\tz\r\n", "a|1|x;b|2|y;c|3|z;", 4},
        {"a CR before LF inside a line ends it", "a\t1\tx\ry\nb\t2\t\n", "a|1|x;", 2,
         std::string("ligne d'index sans fréquence"_w), 2},
        {"empty pieces dropped, a fourth field ignored", "\ta\t\t1\t\tx\tmore\r\n", "a|1|x;", 1},
        {"no third field", "a\t0\r\nb\t5\t\r\n", "a|0|;b|5|;", 2},
        {"blanks and a plus sign around the frequency", "a\t +7\xA0\tx\r\n", "a|7|x;", 1},
        {"a line of TABs", "a\t1\tx\r\n\t\t\r\n", "a|1|x;", 2, std::string("ligne d'index sans fréquence"_w), 2},
        {"a key alone", "a\t1\r\nb\r\n", "a|1|;", 2, std::string("ligne d'index sans fréquence"_w), 2},
        {"a frequency that is no number", "\r\na\tdeux\tx\r\n", "", 2, std::string("ligne d'index sans fréquence"_w), 2},
        {"a negative frequency", "a\t-1\tx\r\n", "", 1, std::string("ligne d'index de fréquence négative"_w), 1},
        {"plus then minus", "a\t+-1\tx\r\n", "", 1, std::string("ligne d'index sans fréquence"_w), 1},
        {"empty text", "", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string read;
        std::size_t reserved = 0;
        const auto each = [&] {
            read_index_lines(
                row.text, "I/LEXINDEX/4c.txt", [&](std::size_t lines) { reserved = lines; },
                [&](std::string_view key, long long frequence, std::string_view third) {
                    read += std::string(key) + "|" + std::to_string(frequence) + "|" + std::string(third) + ";";
                });
        };
        if (row.failure.empty()) {
            EXPECT_NO_THROW(each());
        } else {
            try {
                each();
                ADD_FAILURE() << "no failure";
            } catch (const Failure& f) {
                EXPECT_EQ(f.what_failed(), row.failure);
                EXPECT_EQ(f.file(), "I/LEXINDEX/4c.txt");
                EXPECT_EQ(f.line(), row.line);
            }
        }
        EXPECT_EQ(read, row.read);
        EXPECT_EQ(reserved, row.reserved);
    }
}

// A field pointing into a file's text and one holding its own bytes read and change alike: a change to
// a pointing field copies the bytes first and leaves the text as it was; a copy is a field apart; bytes
// of the field itself may be appended or assigned to it.
TEST(OpenCorpus, IndexFieldsPointingOrOwnedReadAndChangeAlike) {
    const std::string text = "\"\"\"\"\"#";
    IndexField pointing = IndexField::pointing_into(text);
    EXPECT_EQ(pointing.data(), text.data());
    EXPECT_EQ(pointing, text);

    IndexField changed = pointing;
    changed.append("!!!");
    EXPECT_EQ(changed, text + "!!!");
    EXPECT_EQ(pointing, text);
    EXPECT_EQ(text, "\"\"\"\"\"#");

    // Grown by many appends, as "Indexer" grows a frequent tag's positions, it reads as a string grown alike.
    IndexField grown;
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        const std::string piece = std::to_string(i);
        grown += piece;
        expected += piece;
    }
    EXPECT_EQ(grown, expected);
    IndexField copy = grown;
    copy.append("x");
    EXPECT_EQ(grown, expected);
    EXPECT_EQ(copy, expected + "x");
    IndexField moved = std::move(copy);
    EXPECT_EQ(moved, expected + "x");
    copy = moved;
    EXPECT_EQ(copy, moved.view());
    EXPECT_NE(copy.data(), moved.data());

    // Its own bytes appended to or assigned to it.
    IndexField self("abc");
    self.append(self.view());
    EXPECT_EQ(self, "abcabc");
    for (int i = 0; i < 4; ++i) self.append(self.view());  // past its room
    EXPECT_EQ(self.size(), 96u);
    EXPECT_EQ(self.substr(90), "abcabc");
    self.assign(self.substr(3, 4));
    EXPECT_EQ(self, "abca");
    const std::string source = "positions";
    self.append(source, 3, 3);
    EXPECT_EQ(self, "abcaiti");

    for (IndexField* field : {&self, &pointing}) {
        field->clear();
        EXPECT_TRUE(field->empty());
        EXPECT_EQ(*field, "");
        field->append("z");
        EXPECT_EQ(*field, "z");
    }
    EXPECT_EQ(text, "\"\"\"\"\"#");
    EXPECT_TRUE(IndexField().empty());
}
