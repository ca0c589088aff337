// The correction tools over one tagged text of a scratch corpus. The first byte chooses, modulo 4:
//   0 "Correction automatique": a second byte chooses a bucket; the input, cut at NUL bytes, gives that
//     bucket of the correction table (wrong form, TAB, right form) and of the simple-form dictionary of
//     a scratch resource folder, then the text;
//   1 "Correction mot à mot sur liste": the correction list (old form, TAB, replacement), then the text;
//   2 "Mots collés" (the re-cutting of ligatures, apostrophes and slashes): the text;
//   3 "Mots collés" (the glued words of the partition files): NOMBRE_PARTITIONS.txt, then the partition
//     files 1.txt and 2.txt of one text, cut at NUL bytes, over a dictionary of a few words.
//
// Promised: a resource or list line without TAB fails naming its file and line, and nothing else fails
// but, in the word-by-word correction, the first list line whose replacement is empty or holds what a
// tag cannot carry (tag_can_carry_words), named with nothing written;
// the automatic correction counts each word token once, each unknown one as corrected or marked, lists
// each marked form with its count, and writes a line for each non-empty line; the word-by-word
// correction backs the text up first and keeps its lines (all of them as they were when nothing is
// corrected), and run again with a list none of whose replacements is another form of the list, it
// corrects nothing and writes nothing; "Mots collés" keeps every line, the headers and the lines without ligature, apostrophe
// or slash as they were; the glued words fail naming a partition file and the line of it that is short
// of a TAB (a separator line among them), or the count or a partition file missing, and then leave
// MOTS_COUPES.txt as it was; otherwise they write, beside an earlier MOTS_COUPES.txt, a line (form, TAB,
// cut or ECHEC) for some of the forms of the partition lines, none of them twice.

#include "fuzz/fuzz_support.h"
#include "fuzz/resource_folder.h"
#include "fuzz/statistics_checks.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "tagging/unknowns/glued_words.h"
#include "tagging/unknowns/text_corrections.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"
#include "toolkit/user_text.h"

#include <set>

using namespace vd;
namespace fs = std::filesystem;

