// The upkeep procedures of the dictionaries on small in-memory dictionaries: corpus dictionary,
// whole-line upkeep, removals by lemma, statistics, compound upkeep and extractions.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dictionaries/compound_upkeep.h"
#include "dictionaries/corpus_dictionary.h"
#include "dictionaries/dictionary_reports.h"
#include "dictionaries/extractions.h"
#include "dictionaries/lemma_removal.h"
#include "dictionaries/whole_line_upkeep.h"
#include "platform/failure.h"
#include "platform/text.h"

namespace vd {
namespace {

// A bucket name "5c" and its key.
BucketKey key_of(std::string_view name) {
    // The digits are whatever precedes the last character, so "15a" gives length 15 and "5c" gives
    // 5. std::stoi throws on a name without leading digits.
    const std::int32_t length = std::stoi(std::string(name.substr(0, name.size() - 1)));
    // In ASCII "a" is 97, so subtracting 96 numbers the letters from 1: "c" gives 3 and "p" gives
    // 16.
    return {length, name.back() - 96};
}

// 300 bucket texts, empty but for the named ones.
BucketTexts dico(const std::map<std::string, std::string>& buckets) {
    BucketTexts texts(nb_bucket_files);
    for (const auto& [name, text] : buckets) texts[bucket_file_index(key_of(name))] = text;
    return texts;
}

// The non-empty buckets of a result, by name.
std::map<std::string, std::string> filled(const BucketTexts& texts) {
    // A bucket left out of an expected map is thereby asserted to be empty. One that holds a lone
    // line break is not empty and does appear here, so leftover blank lines are noticed.
    std::map<std::string, std::string> out;
    for (std::int32_t l = 1; l <= 15; ++l)
        for (std::int32_t c = 1; c <= 20; ++c)
            if (!texts[bucket_file_index({l, c})].empty())
                out[std::to_string(l) + static_cast<char>(96 + c)] = texts[bucket_file_index({l, c})];
    return out;
}

using Buckets = std::map<std::string, std::string>;

// --- Corpus dictionary of the simple forms

TEST(CorpusDictionary, DiffersFromTheIntegrationAsTheCorpusRulesSay) {
    // The 4c bucket gets no contribution. It is there to show that an untouched bucket comes back
    // unchanged, blank line included.
    const BucketTexts before = dico({{"5g", "grand,.SM:s\r\n"},
                                         {"5f", "finis,1r.V:yms\r\n"},
                                         {"4c", "chat,.SM:s\r\n\r\n"}});
    const std::string contributions =
        "pris,prendre,PSFP\r\n"        // the whole code a category
        "grand,grand,SWS\r\n"          // SW meets SM: remark marked 2JR
        "grand,grand,JMS\r\n"          // J meets SM: the code alone
        "finis,finir,VYFS\r\n"         // participles are not joined
        "chien,chien,SMS\r\n"
        "chien,chien,SMS\r\n"          // identical: no remark
        "\r\n"
        "1er,premier,J\r\n"            // no bucket file: refused
        "bad\r\n";
    const CorpusDictionaryResult r = build_corpus_dictionary(before, contributions);
    // An analysis gives the number of final letters to take off the form, then the letters to add
    // to reach the lemma. For pris and prendre, "is" goes and "endre" is added, hence 2endre; for
    // finis and finir, 1r. When form and lemma are equal, as with chien, nothing stands before the
    // point.
    EXPECT_EQ(filled(r.buckets), (Buckets{{"4p", "pris,2endre.PSFP\r\n"},
                                          {"5g", "grand,.R:ms/.SW:s\r\n"},
                                          {"5f", "finis,1r.V:yfs/1r.V:yms\r\n"},
                                          {"5c", "chien,.SM:s\r\n"},
                                          {"4c", "chat,.SM:s\r\n\r\n"}}));
    // A refused contribution is copied as it came, then a tab and the reason. Neither the repeated
    // chien line nor the empty line leaves a remark.
    EXPECT_EQ(r.remarks,
              "grand,grand,SWS\t2JR2SFSM\tgrand,.SW:s\r\n"
              "1JSM\tgrand,.J:ms\r\n"
              "1er,premier,J\tFORME SANS FICHIER DE SEAU : NON INTEGREE\r\n"
              "bad\tLIGNE MAL FORMEE : MOINS DE DEUX VIRGULES\r\n");
    // The contributions hold nine lines. The empty one is not counted, but the two refused ones
    // and the repeated one are.
    EXPECT_EQ(r.counts.compteur_lignes, 8);
    EXPECT_EQ(r.counts.entrees_ajoutees, 2);   // pris, chien
    EXPECT_EQ(r.counts.nb_interpretations, 4); // + grand SW, finis yfs
}

TEST(CorpusDictionary, FolderStandsBesideTheContributionFile) {
    // Only the file name after the last separator is replaced. The rest of the path is kept as
    // written, with its mixed slashes.
    EXPECT_EQ(corpus_dictionary_folder("c:/corpus\\apports/A.txt"), "c:/corpus\\apports/DICO_SORVEN");
}

// --- Ready-made lines

TEST(ReadyLines, RefusesKnownFormsAndPrefixesOfLongFormsAndKeepsEmptyLines) {
    // The bucket of length 15 also takes longer forms, such as this one of 19 letters, so the
    // number in a bucket name is the exact length only below 15.
    const BucketTexts before = dico({{"4c", "chat,.SM:s\r\n\r\nchou,.SM:s\r\n"},
                                         {"15a", "anticonstitutionnel,.J:ms\r\n"}});
    const std::string input =
        "chat,.SF:s\r\n"                 // form present with another analysis
        "chez,.P\r\n"
        "chez,.R\r\n"                    // second line of a new form
        "anticonstitution,.X\r\n"        // 16 characters, beginning of a 19-character form
        "anticonstitutionnelle,.J:fs\r\n"
        "anticonstitutionnelles,.J:fp\r\n"  // longer than the forms held: added
        "anticonstitutionnel,.R\r\n"      // the form of a line added just before
        "\r\n"
        "9e,.J\r\n";                     // no bucket file
    const ReadyLinesResult r = integrate_ready_lines(before, input);
    // Added lines go to the end of their bucket in input order, without sorting: chez follows
    // chou. The long feminine form is accepted although a held form is its beginning, because only
    // the reverse case is refused: a new form that begins a held one.
    EXPECT_EQ(filled(r.buckets), (Buckets{{"4c", "chat,.SM:s\r\n\r\nchou,.SM:s\r\nchez,.P\r\n"},
                                          {"15a", "anticonstitutionnel,.J:ms\r\nanticonstitutionnelle,.J:fs\r\n"
                                                  "anticonstitutionnelles,.J:fp\r\n"}}));
    EXPECT_EQ(r.lignes_refusees,
              "chat,.SF:s\r\nchez,.R\r\nanticonstitution,.X\r\nanticonstitutionnel,.R\r\n9e,.J\r\n");
    EXPECT_EQ(r.ajouts, 3);
    // Each non-empty line is either added or refused: 3 additions and 5 refusals make 8.
    EXPECT_EQ(r.compteur_lignes, 8);
}

// --- Second dictionary

TEST(SecondDictionary, AddsEveryLineOfANewFormAndLogsEveryDifferingLine) {
    const BucketTexts before = dico({{"4c", "chat,.SM:s\r\nchou,.SM:s\r\nchou,.SM:p\r\n\r\n"}});
    // The line in 2a has a form beginning with a digit, for which there is no bucket. It must end
    // up in the log and not in the result, even though it was read from a valid bucket.
    const BucketTexts second = dico({{"4c", "chat,.SM:s\r\nchou,.SF:s\r\nchez,.P\r\nchez,.P\r\nchez,.R\r\n"},
                                         {"2a", "1a,.J\r\n"}});
    // Unlike integrate_ready_lines, which refuses the second line of a new form, this merge
    // accepts further lines of a form it has just added, provided they differ: chez gets both .P
    // and .R.
    const SecondDictionaryResult r = merge_second_dictionary(before, second);
    // Both lines of the new form chez are added, its repeated line once; chou differs from both lines
    // of its form.
    EXPECT_EQ(filled(r.buckets),
              (Buckets{{"4c", "chat,.SM:s\r\nchou,.SM:s\r\nchou,.SM:p\r\n\r\nchez,.P\r\nchez,.R\r\n"}}));
    // A differing line is logged once for each line of the form in the first dictionary. There are
    // two chou lines there, so chou,.SF:s appears twice.
    EXPECT_EQ(r.complement_pbs, "1a,.J\r\nchou,.SF:s\r\nchou,.SF:s\r\n");
    EXPECT_EQ(r.ajouts, 2);
}

// --- Listed lines

TEST(ListedLines, RemovesExactLinesEveryCopyAndEveryEmptyLine) {
    const BucketTexts before = dico({{"4c", "chat,.SM:s\r\n\r\nchou,.SM:s\r\nchat,.SM:s\r\nchez,.P\r\n"}});
    // The comparison is exact: "chez,.p" differs by its case and "chou,.SM:s " by its final space,
    // so both lines stay in the bucket.
    const LineRemovalResult r = remove_listed_lines(before, "chat,.SM:s\r\nchez,.p\r\nchou,.SM:s \r\n\r\n");
    EXPECT_EQ(filled(r.buckets), (Buckets{{"4c", "chou,.SM:s\r\nchez,.P\r\n"}}));
    EXPECT_EQ(r.suppressions, "chat,.SM:s\r\nchat,.SM:s\r\n");
    // The blank line taken out of the bucket is neither logged nor counted; only the two copies of
    // chat are.
    EXPECT_EQ(r.suppressions_faites, 2);
}

// --- Removal of lemmas

TEST(LemmaRemoval, RemovesEveryAnalysisOfAListedLemmaWhateverItsInflection) {
    const BucketTexts before = dico({{"5f", "finis,2ir.V:1a/2ir.V:yms\r\nfinal,.J:ms/.SM:s\r\n\r\n"},
                                         {"4f", "fine,.J:fs/1.SF:s\r\n"}});
    // Each analysis is turned into a lemma key before the lookup: finis with 2ir.V loses "is",
    // gains "ir" and becomes finir_V. Keys are compared exactly, so "fin_SF " with its space does
    // not touch fine, and "Final_J" does not touch final.
    const LemmaRemovalResult r =
        remove_lemmas(before, "finir_V\r\nfinir_V\r\nfin_SF \r\nFinal_J\r\nfinal_SM\r\nrien_R\r\n", "sorven");
    EXPECT_EQ(filled(r.buckets), (Buckets{{"5f", "final,.J:ms\r\n"}, {"4f", "fine,.J:fs/1.SF:s\r\n"}}));
    // A line that loses all its analyses goes into the deletions, one that keeps some goes into
    // the simplifications. Both logs hold only the form. Listing finir_V twice does not count the
    // deletion twice.
    EXPECT_EQ(r.suppressions_faites, "finis\r\n");
    EXPECT_EQ(r.simplifications_faites, "final\r\n");
    EXPECT_EQ(r.suppressions, 1);
    EXPECT_EQ(r.simplifications, 1);
}

TEST(LemmaRemoval, UnreadableAnalysisNamesItsBucketAndLine) {
    try {
        // The second analysis asks for nine letters to be taken off a form of four, so no lemma
        // can be built from it.
        remove_lemmas(dico({{"4f", "fine,.J:fs\r\nfins,9.SF:p\r\n"}}), "fin_SF\r\n", "sorven");
        // Reached only if nothing was thrown; without it the test would pass in silence when the
        // error goes undetected.
        FAIL();
    } catch (const Failure& f) {
        // The path is made of the folder name passed by the caller and the bucket name, and lines
        // are counted from 1.
        EXPECT_EQ(f.file(), "sorven/4f.txt");
        EXPECT_EQ(f.line(), 2);
    }
}

// --- Past participles

TEST(Participles, FeminineAndPluralReadingsGoMasculineSingularIsShortened) {
    const BucketTexts before = dico({{"5f", "finie,1r.V:yms/1r.V:yfs\r\n"   // "ym" kept, yfs removed
                                                 "finis,1r.V:1a+yfp\r\n"        // "+yfp" goes
                                                 "finis,1r.V:2a+yms\r\n"        // ends in "+y"
                                                 "finis,1r.V:ymp\r\n"           // the line goes
                                                 "finis,1r.V:1a//1r.V:2a\r\n"   // "//" made one
                                                 "finie,\r\n"                   // nothing after ","
                                                 "final,.J:mp\r\n"}});          // lemma not listed
    const ParticipleResult r = correct_participles(before, "finir_V\r\n\r\n", "sorven");
    // The line "finie," vanishes from the bucket without appearing in the log checked below.
    EXPECT_EQ(filled(r.buckets), (Buckets{{"5f", "finie,1r.V:ym\r\nfinis,1r.V:1a\r\nfinis,1r.V:2a+y\r\n"
                                                 "finis,1r.V:1a/1r.V:2a\r\nfinal,.J:mp\r\n"}}));
    // The log keeps the whole original line even when only one of its analyses was removed, as for
    // finie.
    EXPECT_EQ(r.suppressions_1, "finie,1r.V:yms/1r.V:yfs\r\nfinis,1r.V:ymp\r\n");
    EXPECT_EQ(r.suppressions, 2);
    EXPECT_EQ(r.simplifications, 5);
}

TEST(Participles, AKeyListedTwiceAppliesTheRulesTwice) {
    const ParticipleResult r = correct_participles(dico({{"5f", "finis,1r.V:ms+ymp\r\n"}}), "finir_V\r\nfinir_V\r\n", "s");
    // The list must not be stripped of its duplicates beforehand: the second pass works on the
    // output of the first, and the result here depends on both. remove_lemmas, by contrast, is
    // indifferent to a repeated key.
    EXPECT_EQ(filled(r.buckets), (Buckets{{"5f", "finis,1r.V:m\r\n"}}));
    EXPECT_EQ(r.simplifications, 2);
}

// --- Statistics

TEST(Statistics, CountsLinesAmbiguitiesAndDistinctLemmasByCategory) {
    const BucketTexts d = dico({{"4c", "chat,.SM:s\r\nchats,1.SM:p\r\n\r\n"},
                                    {"5f", "finis,2ir.V:1a/2ir.V:2a\r\nfinal,.J:ms/.SM:s/.PS\r\n"},
                                    {"3a", "1er,.J\r\n"}});
    const DictionaryStatistics s = dictionary_statistics(d, "sorven");
    // The two analyses of finis share the lemma finir_V and count once, while final yields three
    // lemmas, one per category. PS has no line of its own, so the category lines add up to 4 and
    // not to 5. The form 1er is counted among the forms but does not raise J to 2.
    EXPECT_EQ(statistics_text(s),
              std::string("5 formes\r\n2 ambiguës\r\n5 lemmes\r\n0 A\r\n1 J\r\n0 N\r\n0 R\r\n0 SF\r\n2 SM\r\n1 V\r\n"_w));
}

// --- Lemmas without occurrences

TEST(OrphanLemmas, ReportsLemmasWithoutAnyOccurringForm) {
    const std::string frequencies = "chat\t0\r\nchats\t0\r\nFin\t3\r\nfini\t1\r\nfini\t0\r\nParis\t5\r\n";
    const std::string list = "chat_SM\tchat/chats\r\n\r\nfin_SF\tfin/fins\r\nfinir_V\tfini/finis\r\n"
                             "paris_N\tparis\r\nrien_R\trien\r\n";
    // One non-zero count is enough to clear a lemma, and the later zero for fini does not cancel
    // it. A form absent from the frequencies, like rien, counts as not occurring. Fin with a
    // capital does not help fin_SF, whereas paris_N is not reported although only Paris is listed.
    EXPECT_EQ(orphan_lemmas(frequencies, "F.txt", list, "L.txt"), "chat_SM\r\nfin_SF\r\nrien_R\r\n");
    EXPECT_EQ(orphan_file_path("c:/x/LISTE.txt"), "c:/x/LISTE_LEMMES_ORPHELINS.txt");
    // A frequency that is not a number stops the run and is not taken for zero.
    EXPECT_THROW(orphan_lemmas("chat\tdix\r\n", "F.txt", list, "L.txt"), Failure);
}

// --- Compounds

CompoundHalfTexts half(const std::map<std::string, std::string>& buckets) {
    CompoundHalfTexts texts(140);
    for (const auto& [name, text] : buckets) {
        // Only the first character is read as the number and the second as the letter, so the
        // names used here must have exactly two characters.
        const std::int32_t n = name[0] - '0';
        texts[compound_bucket_index(n, name[1] - 96)] = text;
    }
    return texts;
}

TEST(CompoundUpkeep, CorpusTablesTakeTheFileOnceSortedAndLeaveTheWindowTablesAlone) {
    CompoundTables composes;
    // Lines are appended without a line break; compound_bucket_text adds one after each. The
    // numbers 2 and 16 are the word count and the letter p.
    composes.append(CompoundHalf::namb, 2, 16, "pomme de,pomme_de.SF");
    const std::string file = "pomme verte,pomme verte.SF:s\t2\r\n"
                             "pomme de,pomme_de.SF\t2\r\n"     // held by the tables already
                             "pomme rouge,pomme_rouge.SF:s\t1\r\n"
                             "pomme de terre,.SF:s\t2\r\n"
                             "pomme verte,pomme verte.SF:s\t2\r\n"
                             "pomme cuite,.SF:s\t2\r\n"
                             "\r\n";
    std::string refused;
    const CompoundTables tables = corpus_compound_tables(composes, file, "S.txt", refused);
    // The digit after the tab selects the half, 2 for namb and 1 for amb, and is not stored. The
    // line already held and the repeated one each appear once.
    EXPECT_EQ(compound_bucket_text(tables, CompoundHalf::namb, 2, 16),
              "pomme cuite,.SF:s\r\npomme de,pomme_de.SF\r\npomme verte,pomme verte.SF:s\r\n");
    EXPECT_EQ(compound_bucket_text(tables, CompoundHalf::amb, 2, 16), "pomme rouge,pomme_rouge.SF:s\r\n");
    EXPECT_EQ(compound_bucket_text(tables, CompoundHalf::namb, 3, 16), "pomme de terre,.SF:s\r\n");
    EXPECT_EQ(compound_bucket_text(composes, CompoundHalf::namb, 2, 16), "pomme de,pomme_de.SF\r\n");
    EXPECT_EQ(refused, "");
    // Any digit other than those two is not skipped: 3 raises a Failure.
    EXPECT_THROW(corpus_compound_tables(composes, "a b,.R\t3\r\n", "S.txt", refused), Failure);
}

TEST(CompoundUpkeep, DeletionCountsEveryListedLineAndDeletesOneCopyEach) {
    CompoundTables composes;
    const CompoundHalfTexts amb = half({{"2a", "a priori,.R\r\na priori,.R\r\n\r\nau cas,.R\r\n"}});
    const CompoundDeletionResult r =
        delete_compound_lines(amb, CompoundHalf::amb, "a priori,.R\r\na priori,.R\r\nau cas,.R\t1\r\nau  cas,.R\r\n\r\n", composes);
    EXPECT_EQ(r.buckets[compound_bucket_index(2, 1)], "au cas,.R\r\n");
    EXPECT_EQ(r.suppressions, 2);
    EXPECT_EQ(r.demandees, 5);
    // The tables were empty before the call, which also loads them with the lines that remain in
    // the bucket.
    EXPECT_EQ(compound_bucket_text(composes, CompoundHalf::amb, 2, 1), "au cas,.R\r\n");
}

TEST(CompoundUpkeep, AmbiguousLinesLeaveAmbWithoutAFinalLineBreak) {
    const CompoundHalfTexts amb = half({{"2a", "a priori,.R\r\n\r\nau cas,.R\r\n"},
                                        {"2b", "bien que,.C\r\n"},
                                        {"3a", "a la fois,a la fois.R\r\n"}});
    // Pieces are separated by spaces over the whole line: "a la fois,a la fois.R" gives a, la,
    // "fois,a", la and "fois.R". The two other lines have no space after the comma, so their count
    // of two is also their true word count.
    const AmbiguousRemovalResult r = remove_ambiguous_lines(amb, "bien que,.C\r\nau cas,.R\r\na la fois,a la fois.R\r\n");
    EXPECT_EQ(r.buckets[compound_bucket_index(2, 1)], "a priori,.R");
    EXPECT_EQ(r.buckets[compound_bucket_index(2, 2)], "");
    // Counted with its analysis, the line has five pieces: it is looked for among five-word compounds.
    EXPECT_EQ(r.buckets[compound_bucket_index(3, 1)], "a la fois,a la fois.R");
    // The removed lines come out in bucket order, 2a before 2b, and not in the order of the
    // request.
    EXPECT_EQ(r.controle, "au cas,.R\r\nbien que,.C\r\n");
}

TEST(CompoundUpkeep, ComponentsAreLowerCasedWordsThatNoFormIs) {
    const BucketTexts d = dico({{"5p", "Pomme,.SF:s\r\n"}, {"2d", "de,.P\r\n"}});
    const CompoundHalfTexts amb = half({{"3p", "pomme de Terre,.SF:s\r\n"}});
    const CompoundHalfTexts namb = half({{"2t", "terre cuite,.SF:s\r\n"}, {"2a", "1er mai,.SM:s\r\n"}});
    // Pomme in the dictionary covers pomme, so case is ignored on both sides. Terre and terre give
    // a single line, and 1er is not reported although no form matches it.
    EXPECT_EQ(compound_components(d, "sorven", amb, namb), "mai\r\ncuite\r\nterre\r\n");
}

// --- Extractions

TEST(Extractions, LemmasAndFormsJoinTheFormsOfTheFirstAnalysis) {
    const BucketTexts d = dico({{"4c", "chat,.SM:s/.J\r\n"},
                                    {"5c", "chats,1.SM:p\r\n"},
                                    {"4v", "vite,.A/.J\r\n"},
                                    {"3a", "1er,.J\r\n"},
                                    {"15a", "anticonstitutionnels,11itutionnel.J:mp\r\n"}});
    // Without an inflection code the category of the first analysis runs on to the next ":" or the end.
    EXPECT_EQ(lemmas_and_forms(d, "sorven"),
              "chat_SM\tchat/chats\r\nvite_A/.J\tvite\r\nanticonstitutionnel_J\tanticonstitutionnels\r\n");
    EXPECT_EQ(lemmas_and_forms(dico({{"4v", "vite,.A/.J:xs\r\n"}}), "sorven"), "vite_A/.J\tvite\r\n");
    EXPECT_THROW(lemmas_and_forms(dico({{"4c", "chat,x.SM\r\n"}}), "sorven"), Failure);
}

TEST(Extractions, CategoryLinesAreASubstringTest) {
    const BucketTexts d = dico({{"4c", "chat,.SM:s\r\nchez,.P\r\n"}, {"5c", "chose,.SF:s\r\n"}});
    const CompoundHalfTexts amb = half({{"2c", "chat noir,.SM:s\r\n"}});
    const CompoundHalfTexts namb = half({});
    EXPECT_EQ(category_lines(d, "S", &amb, &namb), "chat,.SM:s\r\nchose,.SF:s\r\nchat noir,.SM:s\r\n");
    // Null pointers leave the compounds out of the extraction.
    EXPECT_EQ(category_lines(d, "S", nullptr, nullptr), "chat,.SM:s\r\nchose,.SF:s\r\n");
    // Only the first character of the category enters the name, so SF and SM would share one file.
    // A slash, which cannot stand in a file name, becomes an underscore.
    EXPECT_EQ(category_file_name("SF"), "EXTRAIT_S.txt");
    EXPECT_EQ(category_file_name("/x"), "EXTRAIT__.txt");
    EXPECT_EQ(category_file_name(""), "EXTRAIT_.txt");
}

TEST(Extractions, BReadingsOfAmbiguousLinesOnly) {
    const BucketTexts d = dico({{"4c", "cent,.B/.SM:s\r\n"
                                           "cinq,.B:xs/.SM:s\r\n"
                                           "cent,.B/.ABR\r\n"
                                           "ceci,.B\r\n"}});
    // cinq is left out because its B carries an inflection code, and ceci because it has a single
    // analysis. cent_B appears once although two lines offer it.
    EXPECT_EQ(ambiguous_b_readings(d, "sorven"), "cent_B#cent\r\ncent_ABR#cent\r\n");
}

TEST(Extractions, FormsTakeTheFirstLineBeginningWithThemAndLeaveVerbsOut) {
    const BucketTexts d = dico({{"4c", "chat,.SM:s/1er.V:1a\r\n"},
                                    {"4f", "finis,2ir.V:1a\r\n"},
                                    {"15a", "anticonstitutionnels,11itutionnel.J:mp\r\nanticonstitutionnelle,1.J:fs\r\n"}});
    // The output repeats the requested form, not the one found: anticonstitutionnel is matched by
    // the line of its plural, which comes first. The verb reading of chat is dropped while its
    // noun reading stays.
    EXPECT_EQ(analyses_of_forms(d, "sorven", "chat\r\nfini\r\nfinis\r\nchien\r\n\r\nanticonstitutionnel\r\n"),
              "chat\tchat_SM\r\nanticonstitutionnel\tanticonstitutionnel_J\r\n");
}

}  // namespace
}  // namespace vd
