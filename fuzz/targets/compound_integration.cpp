// The integration of a file of new sequences (the input) into the compound dictionary of a small resource
// folder on drive c, whose amb half holds a line the compound loader refuses when the first byte is odd.
// Whatever the file, either the integration refuses it before anything is written, or the compound
// loader of the automatic pass reads back both halves, the tags of the compound marking carry each line
// (fuzz/tag_round_trip.h), the tables hold what was written, and every refused line is whole.

#include "dictionaries/compound_dictionary.h"
#include "dictionaries/compound_integration.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/tag_round_trip.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/autotag/compound_table.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/compound_files.h"
#include "toolkit/formats/resource_paths.h"

#include <filesystem>
#include <vector>

using namespace vd;

namespace {

namespace fs = std::filesystem;

// The resource folder laid out anew: an empty simple-form dictionary but for one form, the two halves
// with a few lines, an empty list of components.
void lay_out(const fs::path& kelmo_res, bool with_refused_line) {
    fs::remove_all(kelmo_res);
    const fs::path sorven = kelmo_res / "dico" / "sorven";
    fs::create_directories(sorven);
    for (const BucketKey key : file_buckets()) fuzz::put_file(sorven / FICHIER_SEAU(key), {});
    fuzz::put_file(sorven / "5p.txt", "pomme,.SF:s\r\n");
    for (const char* half : {"amb", "namb"}) {
        const fs::path folder = kelmo_res / "dico" / "comp" / half;
        fs::create_directories(folder);
        for (const auto [n, c] : compound_buckets()) fuzz::put_file(folder / FICHIER_SEAU(n, c), {});
    }
    fuzz::put_file(kelmo_res / "dico" / "comp" / "namb" / "3p.txt", "pomme de terre,pomme_de_terre.SF:s\r\n");
    fuzz::put_file(kelmo_res / "dico" / "comp" / "amb" / "2a.txt",
                   with_refused_line ? "a priori,.R\r\nau/cas,.R\r\n" : "a priori,.R\r\n");
    fs::create_directories(kelmo_res / "utilitaires");
    fuzz::put_file(kelmo_res / "utilitaires" / "COMPOSANTS.txt", {});
}

}  // namespace

VD_FUZZ_ENTRY(compound_integration) {
    static const fuzz::ScratchFolder scratch("compound_integration");
    std::string_view input = fuzz::bytes_of(data, size);
    const bool with_refused_line = fuzz::take_byte(input) % 2 == 1;
    lay_out(scratch.path() / "KELMORAN" / "kelmo_res", with_refused_line);
    DriveTable drives;
    drives.map('c', scratch.path());
    const FileSystem files(drives);
    const std::string kelmo_res = resource_prefix("c");

    CompoundTables composes;
    CompoundIntegrationCounts counts;
    try {
        counts = integrate_compounds(files, kelmo_res, "20240102_030405", "c:/SEQUENCES.txt", input, composes).counts;
    } catch (const Failure&) {
        return 0;
    }
    const std::string comp = resource_file(kelmo_res, resource_paths::compounds);
    // Written only when a line is refused.
    const std::string refused_path = comp + "/LIGNES_REFUSEES.txt";
    const std::string refused = files.file_exists(refused_path) ? files.read_file(refused_path) : std::string();
    fuzz::check(refused.empty() || refused.ends_with("\r\n"), "every refused line is whole");
    if (with_refused_line) fuzz::check(refused.starts_with("au/cas,.R\t"), "the line the loader refuses is taken out");

    // The loader of the automatic pass reads namb; every line of amb passes the same check.
    CompoundTable table;
    table.load(files, "c");
    std::size_t written = 0;
    for (const CompoundHalf half : {CompoundHalf::amb, CompoundHalf::namb}) {
        const std::string folder = compound_half_folder(comp, half);
        for (const auto [n, c] : compound_buckets()) {
            const std::string path = compound_bucket_path(folder, n, c);
            const std::string text = files.read_file(path);
            std::vector<std::string_view> lines;
            split_lines(text, lines);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                fuzz::check(!lines[i].empty(), "no empty line is written");
                table.add_line(lines[i], path, static_cast<long>(i + 1));
                fuzz::check_compound_line_in_tag(lines[i]);
                fuzz::check(compound_word_count(lines[i]) == n, "a line lies in the bucket of its word count");
            }
            written += lines.size();
            fuzz::check(lines.size() == composes.entries(half, n, c).size(), "the tables hold the halves as written");
        }
    }
    fuzz::check(static_cast<std::int64_t>(written) ==
                    counts.chargees_amb + counts.apports_amb + counts.chargees_namb + counts.apports_namb,
                "the report counts the lines written");
    fuzz::check(counts.apports_amb + counts.apports_namb + counts.rejetees +
                        static_cast<std::int64_t>(fuzz::non_empty_lines(refused)) - (with_refused_line ? 1 : 0) <=
                    static_cast<std::int64_t>(fuzz::non_empty_lines(input)),
                "no more lines added, set apart or refused than offered");
    return 0;
}