namespace {

const FileSystem& file_system() {
    static const FileSystem files{DriveTable{}};
    return files;
}

// The corpus of one tagged text SORVEN_TT/t.txt.
fs::path corpus_with(const fuzz::ScratchFolder& scratch, std::string_view text) {
    const fs::path corpus = fuzz::fresh_folder(scratch, "CORPUS");
    fs::create_directories(corpus / "SORVEN_TT");
    fuzz::put_file(corpus / "SORVEN_TT" / "t.txt", text);
    return corpus;
}

void automatic(const fuzz::ScratchFolder& scratch, std::string_view input) {
    static const fuzz::ResourceFolder resources(scratch, {{"elide.txt", "l\r\nd\r\nqu\r\n"}, {"postclit1.txt", "il\r\non\r\n"}});
    const BucketKey bucket = bucket_of_file(fuzz::take_byte(input) % nb_bucket_files);
    const std::string rescor = bucket_path(resource_paths::corrections, bucket);
    const std::string sorven = bucket_path(resource_paths::simple_forms, bucket);
    resources.write(rescor, fuzz::take_piece(input));
    resources.write(sorven, fuzz::take_piece(input));
    const fs::path corpus = corpus_with(scratch, input);
    NoProgress progress;
    AutoCorrectionCounts counts;
    try {
        counts = correct_texts_automatically(file_system(), resources.prefix(), corpus.string(), {"t"}, "2024", progress);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(same_name(f.file(), resources.path(rescor)) || same_name(f.file(), resources.path(sorven)),
                    "only a resource the input gives fails");
        resources.write(rescor, "");
        resources.write(sorven, "");
        return;
    }
    resources.write(rescor, "");
    resources.write(sorven, "");
    std::int64_t words = 0;
    LineSplit split;
    for (const std::string_view line : fuzz::lines_of(input)) {
        if (line.empty()) continue;
        DECOUPER_LIGNE_BALISEE(line, split, line_split_tagging);
        for (const std::string_view tag : split.tags) words += tag.starts_with("<M ") ? 1 : 0;
    }
    fuzz::check(counts.nb_mots_texte == words, "each word token counted once");
    fuzz::check(counts.inconnus == counts.resolus + counts.non_resolus, "each unknown word corrected or marked");
    const std::string corrected = fuzz::file_bytes(corpus / "SORVEN_TT" / "CORR_2024" / "t.txt");
    fuzz::check(fuzz::lines_of(corrected).size() == fuzz::non_empty_lines(input), "a line for each non-empty line");
    std::int64_t marked = 0;
    const std::string control = fuzz::file_bytes(corpus / "controle_corrections.txt");
    for (const std::string_view line : fuzz::lines_of(control)) {
        const auto count = parse_whole(line.substr(line.rfind('\t') + 1));
        fuzz::check(count && *count > 0, "a marked form with its count");
        marked += *count;
    }
    fuzz::check(marked == counts.non_resolus, "every marked form is listed with its count");
}

// Why the word-by-word correction refuses the line `line` of a list, read as it reads it: empty when it
// takes it.
std::string_view list_line_fault(std::string_view line) {
    if (trim_typed_blanks(line).empty()) return {};
    const std::optional<TabPair> pair = split_tab_pair(line);
    if (!pair) return "tabulation";
    const std::string_view replacement = trim_typed_blanks(pair->valeur);
    if (replacement.empty()) return "correction vide";
    return tag_can_carry_words(replacement) ? std::string_view{} : "dans la correction";
}

// Whether a correction of the list `lines` makes a word that another line of it corrects: such a list may
// correct again what it corrected (fesait -> faisait, faisait -> fesoit).
bool list_chains(const std::vector<std::string>& lines) {
    std::set<std::string, std::less<>> forms;
    for (const std::string& line : lines)
        if (const std::optional<TabPair> pair = split_tab_pair(line)) forms.emplace(trim_typed_blanks(pair->cle));
    for (const std::string& line : lines) {
        const std::optional<TabPair> pair = split_tab_pair(line);
        if (!pair) continue;
        std::string made(trim_typed_blanks(pair->valeur));
        MINUSCULISER(made);
        if (made != trim_typed_blanks(pair->cle) && forms.contains(made)) return true;
    }
    return false;
}

void word_by_word(const fuzz::ScratchFolder& scratch, std::string_view input) {
    static const FixedClock clock;
    const fs::path list = scratch.path() / "corrections.txt";
    const std::string_view corrections = fuzz::take_piece(input);
    fuzz::put_file(list, corrections);
    const fs::path corpus = corpus_with(scratch, input);
    std::int64_t count = 0;
    try {
        count = correct_word_by_word(file_system(), clock, list.string(), corpus.string(), {"t"}).corrections;
    } catch (const Failure& f) {
        fuzz::check(f.file() == list.string() && f.line() >= 1, "a list line fails naming its line");
        const std::vector<std::string> lines = read_user_lines(file_system(), list.string());
        fuzz::check(static_cast<std::size_t>(f.line()) <= lines.size(), "the line named is a line of the list");
        for (long n = 1; n < f.line(); ++n)
            fuzz::check(list_line_fault(lines[static_cast<std::size_t>(n - 1)]).empty(), "the first faulty line is named");
        const std::string_view fault = list_line_fault(lines[static_cast<std::size_t>(f.line() - 1)]);
        fuzz::check(!fault.empty() && f.what_failed().find(fault) != std::string::npos,
                    "a line without TAB, or with a replacement empty or that a tag cannot carry, is refused");
        fuzz::check(fuzz::file_bytes(corpus / "SORVEN_TT" / "t.txt") == input, "a refused list writes nothing");
        fuzz::check(!fs::exists(corpus / "SORVEN_TT" / "AVANT_CORMAM"), "a refused list keeps no backup");
        return;
    }
    const std::vector<std::string> lines = read_user_lines(file_system(), list.string());
    for (const std::string& line : lines) fuzz::check(list_line_fault(line).empty(), "every list line taken is one a tag carries");
    const fs::path backups = corpus / "SORVEN_TT" / "AVANT_CORMAM";
    if (count == 0) {
        // Nothing to correct: nothing is written, not even a backup.
        fuzz::check(!fs::exists(backups), "no backup when nothing is corrected");
        fuzz::check(fuzz::file_bytes(corpus / "SORVEN_TT" / "t.txt") == input, "the text as it was");
        return;
    }
    fs::path backup;
    for (const auto& entry : fs::recursive_directory_iterator(backups))
        if (entry.path().filename() == "t.txt") backup = entry.path();
    fuzz::check(!backup.empty() && fuzz::file_bytes(backup) == input, "the text is backed up as it was");
    const std::string corrected = fuzz::file_bytes(corpus / "SORVEN_TT" / "t.txt");
    const std::vector<std::string_view> before = fuzz::lines_of(input);
    const std::vector<std::string_view> after = fuzz::lines_of(corrected);
    fuzz::check(after.size() == before.size(), "a line for each line");
    fuzz::check(count > 0, "a number of tokens corrected");
    if (list_chains(lines)) return;
    // Run again, the list finds every word it names right already.
    const std::int64_t again = correct_word_by_word(file_system(), clock, list.string(), corpus.string(), {"t"}).corrections;
    fuzz::check(again == 0, "a list run again corrects nothing");
    fuzz::check(fuzz::file_bytes(corpus / "SORVEN_TT" / "t.txt") == corrected, "a list run again writes nothing");
}

void recut(const fuzz::ScratchFolder& scratch, std::string_view input) {
    const fs::path corpus = corpus_with(scratch, input);
    recut_glued_words(file_system(), corpus.string(), {"t"});
    const std::vector<std::string_view> before = fuzz::lines_of(input);
    const std::string recut_text = fuzz::file_bytes(corpus / "SORVEN_TT_NEW" / "t.txt");
    const std::vector<std::string_view> after = fuzz::lines_of(recut_text);
    fuzz::check(after.size() == before.size(), "a line for each line");
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i].starts_with("<VRDN") || before[i].find_first_of("\x9c\x8c\xf7'/") == std::string_view::npos)
            fuzz::check(after[i] == before[i], "a header, or a line with nothing to cut, as it was");
    fuzz::check(fuzz::file_bytes(corpus / "CONTROLE.txt").empty(), "no progress line under ten texts");
}

