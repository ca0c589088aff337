#include "tagging/unknowns/resource_integration.h"

#include "corrections_fixture.h"
#include "platform/failure.h"

namespace vd::testing {
namespace {

class ResourceIntegrationTest : public CorrectionsFixture {
protected:
    std::size_t files_in(const fs::path& folder) const {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(folder)) n += e.is_regular_file();
        return n;
    }
};

TEST_F(ResourceIntegrationTest, FirstIncorRunCreatesTheListWithoutBackup) {
    // An empty line is no form: skipped, not counted among the forms left out.
    write(disk("corpus/MANQUANTS/INCORRECTIONS.txt"),
          "ortografe\r\nOrtografe\r\n\r\northografe\r\nortografe\r\n3ans\r\n\xf9n\r\n");
    const ResourceIntegration result = integrate_resource(files(), res, CorrectionResource::incor,
                                                          "d:/corpus/MANQUANTS/INCORRECTIONS.txt", "20240102_030405");
    EXPECT_EQ(result.left_out, 2);
    EXPECT_TRUE(result.created);
    EXPECT_EQ(files_in(resource("incor/incor")), 300u);
    EXPECT_EQ(read(resource("incor/incor/9o.txt")), "ortografe\r\nOrtografe\r\n");
    EXPECT_EQ(read(resource("incor/incor/10o.txt")), "orthografe\r\n");
    EXPECT_EQ(read(resource("incor/incor/1a.txt")), "");
    EXPECT_FALSE(fs::exists(resource("incor/incor_20240102_030405")));
    EXPECT_EQ(integration_message(files(), result),
              "Termin\xe9\r\n2 formes non int\xe9gr\xe9" "es\r\nFichiers \xe9" "crits dans " + resource("incor").string() + " : incor");
}

// Only the bucket files that take lines are rewritten and backed up; a file that adds nothing (the same
// file again) writes nothing, and the box says so.
TEST_F(ResourceIntegrationTest, RescorMergeBacksUpOnlyWhatItChangesAndKeepsStoredCorrections) {
    // A live duplicate stays as it is; the first correction of a wrong form stays.
    write(resource("rescor/rescor/4t.txt"), "tems\ttemps\r\ntems\ttemps\r\n");
    write(disk("corpus/MANQUANTS/CORRECTIONS.txt"),
          "Fesait\tfaisait\r\n"
          "\r\n"
          "tems\tmoments\r\n"
          "enfans\tenfants\r\n"
          "enfans\tenfans\r\n"
          "vuide\t\r\n"
          "3\tde la sorte\tdelasorte\r\n"
          "apeupres\t\xe0 peu pr\xe8s\r\n"
          "abcdefghijklmnopq\tlong\r\n");
    const ResourceIntegration result = integrate_resource(files(), res, CorrectionResource::rescor,
                                                          "d:/corpus/MANQUANTS/CORRECTIONS.txt", "20240102_030405");
    EXPECT_EQ(result.left_out, 4);
    EXPECT_FALSE(result.created);
    EXPECT_EQ(result.changed, (std::vector<std::string>{"6e.txt", "6f.txt", "8a.txt", "15a.txt"}));
    EXPECT_EQ(read(resource("rescor/rescor/6f.txt")), "fesait\tfaisait\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/4t.txt")), "tems\ttemps\r\ntems\ttemps\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/6e.txt")), "enfans\tenfants\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/8a.txt")), "apeupres\t\xe0 peu pr\xe8s\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/15a.txt")), "abcdefghijklmnopq\tlong\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/5v.txt")), "");
    EXPECT_EQ(files_in(resource("rescor/rescor")), 300u);
    EXPECT_EQ(files_in(resource("rescor/rescor_20240102_030405")), 4u);
    EXPECT_EQ(read(resource("rescor/rescor_20240102_030405/6f.txt")), "");
    EXPECT_EQ(integration_message(files(), result),
              "Termin\xe9\r\n4 formes non int\xe9gr\xe9" "es\r\nFichiers \xe9" "crits dans " + resource("rescor").string() +
                  " : rescor/6e.txt, rescor/6f.txt, rescor/8a.txt, rescor/15a.txt, rescor_20240102_030405");

    // The same file again adds nothing: no backup, no file rewritten.
    const auto before = contents_under(resource(""));
    const ResourceIntegration again = integrate_resource(files(), res, CorrectionResource::rescor,
                                                         "d:/corpus/MANQUANTS/CORRECTIONS.txt", "20240102_030405");
    EXPECT_TRUE(again.changed.empty());
    EXPECT_EQ(contents_under(resource("")), before);
    EXPECT_EQ(integration_message(files(), again),
              "Termin\xe9\r\n4 formes non int\xe9gr\xe9" "es\r\nLa table rescor n'a pas chang\xe9 : rien n'a \xe9t\xe9 \xe9" "crit.");

    // A run of the same second that adds keeps its backup beside the first, which stays as it was; a
    // change to many files names their number.
    write(disk("corpus/MANQUANTS/CORRECTIONS.txt"), "fesait\tfaisait\r\nbato\tbateau\r\ncheu\tchez\r\ndan\tdans\r\n"
                                                  "eske\test-ce que\r\nfo\tfaut\r\ngen\tgens\r\n");
    const ResourceIntegration third = integrate_resource(files(), res, CorrectionResource::rescor,
                                                         "d:/corpus/MANQUANTS/CORRECTIONS.txt", "20240102_030405");
    EXPECT_EQ(third.changed.size(), 6u);
    EXPECT_EQ(files_in(resource("rescor/rescor_20240102_030405")), 4u);
    EXPECT_EQ(read(resource("rescor/rescor_20240102_030405_2/4b.txt")), "");
    EXPECT_FALSE(fs::exists(resource("rescor/rescor_20240102_030405_2/6f.txt")));
    EXPECT_EQ(read(resource("rescor/rescor/4b.txt")), "bato\tbateau\r\n");
    EXPECT_EQ(integration_message(files(), third), "Termin\xe9\r\nFichiers \xe9" "crits dans " + resource("rescor").string() +
                                                   " : rescor (6 fichiers), rescor_20240102_030405_2");
}

