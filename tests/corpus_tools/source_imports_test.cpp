// The procedures of the key-value, TEI, total-file, period, note and fixed-conversion imports, on
// small texts whose expected bytes were worked out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corpus_tools/key_value_import.h"
#include "corpus_tools/paged_text.h"
#include "corpus_tools/tei_debates_import.h"
#include "corpus_tools/total_file_split.h"
#include "platform/failure.h"
#include "platform/text.h"

using namespace vd;

namespace {

const std::vector<std::string> months = {"janvier", from_utf8("février"), "mars", "avril", "mai", "juin",
                                         "juillet", from_utf8("août"), "septembre", "octobre", "novembre",
                                         from_utf8("décembre")};

std::string key_value(std::string_view source) {
    std::string out;
    KeyValueState state;
    append_key_value_source(source, months, state, out);
    return out;
}

// --- Key-value metadata lines ------------------------------------------------------------------

TEST(KeyValueImport, ABlockBecomesOneHeaderAndTheTextFollows) {
    EXPECT_EQ(key_value("Source : Le Courrier de Valnor\r\nDate : 3 mars 1999\r\nRubrique : Vie locale\r\n"
                        "Texte-article : \r\n\r\nPremier paragraphe.\r\nSecond.\r\n"),
              "<VRDN_ATTR Date=1999_03_03 Rubrique=Vie_locale >\r\nPremier paragraphe.\r\nSecond.\r\n");
}

TEST(KeyValueImport, OddLinesFollowTheLayoutRules) {
    struct Row {
        std::string_view name, source, expected;
    };
    const Row rows[] = {
        {"one-character value dropped, two kept", "Source : x\nA : b\nB : cd\ntexte-article : \n",
         "<VRDN_ATTR B=cd >\r\n"},
        {"a key of two words", "Source : x\nType d'article : Billet\nTexte-article :\n",
         "<VRDN_ATTR Type_d'article=Billet >\r\n"},
        {"a text line inside the block lands in the header", "Source : x\nune ligne sans deux-points\nA : bc\nTexte-article :\n",
         "<VRDN_ATTR une ligne sans deux-points\r\nA=bc >\r\n"},
        {"a second Source before the close", "Source : x\nSource : y\nTexte-article :\n", "<VRDN_ATTR <VRDN_ATTR >\r\n"},
        {"a colon beyond 24 characters keeps the line as text",
         "Source : x\nUne phrase assez longue pour : voir\nTexte-article :\n",
         "<VRDN_ATTR Une phrase assez longue pour : voir\r\n>\r\n"},
        {"a colon outside a block is text", "Note : ceci\n", "Note : ceci\r\n"},
        {"a Date of two words is written as it stands", "Source : x\nDate : mars 1999\nTexte-article :\n",
         "<VRDN_ATTR Date=mars_1999 >\r\n"},
        {"an unknown month keeps its name, day and year swap with padding",
         "Source : x\nDate : 3 brumaire 8\nTexte-article :\n", "<VRDN_ATTR Date=08_brumaire_03 >\r\n"},
        {"a line opening with a colon has an empty key", "Source : x\n: abc\nTexte-article :\n",
         "<VRDN_ATTR =abc >\r\n"},
        {"signs a header cannot hold", "Source : x\n<a b> : c=d >e\nTexte-article :\n",
         "<VRDN_ATTR _a_b_=c_d__e >\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(key_value(row.source), row.expected);
    }
}

// A source is read as UTF-8 when it holds UTF-8 sequences and fewer stray bytes than them (a stray byte
// then its Windows-1252 letter), as Windows-1252 otherwise; either way its letters reach the header. A
// narrow no-break space is a blank: "Date : ..." keeps its key. "1er" is the day 01.
TEST(KeyValueImport, EachSourceIsReadInItsSetAndTheFirstOfTheMonthIsDay01) {
    struct Row {
        std::string_view name, source;
        SourceCharset charset;
        std::string_view expected;
        std::int64_t replaced = 0, stray = 0;
    };
    const Row rows[] = {
        {"UTF-8", "Source : x\nAuteur : Jean-\xC3\x89ric Erdo\xC4\x9F" "an\nDate : 3 d\xC3\xA9" "cembre 2013\nTexte-article :\n",
         SourceCharset::utf8, "<VRDN_ATTR Auteur=Jean-\xC9ric_Erdogan Date=2013_12_03 >\r\n", 1},
        {"UTF-8 with a stray byte", "Source : x\nAuteur : Jean-\xC3\x89ric Erdo\xC4\x9F" "an\nDate : 3 d\xE9" "cembre 2013\nTexte-article :\n",
         SourceCharset::utf8, "<VRDN_ATTR Auteur=Jean-\xC9ric_Erdogan Date=2013_12_03 >\r\n", 1, 1},
        {"narrow no-break spaces", "Source\xE2\x80\xAF: x\nDate\xE2\x80\xAF: 3 d\xC3\xA9" "cembre 2013\nTexte-article :\n",
         SourceCharset::utf8, "<VRDN_ATTR Date=2013_12_03 >\r\n", 2},
        {"Windows-1252", "Source : x\nAuteur : Jean-\xC9ric\nDate : 3 d\xE9" "cembre 2013\nTexte-article :\n",
         SourceCharset::windows_1252, "<VRDN_ATTR Auteur=Jean-\xC9ric Date=2013_12_03 >\r\n"},
        {"the first of the month", "Source : x\nDate : 1er octobre 2013\nTexte-article :\n", SourceCharset::ascii,
         "<VRDN_ATTR Date=2013_10_01 >\r\n"},
        {"the first of the month, two digits", "Source : x\nDate : 01er octobre 2013\nTexte-article :\n",
         SourceCharset::ascii, "<VRDN_ATTR Date=2013_10_01 >\r\n"},
        {"a day that only ends with er", "Source : x\nDate : ver octobre 2013\nTexte-article :\n", SourceCharset::ascii,
         "<VRDN_ATTR Date=2013_10_ver >\r\n"},
        // French typography's no-break spaces part words as blanks do, in a key and in a value; a line
        // separator parts two words of a text line.
        {"no-break spaces in a UTF-8 block",
         "Source : x\nDate : 1er\xC2\xA0" "d\xC3\xA9" "cembre 2012\nType\xC2\xA0" "d'article\xC2\xA0: Billet\xC2\xA0" "court\n"
         "Texte-article :\nla\xE2\x80\xA8maison\n",
         SourceCharset::utf8, "<VRDN_ATTR Date=2012_12_01 Type_d'article=Billet_court >\r\nla maison\r\n", 1},
        {"a no-break space in a Windows-1252 date", "Source : x\nDate : 1er\xA0octobre 2013\nTexte-article :\n",
         SourceCharset::windows_1252, "<VRDN_ATTR Date=2013_10_01 >\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        KeyValueState state;
        ConversionLosses losses;
        EXPECT_EQ(append_key_value_source(row.source, months, state, out, &losses).charset, row.charset);
        EXPECT_EQ(out, row.expected);
        EXPECT_EQ(losses.replaced, row.replaced);
        EXPECT_EQ(losses.stray, row.stray);
    }
}

// Documents joined from two files, a UTF-8 one before Windows-1252 ones, are read each in its own set,
// headers as well as texts; the source says it was read in part in each. A soft hyphen written "&#173;"
// or "&shy;" is the one a UTF-8 file holds, and a NUL byte parts two words as a blank does.
TEST(KeyValueImport, EachDocumentIsReadInItsSet) {
    using namespace std::string_literals;
    const std::string utf8 = "Source : x\r\nAuteur : \xC5\xBD" "arko \xC5\xA0" "ceki\xC4\x87\r\nTexte-article :\r\n"
                             "La d\xC3\xA9" "centra&#173;lisation r\xC3\xA9gionale.\r\n";
    const std::string windows_1252 = "Source : y\r\nAuteur : \x8E" "arko \x8A" "cekic\r\nTexte-article :\r\n"
                                     "La d\xE9" "centra&shy;lisation \xE0 l'\xE9t\xE9, fin&#173; te\0xte.\r\n"s;
    std::string out;
    KeyValueState state;
    ConversionLosses losses;
    const KeyValueSourceRead read = append_key_value_source(utf8 + windows_1252 + windows_1252, months, state, out, &losses);
    const std::string header = "<VRDN_ATTR Auteur=\x8E" "arko_\x8A" "cekic >\r\n";
    const std::string windows_1252_text = "La d\xE9" "centralisation \xE0 l'\xE9t\xE9, fin\xAD te xte.\r\n";
    EXPECT_EQ(out, header + "La d\xE9" "centralisation r\xE9gionale.\r\n" + header + windows_1252_text + header +
                       windows_1252_text);
    EXPECT_TRUE(read.mixed);
    EXPECT_EQ(read.charset, SourceCharset::windows_1252);
    EXPECT_EQ(losses.replaced, 1);  // the "ć"

    // The UTF-8 file joined after, with an editor's mark: the mark opens its document and is no character.
    out.clear();
    append_key_value_source(windows_1252 + windows_1252 + "\xEF\xBB\xBF" + utf8, months, state, out);
    EXPECT_EQ(out, header + windows_1252_text + header + windows_1252_text + header +
                       "La d\xE9" "centralisation r\xE9gionale.\r\n");
}

TEST(KeyValueImport, AnOpenBlockCarriesOverToTheNextSource) {
    std::string out;
    KeyValueState state;
    append_key_value_source("Source : x\nA : bc\n", months, state, out);
    append_key_value_source("D : ef\nTexte-article :\nTexte.\n", months, state, out);
    EXPECT_EQ(out, "<VRDN_ATTR A=bc D=ef >\r\nTexte.\r\n");
}

// A source saved as "Unicode" between two others gives nothing: the open block of the first stays open
// for the third, and no NUL byte or letter of it reaches the text.
TEST(KeyValueImport, AUtf16SourceIsSkippedWhole) {
    using namespace std::string_view_literals;
    for (const std::string_view utf16 : {"\xFF\xFES\0o\0u\0r\0c\0e\0 \0:\0 \0x\0\n\0T\0e\0x\0t\0e\0\n\0"sv,
                                         "S\0o\0u\0r\0c\0e\0 \0:\0 \0x\0\n\0T\0e\0x\0t\0e\0\n\0"sv}) {
        std::string out;
        KeyValueState state;
        append_key_value_source("Source : x\nA : bc\n", months, state, out);
        EXPECT_EQ(append_key_value_source(utf16, months, state, out).charset, SourceCharset::utf16);
        append_key_value_source("D : ef\nTexte-article :\nTexte.\n", months, state, out);
        EXPECT_EQ(out, "<VRDN_ATTR A=bc D=ef >\r\nTexte.\r\n");
    }
}

// --- TEI debates -------------------------------------------------------------------------------

const SpeakerTable speakers = read_speaker_table(" SMITH : DEM ; JONES:REP;bad;");

const std::string tei =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<teiCorpus>\n"
    "<TEI><teiHeader><title>1984 Louisville</title></teiHeader><text>\n"
    "<argument><p>Economie et emploi</p></argument>\n"
    "<u who=\"SMITH\" n=\"1\">Bonjour\n   à tous.\n\n</u>\n"
    "<u who=\"NEWSMAN\">Question <hi rend=\"italic\">vive</hi> &amp; &lt;chiffres&gt; Erdo&#287;an&#x2011;Ankara<!-- x -->&#8217; &nbsp;?</u>\n"
    "<argument><p>Défense</p></argument><u who=\"JONES\">Non.</u>\n"
    "</text></TEI>\n"
    "<TEI><title>1988</title><argument><p>Santé</p></argument><u who=\"JONES\">Oui</u></TEI>\n"
    "</teiCorpus>\n";

TEST(TeiDebates, EachDebateGivesATextPerUtteranceWithItsHeader) {
    const std::vector<std::string> files = import_tei_debates(from_utf8(tei), "c:/x/debats.xml", speakers);
    ASSERT_EQ(files.size(), 2u);
    // The markup inside and after each utterance is dropped and its entities decoded (an unknown one kept
    // as written), so that no piece of XML reaches the segmenter as words.
    EXPECT_EQ(files[0], from_utf8("<VRDN_ATTR DATE=1984 THEME=Economie LOCUTEUR=SMITH parti=DEM >\r\n"
                                  "Bonjour à tous. \r\n"
                                  "<VRDN_ATTR DATE=1984 THEME=Economie LOCUTEUR=NEWSMAN parti=MEDIA >\r\n"
                                  "Question vive & <chiffres> Erdogan-Ankara’ &nbsp;? \r\n"
                                  "<VRDN_ATTR DATE=1984 THEME=Défense LOCUTEUR=JONES parti=REP >\r\n"
                                  "Non. \r\n"));
    EXPECT_EQ(files[1], from_utf8("<VRDN_ATTR DATE=1988 THEME=Santé LOCUTEUR=JONES parti=REP >\r\nOui \r\n"));
}

// A soft hyphen written as a reference or as its entity is the one a UTF-8 file holds: inside a word it
// is no character, elsewhere it stays.
TEST(TeiDebates, ASoftHyphenReferenceInsideAWordLeavesNothing) {
    const std::vector<std::string> files = import_tei_debates(
        "<TEI><title>1990</title><argument><p>A</p></argument>"
        "<u who=\"SMITH\">inter&#173;nationale co&shy;op&#xAD;eration Jean&#173;Paul fin&#173; &#173;</u></TEI>",
        "x.xml", speakers);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], "<VRDN_ATTR DATE=1990 THEME=A LOCUTEUR=SMITH parti=DEM >\r\n"
                        "internationale cooperation Jean\xADPaul fin\xAD \xAD \r\n");
}

// The values the header keeps are decoded as the text is, so that one speaker has one label whichever
// set the file is in: "Š&#262;EKI&#262;" of a Windows-1252 file and "ŠĆEKIĆ" of a UTF-8 one are both
// "ŠCEKIC". Markup inside an utterance parts two words.
TEST(TeiDebates, HeaderValuesAreDecodedAndMarkupPartsWords) {
    const std::string debate = "<TEI><title>&#49;990 Paris</title><argument><p>&#201;conomie et emploi</p></argument>"
                               "<u who=\"WHO\">Le budget<lb/>primitif<note>voir annexe</note>, vot\xE9<hi>.</hi></u></TEI>";
    const std::string expected = "<VRDN_ATTR DATE=1990 THEME=\xC9" "conomie LOCUTEUR=\x8A" "CEKIC parti=MEDIA >\r\n"
                                 "Le budget primitif voir annexe, vot\xE9. \r\n";
    struct Row {
        std::string_view name;
        std::string source;
    };
    const Row rows[] = {
        {"Windows-1252, references", std::string(debate).replace(debate.find("WHO"), 3, "\x8A&#262;EKI&#262;")},
        {"UTF-8, letters", to_utf8(debate).replace(to_utf8(debate).find("WHO"), 3, "\xC5\xA0\xC4\x86" "EKI\xC4\x86")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> files = import_tei_debates(row.source, "x.xml", speakers);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0], expected);
    }
}