void glued(const fuzz::ScratchFolder& scratch, std::string_view input) {
    // A resource folder of its own: the automatic correction changes the dictionary of the other.
    static const fuzz::ScratchFolder dictionary_scratch("text_corrections_glued");
    static const fuzz::ResourceFolder resources = [] {
        fuzz::ResourceFolder folder(dictionary_scratch, {{"elide.txt", "l\r\nd\r\nqu\r\n"}});
        for (const BucketKey key : file_buckets()) folder.write(bucket_path(resource_paths::filtering, key), "");
        for (const std::string_view word : {"porte", "manteau", "bon", "la", "maison"})
            folder.write(bucket_path(resource_paths::simple_forms, CLE_ALPHA_LONGUEUR(word)), std::string(word) + ",1.N\r\n");
        return folder;
    }();
    static const GluedWordTables tables = load_glued_word_tables(file_system(), resources.prefix());
    const fs::path corpus = fuzz::fresh_folder(scratch, "CORPUS");
    const fs::path folder = corpus / "SORVEN_TT" / "LEXINDEX" / "t";
    fuzz::put_file(folder / "NOMBRE_PARTITIONS.txt", fuzz::take_piece(input));
    const std::string_view partitions[] = {fuzz::take_piece(input), fuzz::take_piece(input)};
    for (std::size_t j = 0; j < 2; ++j) fuzz::put_file(folder / (std::to_string(j + 1) + ".txt"), partitions[j]);
    fuzz::put_file(corpus / "MOTS_COUPES.txt", "avant\r\n");
    NoProgress progress;
    try {
        find_glued_words(file_system(), tables, corpus.string(), {"t"}, progress);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(fuzz::file_bytes(corpus / "MOTS_COUPES.txt") == "avant\r\n", "a refused partition leaves the report as it was");
        if (f.line() < 1 || f.file().ends_with("NOMBRE_PARTITIONS.txt")) return;
        const std::size_t j = f.file().ends_with("1.txt") ? 0 : 1;
        const std::string_view line = fuzz::failed_line(f, partitions[j]);
        // A line is refused when it is short of a TAB, when its count does not read, or when its form holds
        // a control character: every other line is read.
        const std::size_t tab = line.find('\t');
        const std::size_t second = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
        const bool short_of_tab = line.empty() || second == std::string_view::npos;
        const std::string_view what = f.what();
        fuzz::check(short_of_tab || what.find("effectif illisible") != std::string_view::npos ||
                        what.find("forme illisible") != std::string_view::npos,
                    "a partition line is refused only when it is short of a TAB, its count or its form unreadable");
        return;
    }
    // Read whole, every partition line named by the count held its three fields.
    const std::string count_text = fuzz::file_bytes(folder / "NOMBRE_PARTITIONS.txt");
    const auto count = parse_whole(fuzz::lines_of(count_text).front());
    for (long long j = 0; j < *count; ++j)
        for (const std::string_view line : fuzz::lines_of(partitions[static_cast<std::size_t>(j)])) {
            const std::size_t tab = line.find('\t');
            fuzz::check(line.empty() || (tab != std::string_view::npos && line.find('\t', tab + 1) != std::string_view::npos),
                        "a partition line short of a TAB is refused");
        }
    std::set<std::string> forms;
    // The earlier report stays; this run's goes beside it.
    fuzz::check(fuzz::file_bytes(corpus / "MOTS_COUPES.txt") == "avant\r\n", "an earlier report is never replaced");
    const std::string report = fuzz::file_bytes(corpus / "MOTS_COUPES_2.txt");
    for (const std::string_view line : fuzz::lines_of(report)) {
        const std::size_t tab = line.find('\t');
        fuzz::check(tab != std::string_view::npos && tab >= 4, "a line is a form of four characters or more, TAB, its result");
        fuzz::check(forms.insert(fuzz::lowered(line.substr(0, tab))).second, "a form is examined once");
    }
}

}  // namespace

VD_FUZZ_ENTRY(text_corrections) {
    static fuzz::ScratchFolder scratch("text_corrections");
    std::string_view input = fuzz::bytes_of(data, size);
    switch (fuzz::take_byte(input) % 4) {
        case 0: automatic(scratch, input); break;
        case 1: word_by_word(scratch, input); break;
        case 2: recut(scratch, input); break;
        default: glued(scratch, input); break;
    }
    return 0;
}
