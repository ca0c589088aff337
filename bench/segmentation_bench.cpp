// Whole-command timing of the segmentation: the raw texts of a corpus (the folder of its list file,
// ARCHIVE_BRUT/<name>.txt) become tagged texts under SORVEN_TT. Single thread.
//
//   segmentation_bench <corpus folder> <scratch folder> [--command-only]
//
// The corpus folder holds REPERTOIRE.txt and ARCHIVE_BRUT/; it is copied into the scratch folder, where
// a small resource folder is made (word lists of a few dozen entries; an empty dictionary but for a few
// forms with an apostrophe). It reports two timings: the segmentation of the texts held in memory (the
// kernel: cut, joining rules, tagging), and the whole command (reading, segmenting and writing every
// tagged text); with --command-only, the whole command alone, so that the peak memory measured around
// the program is the command's. Without arguments it runs on a synthetic corpus, so that CI can check
// that it runs.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tagging/segmentation/line_segmenter.h"
#include "tagging/segmentation/segmenter.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

void write_bytes(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string lines(std::initializer_list<std::string_view> words) {
    std::string text;
    for (std::string_view w : words) {
        text += w;
        text += "\r\n";
    }
    return text;
}

void make_resources(const fs::path& res) {
    const fs::path util = res / "utilitaires";
    write_bytes(util / "elide.txt", lines({"l", "d", "j", "m", "n", "s", "t", "c", "qu", "jusqu", "lorsqu", "puisqu",
                                           "quoiqu", "presqu", "quelqu"}));
    write_bytes(util / "postclit.txt", lines({"je", "tu", "il", "elle", "on", "nous", "vous", "ils", "elles", "le",
                                              "la", "les", "lui", "leur", "moi", "toi", "y", "en", "ce", "t"}));
    write_bytes(util / "PREFIXES.txt", lines({"anti", "ex", "extra", "inter", "micro", "mini", "multi", "non",
                                              "post", "pro", "pseudo", "semi", "sous", "super", "ultra", "vice"}));
    write_bytes(util / "ABREVIATIONS.txt",
                lines({"etc", "cf", "p", "pp", "vol", "chap", "art", "ex", "fig", "env", "av", "apr", "mme", "mlle"}));
    write_bytes(util / "domaines_extensions.txt", lines({"fr", "com", "org", "net", "be", "ch", "ca", "eu"}));
    for (int length = 1; length <= 15; ++length)
        for (char letter = 'a'; letter <= 't'; ++letter)
            write_bytes(res / "dico" / "sorven" / (std::to_string(length) + letter + ".txt"), "");
    write_bytes(res / "dico" / "sorven" / "11a.txt", "aujourd'hui,0.A\r\n");
    write_bytes(res / "dico" / "sorven" / "10p.txt", std::string("prud'homme,0.SM\r\n") + std::string("presqu'île,0.SF\r\n"_w));
    write_bytes(res / "dico" / "sorven" / "9e.txt", "entr'acte,0.SM\r\n");
}

void make_synthetic_corpus(const fs::path& corpus) {
    const std::string_view paragraph =
        "<VRDN_ATTR AUTEUR=X TITRE=Y DATE=1900 >\r\n"
        "Le 1er mai, M. Dupont dit-il : « Aujourd'hui, l'inflation est de 12,5 % ; c'est-à-dire... »\r\n"
        "Voir www.exemple.fr, ou écrire à jean@exemple.com. Anti-inflation, etc. et U.S.A. Fin.\r\n";
    std::string text;
    for (int i = 0; i < 2000; ++i) text += paragraph;
    write_bytes(corpus / "ARCHIVE_BRUT" / "SYNTH.txt", text);
    write_bytes(corpus / "REPERTOIRE.txt", "SYNTH\r\n");
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct KernelRun {
    std::size_t lines = 0, tokens = 0, out_bytes = 0;
    double seconds = 0;
};

// The texts read into memory first, then segmented line by line into one reused buffer.
KernelRun run_kernel(const FileSystem& files, const fs::path& corpus, const std::vector<std::string>& list,
                     SegmentationTables& tables) {
    load_segmentation_tables(files, "c", tables);
    std::vector<std::string> texts;
    for (const std::string& name : list)
        texts.push_back(files.read_file((corpus / "ARCHIVE_BRUT" / (name + ".txt")).string()));
    KernelRun run;
    LineSegmenter segmenter;
    std::string out;
    std::vector<std::string_view> raw_lines;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& text : texts) {
        split_lines(text, raw_lines);
        for (std::string_view line : raw_lines) {
            segmenter.segment_line(line, tables, out);
            if (!is_text_header(line)) run.tokens += segmenter.tokens().tokens.size();
            run.out_bytes += out.size() + 2;
            ++run.lines;
        }
    }
    run.seconds = seconds_since(start);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path scratch = argc >= 3 ? fs::path(argv[2]) : fs::temp_directory_path() / "segmentation_bench";
    fs::remove_all(scratch);
    const fs::path corpus = scratch / "corpus";
    if (argc >= 2) {
        fs::create_directories(corpus);
        fs::copy(fs::path(argv[1]) / "ARCHIVE_BRUT", corpus / "ARCHIVE_BRUT");
        fs::copy_file(fs::path(argv[1]) / "REPERTOIRE.txt", corpus / "REPERTOIRE.txt");
    } else {
        make_synthetic_corpus(corpus);
    }
    make_resources(scratch / "home" / "KELMORAN" / "kelmo_res");
    DriveTable drives;
    drives.map('c', scratch / "home");
    const FileSystem files(drives);
    std::vector<std::string> list;
    for (std::string& name : files.read_lines((corpus / "REPERTOIRE.txt").string()))
        if (!name.empty()) list.push_back(std::move(name));

    const bool command_only = argc >= 4 && std::string_view(argv[3]) == "--command-only";
    SegmentationTables tables;
    std::size_t bytes = 0;
    for (const std::string& name : list) bytes += fs::file_size(corpus / "ARCHIVE_BRUT" / (name + ".txt"));
    const double mb = static_cast<double>(bytes) / 1e6;
    if (!command_only) {
        const KernelRun k = run_kernel(files, corpus, list, tables);
        std::printf("texts %zu, raw %.1f MB, lines %zu, tokens %zu, tagged %.1f MB\n", list.size(), mb, k.lines,
                    k.tokens, static_cast<double>(k.out_bytes) / 1e6);
        std::printf("kernel:  %.3f s, %.1f MB/s, %.2f million tokens/s\n", k.seconds, mb / k.seconds,
                    static_cast<double>(k.tokens) / k.seconds / 1e6);
    }

    // The whole command: tables loaded, texts read, segmented and written.
    NoProgress none;
    SystemClock clock;
    const auto command_start = std::chrono::steady_clock::now();
    SEGMENTER_TEXTES({files, clock, none}, "c", corpus.string(), list, tables);
    const double command = seconds_since(command_start);
    std::printf("command: %.3f s, %.1f MB/s\n", command, mb / command);
    return 0;
}