// A form or a correction that a tag cannot carry (a NUL or another control character, a blank in a
// form, "<", ">", "=" or a quote) would spoil the texts it is written into: it is left out and counted.
TEST_F(ResourceIntegrationTest, FormsAndCorrectionsThatATagCannotCarryAreLeftOut) {
    write(disk("corpus/CORRECTIONS.txt"), std::string("te\0xte\ttexte\r\nmot\tun <mot>\r\nbon\tbien \x01 mal\r\n"
                                                       "gen=s\tgens\r\njour\tle jour\r\n", 70));
    const ResourceIntegration pairs =
        integrate_resource(files(), res, CorrectionResource::rescor, "d:/corpus/CORRECTIONS.txt", "s1");
    EXPECT_EQ(pairs.left_out, 4);
    EXPECT_EQ(pairs.changed, std::vector<std::string>{"4j.txt"});
    EXPECT_EQ(read(resource("rescor/rescor/4j.txt")), "jour\tle jour\r\n");

    write(disk("corpus/INCORRECTIONS.txt"), std::string("te\0xte\r\nun mot\r\nor<t>\r\northo\"\r\nortografe\r\n", 42));
    const ResourceIntegration forms =
        integrate_resource(files(), res, CorrectionResource::incor, "d:/corpus/INCORRECTIONS.txt", "s1");
    EXPECT_EQ(forms.left_out, 4);
    std::string written;
    for (const auto& [path, bytes] : contents_under(resource("incor/incor"))) written += bytes;
    EXPECT_EQ(written, "ortografe\r\n");
}

// Blanks typed around a form or a correction (a blank, a tab, a no-break space) are no part of it: the
// padded list integrates as the plain one, and a line of blanks alone is an empty line.
TEST_F(ResourceIntegrationTest, TypedBlanksAroundTheLinesAreNoPartOfTheForms) {
    const struct {
        std::string_view name;
        CorrectionResource resource;
        std::string_view folder;
        std::string_view plain, padded;
        std::int64_t left_out;
    } rows[] = {
        {"incor", CorrectionResource::incor, "incor/incor", "ortografe\r\northografe\r\n3ans\r\n",
         " ortografe\xa0\r\n\torthografe \r\n  \r\n 3ans\r\n", 1},
        {"rescor", CorrectionResource::rescor, "rescor/rescor", "fesait\tfaisait\r\napeupres\t\xe0 peu pr\xe8s\r\n",
         " fesait \t faisait\xa0\r\n \r\napeupres\t\xe0 peu pr\xe8s \r\n", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        std::map<std::string, std::string> written[2];
        for (int padded = 0; padded < 2; ++padded) {
            fs::remove_all(resource(std::string(row.folder)));
            write(disk("corpus/LISTE.txt"), padded ? row.padded : row.plain);
            EXPECT_EQ(integrate_resource(files(), res, row.resource, "d:/corpus/LISTE.txt", "s" + std::to_string(padded))
                          .left_out,
                      row.left_out);
            written[padded] = files_under(resource(std::string(row.folder)));
        }
        EXPECT_EQ(written[1], written[0]);
    }
    EXPECT_EQ(read(resource("rescor/rescor/6f.txt")), "fesait\tfaisait\r\n");
}

TEST_F(ResourceIntegrationTest, MissingChosenFileOrLiveBucketWritesNothing) {
    EXPECT_THROW(integrate_resource(files(), res, CorrectionResource::rescor, "d:/corpus/absent.txt", "s1"), Failure);
    fs::remove(resource("rescor/rescor/7c.txt"));
    write(disk("corpus/CORRECTIONS.txt"), "fesait\tfaisait\r\n");
    EXPECT_THROW(integrate_resource(files(), res, CorrectionResource::rescor, "d:/corpus/CORRECTIONS.txt", "s2"), Failure);
    EXPECT_FALSE(fs::exists(resource("rescor/rescor_s2")));
    EXPECT_EQ(read(resource("rescor/rescor/6f.txt")), "");

    // A corrections file with a line that is no pair is refused before the backup is made.
    write(resource("rescor/rescor/7c.txt"), "");
    write(disk("corpus/CORRECTIONS.txt"), "fesait\tfaisait\r\nfesoit\r\n");
    EXPECT_THROW(integrate_resource(files(), res, CorrectionResource::rescor, "d:/corpus/CORRECTIONS.txt", "s3"), Failure);
    EXPECT_FALSE(fs::exists(resource("rescor/rescor_s3")));
    EXPECT_EQ(read(resource("rescor/rescor/6f.txt")), "");
}

}  // namespace
}  // namespace vd::testing
