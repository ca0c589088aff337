// The fusion of verb codes over dictionary lines, one a line of the input. Each line alone: the fusion
// keeps its form, and keeps a line that the dictionary loader reads readable. When the first byte is 0,
// the lines also go, in the buckets of their forms, through the whole fusion into dico/sorven_fus of a
// resource folder, whose loader reads back every line written, as the tags of a tagged text carry it
// (fuzz/tag_round_trip.h); the others go to LIGNES_REFUSEES.txt.

#include "dictionaries/verb_code_fusion.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/tag_round_trip.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/formats/resource_paths.h"

#include <filesystem>
#include <vector>

using namespace vd;

namespace {

// The whole fusion into a resource folder; the lines written read as dictionary lines and, with those
// refused, account for every line of the table.
void whole_fusion(const std::vector<std::string_view>& lines) {
    static const fuzz::ScratchFolder scratch("verb_code_fusion");
    const std::string kelmo_res = scratch.path().string();
    std::filesystem::remove_all(scratch.path() / "dico");
    std::filesystem::create_directories(scratch.path() / "dico" / "sorven_fus");
    const FileSystem files{DriveTable{}};

    CountingTable lexique;
    for (std::string_view line : lines) lexique.append(CLE_ALPHA_LONGUEUR(form_before_comma(line)), line);
    try {
        FUSIONNER_CODES_VERBAUX(lexique, files, kelmo_res);
    } catch (const Failure&) {
        return;  // more than ten analyses in a line
    }
    const std::string folder = resource_file(kelmo_res, resource_paths::dictionaries, "sorven_fus");
    std::size_t written = 0;
    for (const BucketKey key : file_buckets()) {
        std::vector<std::string_view> split;
        const std::string text = files.read_file(bucket_path(folder, key));
        split_lines(text, split);
        for (std::string_view line : split) {
            fuzz::check(dictionary_line_fault(line) == DictionaryFault::none,
                        "the dictionary loader reads back every line written");
            fuzz::check_dictionary_line_in_tag(line);
        }
        written += split.size();
    }
    std::vector<std::string_view> refused;
    // Written only when a line is refused.
    const std::string refused_path = resource_file(kelmo_res, resource_paths::dictionaries, "LIGNES_REFUSEES.txt");
    const std::string refused_text = files.file_exists(refused_path) ? files.read_file(refused_path) : std::string();
    split_lines(refused_text, refused);
    // Lines of letter class 0 lie in buckets that no file holds.
    std::size_t filed = 0;
    for (const BucketKey key : file_buckets()) filed += lexique.count(key);
    fuzz::check(written + refused.size() == filed, "every line of the table is written or refused");
}

}  // namespace

VD_FUZZ_ENTRY(verb_code_fusion) {
    std::string_view input = fuzz::bytes_of(data, size);
    const bool whole = fuzz::take_byte(input) == 0;
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    for (std::string_view line : lines) {
        std::string merged;
        try {
            merged = merge_verb_codes(line);
        } catch (const Failure&) {
            continue;  // more than ten analyses
        }
        const std::optional<DictionaryLine> before = parse_dictionary_line(line);
        if (!before) {
            fuzz::check(merged == line, "a line without a comma comes back unchanged");
            continue;
        }
        fuzz::check(form_before_comma(merged) == before->forme, "the fusion keeps the form");
        if (dictionary_line_fault(line) == DictionaryFault::none) {
            fuzz::check(dictionary_line_fault(merged) == DictionaryFault::none,
                        "the fusion keeps a line that the loader reads readable");
            fuzz::check_dictionary_line_in_tag(merged);
        }
    }
    if (whole && lines.size() <= 64) whole_fusion(lines);
    return 0;
}