// Debates joined in one file, each opening with its own declaration, are read each in the set of its own
// bytes: a UTF-8 debate before a longer Windows-1252 one keeps its speaker's letters, and with them the
// party the table gives; the read says it was in part in Windows-1252. A UTF-8 sequence in a piece read
// as Windows-1252 is counted.
TEST(TeiDebates, EachDeclaredPieceIsReadInItsSet) {
    const SpeakerTable table = read_speaker_table("\x8EILKOV\xC1:SD");
    const auto debate = [](std::string_view encoding, std::string_view speaker, std::string_view text) {
        return "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>\n<TEI><title>2019</title>"
               "<argument><p>\xC9" "conomie</p></argument><u who=\"" + std::string(speaker) + "\">" + std::string(text) +
               "</u></TEI>\n";
    };
    const std::string utf8 = to_utf8(debate("UTF-8", "\x8EILKOV\xC1", "D\xE9j\xE0."));
    const std::string ansi = debate("windows-1252", "\x8EILKOV\xC1", "L'\xE9t\xE9 s'ach\xE8ve \xE0 peine, d\xE9j\xE0 l'automne.");
    const std::string expected_utf8 = "<VRDN_ATTR DATE=2019 THEME=\xC9" "conomie LOCUTEUR=\x8EILKOV\xC1 parti=SD >\r\nD\xE9j\xE0. \r\n";
    TeiSourceRead read;
    // An editor's mark before the second declaration goes with it.
    const std::vector<std::string> files =
        import_tei_debates(utf8 + "\xEF\xBB\xBF" + ansi, "d.xml", table, &read);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], expected_utf8);
    EXPECT_EQ(files[1], "<VRDN_ATTR DATE=2019 THEME=\xC9" "conomie LOCUTEUR=\x8EILKOV\xC1 parti=SD >\r\n"
                        "L'\xE9t\xE9 s'ach\xE8ve \xE0 peine, d\xE9j\xE0 l'automne. \r\n");
    EXPECT_EQ(read.charset, SourceCharset::windows_1252);
    EXPECT_TRUE(read.mixed);
    EXPECT_EQ(read.sequences_read_as_windows_1252, 0);
    // In the other order too; and a Windows-1252 piece holding a UTF-8 sequence ("É" then a no-break
    // space) counts it.
    EXPECT_EQ(import_tei_debates(ansi + utf8, "d.xml", table, &read)[1], expected_utf8);
    import_tei_debates(utf8 + debate("windows-1252", "X", "CAUS\xC9\xA0! d\xE9j\xE0 vu, l'\xE9t\xE9."), "d.xml", table, &read);
    EXPECT_EQ(read.sequences_read_as_windows_1252, 1);
}

