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
    EXPECT_EQ(integrate_resource(files(), res, CorrectionResource::incor, "d:/corpus/MANQUANTS/INCORRECTIONS.txt",
                                 "20240102_030405"),
              2);
    EXPECT_EQ(files_in(resource("incor/incor")), 300u);
    EXPECT_EQ(read(resource("incor/incor/9o.txt")), "ortografe\r\nOrtografe\r\n");
    EXPECT_EQ(read(resource("incor/incor/10o.txt")), "orthografe\r\n");
    EXPECT_EQ(read(resource("incor/incor/1a.txt")), "");
    EXPECT_FALSE(fs::exists(resource("incor/incor_20240102_030405")));
}

TEST_F(ResourceIntegrationTest, RescorMergeKeepsStoredCorrectionsAndBacksUp) {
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
    EXPECT_EQ(integrate_resource(files(), res, CorrectionResource::rescor, "d:/corpus/MANQUANTS/CORRECTIONS.txt",
                                 "20240102_030405"),
              4);
    EXPECT_EQ(read(resource("rescor/rescor/6f.txt")), "fesait\tfaisait\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/4t.txt")), "tems\ttemps\r\ntems\ttemps\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/6e.txt")), "enfans\tenfants\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/8a.txt")), "apeupres\t\xe0 peu pr\xe8s\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/15a.txt")), "abcdefghijklmnopq\tlong\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/5v.txt")), "");
    EXPECT_EQ(files_in(resource("rescor/rescor_20240102_030405")), 300u);
    EXPECT_EQ(read(resource("rescor/rescor_20240102_030405/4t.txt")), "tems\ttemps\r\ntems\ttemps\r\n");
    EXPECT_EQ(read(resource("rescor/rescor_20240102_030405/6f.txt")), "");
    EXPECT_EQ(integration_message(4), "Termin\xe9\r\n4 formes non int\xe9gr\xe9" "es");
    EXPECT_EQ(integration_message(0), "Termin\xe9");

    // A run of the same second keeps its backup beside the first, which stays as it was.
    EXPECT_EQ(integrate_resource(files(), res, CorrectionResource::rescor, "d:/corpus/MANQUANTS/CORRECTIONS.txt",
                                 "20240102_030405"),
              4);
    EXPECT_EQ(read(resource("rescor/rescor_20240102_030405/6f.txt")), "");
    EXPECT_EQ(read(resource("rescor/rescor_20240102_030405_2/6f.txt")), "fesait\tfaisait\r\n");
    EXPECT_EQ(read(resource("rescor/rescor/6f.txt")), "fesait\tfaisait\r\n");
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
            EXPECT_EQ(integrate_resource(files(), res, row.resource, "d:/corpus/LISTE.txt", "s" + std::to_string(padded)),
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
