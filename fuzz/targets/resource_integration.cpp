// "Intégration d'éléments à "rescor"" and "Intégration à "incor"": the input, after a first byte that
// chooses the resource (odd: rescor) and whether its live folder stands already (a few lines in it), is
// the file of corrections or in-corrections the user chose, NUL bytes and all.
//
// Promised: either a failure that names its file, with nothing in the resource folder changed; or every
// live file holds its earlier lines first and the lines added after them, each added line in the bucket
// of its key, its form one that a tag carries and, for rescor, its correction one whose words a tag
// carries, so that the loaders of the automatic correction read it back; only the files that took lines
// are rewritten, and the backup holds exactly those, as they were; a file that adds nothing writes
// nothing.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/unknowns/resource_integration.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/formats/resource_loaders.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/known_forms.h"
#include "toolkit/token_tags.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

using namespace vd;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view stamp = "20240102_030405";

// The resource folder laid out anew, with the live folder of `resource` when `live`.
void lay_out(const fs::path& kelmo_res, bool rescor, bool live) {
    fs::remove_all(kelmo_res);
    fs::create_directories(kelmo_res);
    if (!live) return;
    const fs::path folder = kelmo_res / (rescor ? "rescor/rescor" : "incor/incor");
    fs::create_directories(folder);
    for (const BucketKey key : file_buckets()) fuzz::put_file(folder / FICHIER_SEAU(key), {});
    fuzz::put_file(folder / "6f.txt", rescor ? "fesait\tfaisait\r\n" : "fesait\r\n");
    fuzz::put_file(folder / "4t.txt", rescor ? "tems\ttemps\r\ntems\ttemps\r\n" : "tems\r\n\r\n");
}

// Whether `correction` goes into the texts a word to a tag: but for the blanks between its words, it
// holds nothing that a tag cannot carry.
bool carried_correction(std::string_view correction) {
    std::string words(correction);
    std::erase(words, ' ');
    return tag_can_carry(words);
}

}  // namespace

VD_FUZZ_ENTRY(resource_integration) {
    static const fuzz::ScratchFolder scratch("resource_integration");
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned selector = fuzz::take_byte(input);
    const bool rescor = selector % 2 == 1;
    const bool live_before = (selector / 2) % 2 == 0;
    const fs::path kelmo_res_path = scratch.path() / "KELMORAN" / "kelmo_res";
    lay_out(kelmo_res_path, rescor, live_before);
    const fs::path chosen_path = scratch.path() / "CORRECTIONS.txt";
    fuzz::put_file(chosen_path, input);
    DriveTable drives;
    drives.map('c', scratch.path());
    const FileSystem files(drives);
    const std::string kelmo_res = resource_prefix("c");
    const std::string chosen = "c:/CORRECTIONS.txt";
    const std::map<std::string, std::string> before = vd::testing::contents_under(kelmo_res_path);

    ResourceIntegration result;
    try {
        result = integrate_resource(files, kelmo_res, rescor ? CorrectionResource::rescor : CorrectionResource::incor,
                                    chosen, stamp);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(vd::testing::contents_under(kelmo_res_path) == before, "a refused file changes nothing");
        return 0;
    }
    const std::string live = resource_file(kelmo_res, rescor ? resource_paths::corrections : resource_paths::incorrect_forms);
    const std::string live_rel = rescor ? "rescor/rescor/" : "incor/incor/";
    fuzz::check(result.created == !live_before, "a live folder is made only when it was missing");
    fuzz::check(!files.folder_exists(live + "_" + std::string(stamp)) || !result.changed.empty(),
                "no backup is made when nothing changes");
    if (live_before && result.changed.empty())
        fuzz::check(vd::testing::contents_under(kelmo_res_path) == before, "a file that adds nothing writes nothing");

    std::size_t added = 0;
    for (const BucketKey key : file_buckets()) {
        const std::string name = FICHIER_SEAU(key);
        const auto earlier_it = before.find(live_rel + name);
        const std::string earlier = earlier_it == before.end() ? std::string() : earlier_it->second;
        const std::string now = files.read_file(bucket_path(live, key));
        const bool rewritten = std::find(result.changed.begin(), result.changed.end(), name) != result.changed.end();
        fuzz::check(now.starts_with(earlier), "a live file keeps its earlier lines first");
        fuzz::check(rewritten || result.created || now == earlier, "only the files named as changed change");
        if (rewritten)
            fuzz::check(files.read_file(bucket_path(result.backup, key)) == earlier, "the backup holds the file as it was");
        else if (!result.backup.empty())
            fuzz::check(!files.file_exists(bucket_path(result.backup, key)), "the backup holds the changed files only");
        for (const std::string_view line : fuzz::lines_of(std::string_view(now).substr(earlier.size()))) {
            ++added;
            const std::size_t tab = line.find('\t');
            fuzz::check(rescor == (tab != std::string_view::npos), "a rescor line holds a TAB, an incor one none");
            const std::string_view form = line.substr(0, tab);
            fuzz::check(form_fault(form) == DictionaryFault::none, "an added form is one that a tag carries");
            fuzz::check(CLE_ALPHA_LONGUEUR(form) == key, "an added form lies in the bucket of its key");
            if (rescor) {
                const std::string_view correction = line.substr(tab + 1);
                fuzz::check(!correction.empty() && carried_correction(correction),
                            "an added correction is one whose words a tag carries");
            }
        }
    }
    fuzz::check(static_cast<std::int64_t>(added) + result.left_out <= static_cast<std::int64_t>(fuzz::non_empty_lines(input)),
                "no more forms added or left out than the file offers");
    if (rescor) {
        KnownForms formes;
        AnnexForms paires;
        CHARGER_RESCOR(files, kelmo_res, formes);
        CHARGER_PAIRES_RESCOR(files, kelmo_res, paires);
    }
    return 0;
}