TEST(TeiDebates, HeaderValuesLoseWhatAHeaderCannotHold) {
    const std::vector<std::string> files = import_tei_debates(
        "<TEI><title>1990</title><argument><p>Th=x</p></argument><u who=\"A=B>C\">Oui</u></TEI>", "x.xml", speakers);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], "<VRDN_ATTR DATE=1990 THEME=Th_x LOCUTEUR=A_B_C parti=MEDIA >\r\nOui \r\n");
}

TEST(TeiDebates, AUtf8SourceIsConvertedAndBadInputsNameTheirPlace) {
    // The set is decided on the bytes, whatever the declaration says: well-formed UTF-8 is converted,
    // anything else read as Windows-1252.
    TeiSourceRead read;
    EXPECT_EQ(import_tei_debates(tei, "d.xml", speakers, &read)[1].substr(0, 45),
              from_utf8("<VRDN_ATTR DATE=1988 THEME=Santé LOCUTEUR=JON"));
    EXPECT_EQ(read.charset, SourceCharset::utf8);
    EXPECT_EQ(read.losses.replaced + read.losses.dropped, 0);
    const std::string utf8_declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + from_utf8(tei.substr(tei.find("<teiCorpus>")));
    EXPECT_EQ(import_tei_debates(utf8_declared, "d.xml", speakers, &read)[1].substr(0, 45),
              from_utf8("<VRDN_ATTR DATE=1988 THEME=Santé LOCUTEUR=JON"));
    EXPECT_EQ(read.charset, SourceCharset::windows_1252);

    try {
        import_tei_debates("<teiCorpus>\n<TEI><title>1990</title>\n<u who=\"A\"></TEI>\n", "c:/x/mal.xml", speakers);
        FAIL() << "malformed XML accepted";
    } catch (const Failure& f) {
        EXPECT_EQ(f.file(), "c:/x/mal.xml");
        EXPECT_EQ(f.line(), 3);
    }
    // A UTF-16 file, or one joined to a UTF-8 debate, is named with what to do, before any parse: the
    // parser's own words would mean nothing to the user.
    const std::string joined = to_utf8(tei) + "\xFF\xFE" + std::string("<\0?\0x\0m\0l\0 \0?\0>\0<\0T\0E\0I\0>\0", 22);
    for (const std::string_view utf16 : {std::string_view("\xFF\xFE<\0T\0E\0I\0>\0", 10), std::string_view("<\0T\0", 4),
                                         std::string_view(joined)}) {
        try {
            import_tei_debates(utf16, "c:/x/debats.xml", speakers);
            ADD_FAILURE() << "UTF-16 accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), "Erreur : fichier en UTF-16 : enregistrez-le en UTF-8 (fichier c:/x/debats.xml)");
        }
    }
    struct Row {
        std::string_view source, message;
    };
    const Row rows[] = {
        {"<c><TEI><title>1990</title><argument><p>A</p></argument></TEI><TEI><argument><p>B</p></argument></TEI></c>",
         "Débat 2 : pas de titre"},
        {"<TEI><title>1990</title><p>A</p></TEI>", "Débat 1 : pas d'argument"},
        {"<TEI><title>1990</title><argument/><argument><p>A</p></argument></TEI>", "Débat 1 : partie 1 sans paragraphe"},
    };
    for (const Row& row : rows) {
        try {
            import_tei_debates(row.source, "x.xml", speakers);
            ADD_FAILURE() << row.message;
        } catch (const Failure& f) {
            EXPECT_EQ(to_utf8(f.what_failed()), row.message);
        }
    }
}

