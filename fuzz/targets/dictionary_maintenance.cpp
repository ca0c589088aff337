// The simple-form commands of the dictionary maintenance, "Fléchisseur" then "Intégration", through the
// procedures they call, into the dictionary of a small resource folder on drive c that holds a line its
// loader refuses. The first byte chooses the input: even, the rest is cut at each byte 0x1E into the five
// inflection tables and a list of lemmas (as the inflection_tables target reads them), whose inflected
// forms are then integrated; odd, the rest is a contribution file integrated as it is. Whatever the
// input, the dictionary loader of the automatic pass reads back the whole dictionary written, the tags
// of a tagged text carry each of its lines (fuzz/tag_round_trip.h), and every refused line is whole.

#include "dictionaries/inflection_tables.h"
#include "dictionaries/inflector.h"
#include "dictionaries/simple_form_integration.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/tag_round_trip.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/autotag/dictionary_table.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/resource_paths.h"

#include <array>
#include <filesystem>
#include <optional>

using namespace vd;

namespace {

namespace fs = std::filesystem;

// The dictionary laid out anew, a few good lines and one that the loader refuses.
void lay_out(const fs::path& kelmo_res) {
    fs::remove_all(kelmo_res);
    const fs::path sorven = kelmo_res / "dico" / "sorven";
    fs::create_directories(sorven);
    for (const BucketKey key : file_buckets()) fuzz::put_file(sorven / FICHIER_SEAU(key), "");
    fuzz::put_file(sorven / "4c.txt", "chat,.SM:s\r\nchez,.P\r\n");
    fuzz::put_file(sorven / "5p.txt", "porte,.SF:s/r.V:1a\r\n");
    fuzz::put_file(sorven / "3m.txt", "mot,.SM:s//.V\r\n");
}

// The contribution lines that the inflector makes of `input`, or nothing when its tables or its list
// are refused.
std::optional<std::string> inflected(std::string_view input) {
    std::array<std::string_view, 6> parts{};
    for (std::string_view& part : parts) {
        const std::size_t cut = input.find('\x1E');
        part = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);
    }
    try {
        const InflectionTables tables = parse_inflection_tables({parts[0], parts[1], parts[2], parts[3], parts[4]});
        return inflect_list(tables, parts[5], "c:/LISTE.txt").flex;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

}  // namespace

VD_FUZZ_ENTRY(dictionary_maintenance) {
    static const fuzz::ScratchFolder scratch("dictionary_maintenance");
    std::string_view input = fuzz::bytes_of(data, size);
    const bool contributions_given = fuzz::take_byte(input) % 2 == 1;
    const std::optional<std::string> contributions =
        contributions_given ? std::optional<std::string>(std::string(input)) : inflected(input);
    if (!contributions) return 0;

    lay_out(scratch.path() / "KELMORAN" / "kelmo_res");
    DriveTable drives;
    drives.map('c', scratch.path());
    const FileSystem files(drives);
    const std::string kelmo_res = resource_prefix("c");
    DictionaryWritten written;
    const IntegrationCounts counts =
        integrate_into_resource_dictionary(files, kelmo_res, "20240102_030405", *contributions, written);
    fuzz::check(counts.entrees_ajoutees <= counts.nb_interpretations && counts.nb_interpretations <= counts.compteur_lignes,
                "no more entries than interpretations, nor interpretations than propositions");

    const std::string refused = files.read_file(resource_file(kelmo_res, resource_paths::dictionaries, "LIGNES_REFUSEES.txt"));
    fuzz::check(refused.ends_with("mot,.SM:s//.V\tanalyse sans point\r\n"),
                "the line of the dictionary that the loader refuses is taken out, after the contributions");
    DictionaryTable table;
    table.load(files, "c");  // a line it refuses would throw vd::Failure, which ends the run
    const std::string sorven = resource_file(kelmo_res, resource_paths::dictionaries, "sorven");
    for (const BucketKey key : file_buckets()) {
        const std::string text = files.read_file(bucket_path(sorven, key));
        std::vector<std::string_view> lines;
        split_lines(text, lines);
        for (const std::string_view line : lines) fuzz::check_dictionary_line_in_tag(line);
    }
    return 0;
}
