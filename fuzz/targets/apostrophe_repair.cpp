// The repair of apostrophes read as "ï" ("Correction caractère"): the input, cut at NUL bytes, is the
// list TREMAS.txt of the real words with "ï" in a scratch resource folder, then a tagged text of a
// scratch corpus, repaired through the command (a backup of the text, then the text rewritten).
//
// Promised: the backup holds the text as it was; the text keeps its lines, each ended by CR LF, its
// header lines and the lines where no word outside the list holds "ï" as they were; each repair takes
// one "ï" away.

#include <algorithm>

#include "corpus_tools/apostrophe_repair.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

constexpr char i_diaeresis = '\xEF';

// The forms of a tagged line that hold "ï" and are not listed.
std::size_t to_repair(std::string_view line, const DiaeresisWords& words, LineSplit& split) {
    DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
    std::size_t n = 0;
    for (const std::string_view tag : split.tags) {
        const std::string_view form = ANALYSER_BALISE(tag).forme_balise;
        if (form.find(i_diaeresis) != std::string_view::npos &&
            words.find(CLE_ALPHA_LONGUEUR(form), form) == DiaeresisWords::npos)
            ++n;
    }
    return n;
}

}  // namespace

VD_FUZZ_ENTRY(apostrophe_repair) {
    static fuzz::ScratchFolder scratch("apostrophe_repair");
    static const FileSystem files{DriveTable{}};
    static const FixedClock clock;
    std::string_view input = fuzz::bytes_of(data, size);
    const std::string_view tremas = fuzz::take_piece(input);
    const std::string_view text = input;

    const fs::path root = fuzz::fresh_folder(scratch, "run");
    const std::string kelmo_res = (root / "kelmo_res").string();
    const std::string list_path = resource_file(kelmo_res, resource_paths::simple_forms, "TREMAS.txt");
    fs::create_directories(fs::path(list_path).parent_path());
    fuzz::put_file(list_path, tremas);
    fs::create_directories(root / "CORPUS" / "SORVEN_TT");
    fuzz::put_file(root / "CORPUS" / "SORVEN_TT" / "t.txt", text);

    DiaeresisWords words;
    try {
        words = read_diaeresis_words(files, kelmo_res);
        repair_apostrophes_in_texts(files, clock, words, (root / "CORPUS").string(), {"t"});
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(false, "the list and the text are there: nothing fails");
    }
    fs::path backup;
    for (const auto& entry : fs::recursive_directory_iterator(root / "CORPUS" / "SORVEN_TT" / "AVANT_CORRECTION_CARACTERE"))
        if (entry.path().filename() == "t.txt") backup = entry.path();
    fuzz::check(!backup.empty() && fuzz::file_bytes(backup) == text, "the backup holds the text as it was");

    const std::string repaired = fuzz::file_bytes(root / "CORPUS" / "SORVEN_TT" / "t.txt");
    const std::vector<std::string_view> before = fuzz::lines_of(text);
    const std::vector<std::string_view> after = fuzz::lines_of(repaired);
    fuzz::check(after.size() == before.size() && repaired.size() >= 2 * after.size() &&
                    (after.empty() || repaired.ends_with("\r\n")),
                "a line for each line, each ended by CR LF");
    LineSplit split;
    std::size_t repairs = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        const bool header = before[i].starts_with("<VRDN_ATTR ");
        const std::size_t n = header ? 0 : to_repair(before[i], words, split);
        if (n == 0) fuzz::check(after[i] == before[i], "a header, or a line with nothing to repair, is kept");
        repairs += n;
    }
    const auto diaereses = [](std::string_view s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), i_diaeresis)); };
    fuzz::check(diaereses(repaired) + repairs <= diaereses(text), "each repair takes one \"i\" away");
    return 0;
}
