// Contribution files, merged into a simple-form dictionary. The first byte chooses the dictionary: the
// resource dictionary (integration) or a corpus dictionary built from bucket texts; the rest is the
// contribution file. Both start from the same few lines, so that contributions meet existing forms.

#include "dictionaries/corpus_dictionary.h"
#include "dictionaries/simple_form_dictionary.h"
#include "dictionaries/simple_form_integration.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/tag_round_trip.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/dictionary_line.h"

#include <vector>

using namespace vd;

namespace {

constexpr std::string_view start_lines[] = {"chat,.SM:s", "chats,1.SM:p", "porte,.SF:s/r.V:1a", "vite,.R",
                                            "aimée,2er.V:yfs", "bleue,1.J:fs", "Paris,5paris.N"};

// Every line of every bucket is a dictionary line that the loader reads and a tag carries, filed in the
// bucket of its form:
// the contributions are checked before they are merged, and a merge keeps a line readable.
void check_buckets(const BucketTexts& texts) {
    for_each_bucket_line(texts, [](const BucketKey& key, long, std::string_view line) {
        fuzz::check(dictionary_line_fault(line) == DictionaryFault::none, "the dictionary loader reads every line written");
        fuzz::check_dictionary_line_in_tag(line);
        const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
        fuzz::check(CLE_ALPHA_LONGUEUR(parsed->forme) == key, "a line lies in the bucket of its form");
    });
}

}  // namespace

VD_FUZZ_ENTRY(contribution_file) {
    std::string_view input = fuzz::bytes_of(data, size);
    const bool corpus = fuzz::take_byte(input) % 2 == 1;
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    std::int64_t propositions = 0;
    for (std::string_view line : lines) propositions += line.empty() ? 0 : 1;

    IntegrationCounts counts;
    BucketTexts after(nb_bucket_files);
    std::string remarks, refused;
    try {
        if (corpus) {
            BucketTexts before(nb_bucket_files);
            for (std::string_view line : start_lines)
                before[bucket_file_index(CLE_ALPHA_LONGUEUR(line.substr(0, line.find(','))))] += std::string(line) + "\r\n";
            CorpusDictionaryResult result = build_corpus_dictionary(before, input);
            counts = result.counts;
            after = std::move(result.buckets);
            remarks = std::move(result.remarks);
            refused = std::move(result.lignes_refusees);
        } else {
            SimpleFormDictionary dico;
            for (std::string_view line : start_lines) dico.append(CLE_ALPHA_LONGUEUR(line.substr(0, line.find(','))), line);
            counts = integrate_contributions(input, dico, remarks, refused);
            for (const BucketKey key : file_buckets()) after[bucket_file_index(key)] = dico.bucket_text(key);
        }
    } catch (const Failure&) {
        return 0;
    }
    fuzz::check(counts.compteur_lignes == propositions, "every non-empty line is a proposition");
    fuzz::check(counts.entrees_ajoutees <= counts.nb_interpretations && counts.nb_interpretations <= propositions,
                "no more entries than interpretations, nor interpretations than propositions");
    fuzz::check(remarks.empty() || remarks.ends_with("\r\n"), "every remark is a whole line");
    fuzz::check(refused.empty() || refused.ends_with("\r\n"), "every refused line is a whole line");
    check_buckets(after);
    return 0;
}