// --- Total files cut at separators ---------------------------------------------------------------

TEST(TotalFileSplit, SeparatorRulesAndPartNames) {
    const std::string total = "a\r\n%%%\r\nb\r\n%%% \r\nc\r\nfin %%% ici\r\nd\r\n%%%\r\n";
    const SplitResult classic = split_total_file(total, SeparatorRule::whole_line, nullptr);
    EXPECT_EQ(classic.repertoire, "1\r\n2\r\n3\r\n");
    ASSERT_EQ(classic.files.size(), 3u);
    EXPECT_EQ(classic.files[0].name, "1.txt");
    EXPECT_EQ(classic.files[0].bytes, "a\r\n");
    EXPECT_EQ(classic.files[1].bytes, "b\r\n%%% \r\nc\r\nfin %%% ici\r\nd\r\n");
    EXPECT_EQ(classic.files[2].bytes, "");  // a separator as the last line gives an empty part
    EXPECT_EQ(classic.lines_read, 8);

    const std::vector<std::string> titles = {"Un", "Deux", "Trois/bis", "Quatre", "Cinq"};
    const SplitResult gruval = split_total_file(total, SeparatorRule::anywhere, &titles);
    EXPECT_EQ(gruval.repertoire, "Un\r\nDeux\r\nTrois_bis\r\nQuatre\r\nCinq\r\n");
    EXPECT_EQ(gruval.files[3].name, "Quatre.txt");
    EXPECT_EQ(gruval.files[3].bytes, "d\r\n");

    const std::vector<std::string> short_table = {"Un", "Deux"};
    const std::vector<std::string> empty_title = {"Un", ""};
    for (const auto* table : {&short_table, &empty_title}) {
        try {
            split_total_file("a\n%%%\nb\n%%%\nc\n", SeparatorRule::anywhere, table);
            ADD_FAILURE() << "a part without title accepted";
        } catch (const Failure& f) {
            EXPECT_TRUE(f.what_failed().starts_with(table == &short_table ? "Partie 3" : "Partie 2")) << f.what_failed();
        }
    }
    EXPECT_EQ(split_total_file("sans separateur\n", SeparatorRule::anywhere, &short_table).files[0].name, "Un.txt");
}

TEST(PeriodSplit, ArticlesGoToTheirPeriodsAndAPeriodMetAgainIsAppendedTo) {
    const std::string archive =
        "<TITRE=perdu>\r\nligne perdue\r\n"
        "<DATE=85/03>\r\n<TITRE=Un>\r\n<AUTEUR=Ann>\r\n<Type_d'article:_=Analyse>\r\nl1\r\nl2\r\n</fin>\r\n"
        "<DATE=85/03>\r\nm1\r\n"
        "<DATE=1985/04/2>\r\n<TITRE=Trois>\r\nn1\r\n"
        "<DATE=85/03>\r\no1\r\no2\r\n";
    const SplitResult split = split_archive_by_period(archive);
    EXPECT_EQ(split.repertoire, "1985_03\r\n1985_04_2\r\n");
    ASSERT_EQ(split.files.size(), 4u);
    EXPECT_EQ(split.files[0].name, "1985_03.txt");
    EXPECT_EQ(split.files[0].bytes, "l1 <BR> l2\r\nm1\r\no1 <BR> o2");
    EXPECT_EQ(split.files[1].name, "1985_03_DOC.txt");
    EXPECT_EQ(split.files[1].bytes,
              "<JRN= MONDIPLO> <DATE= 1985_03> <RUB= Analyse> <TITRE> Un <AUTEUR= Ann>\r\n"
              "<JRN= MONDIPLO> <DATE= 1985_03>\r\n"
              "<JRN= MONDIPLO> <DATE= 1985_03>");
    EXPECT_EQ(split.files[2].bytes, "n1");
    EXPECT_EQ(split.files[3].bytes, "<JRN= MONDIPLO> <DATE= 1985_04_2> <TITRE> Trois\r\n");
}

// A date that gives no period would name a list line that every list command refuses, and hidden files.
TEST(PeriodSplit, ADateWithoutAPeriodIsRefusedWithItsLine) {
    for (const std::string_view date : {"<DATE=8", "<DATE=>", "<DATE=.>"}) {
        SCOPED_TRACE(date);
        try {
            split_archive_by_period("<DATE=85/03>\r\nl1\r\n" + std::string(date) + "\r\nl2\r\n");
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.line(), 3);
            EXPECT_NE(f.what_failed().find(date), std::string::npos) << f.what_failed();
        }
    }
}

// --- Notes and the fixed conversion --------------------------------------------------------------

TEST(PagedText, NotesAreGatheredInOrderAndParagraphsJoined) {
    const NormalisedText normal = normalise_noted_text(
        "Premier vers\r\nsuite\r\n\r\n1 - note un\r\n3 - pas encore\r\n2 - note deux\r\n1 reste\r\n<TAG>\r\n"
        "12345678901234567890 long\r\n2\r\n3\r\n");
    EXPECT_EQ(normal.bytes,
              "Premier vers suite \r\n3 - pas encore 1 reste <TAG>\r\n12345678901234567890 long 2 "
              "<NOTE NUM=1>note un </NOTE>\r\n<NOTE NUM=2>note deux </NOTE>\r\n<NOTE NUM=3> </NOTE>\r\n\r\n");
    EXPECT_EQ(normal.lines_read, 11);
    EXPECT_EQ(normalise_noted_text("a\nb\n").bytes, "a b \r\n");
}

TEST(PagedText, TagContentsLoseWhatAHeaderCannotHold) {
    EXPECT_EQ(convert_fixed_corpus("<rg1 n=a=b <c>\r\n<pb x=\"1\">\r\n"), "<VRDN_ATTR rg1 n=a_b _c  pb x=\"1\"  >\r\n");
}

TEST(PagedText, PageBreaksBecomeHeadersWithTheSectionsInForce) {
    EXPECT_EQ(convert_fixed_corpus("<pb n=\"1\"><x y>\r\n"
                                   "<rg1 a=\"1\"> titre\r\n<mq2 b>\r\n"
                                   "l'homme*s*\r\n\r\n"
                                   "<rg1 c><pb n=\"2\">\r\n"
                                   "<pb n=\"3\"\r\n"
                                   "texte <pb> fin\r\n"),
              "<VRDN_ATTR   pb n=\"1\" x y >\r\n"
              "l'homme's'\r\n"
              "<VRDN_ATTR rg1 c mq2 b   >\r\n"  // a tag without ">" and a missing one: empty
              "<VRDN_ATTR rg1 c mq2 b pb  >\r\n");
}

}  // namespace
