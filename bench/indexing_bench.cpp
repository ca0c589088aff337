// Whole-command timing of the per-text indexing and of the exploration index: the tagged texts of a corpus
// (SORVEN_TT/<name>.txt of the folder of its list file) become the seven index files of every text, then
// the exploration index is built from those.
//
//   indexing_bench <corpus folder> <scratch folder> [--prepare-only]
//
// The corpus folder holds REPERTOIRE.txt and either SORVEN_TT/ (tagged texts) or ARCHIVE_BRUT/ (raw
// texts). It is copied into <scratch folder>/corpus with a small resource folder in
// <scratch folder>/drive_c; raw texts without tagged texts are tagged there by the segmenter, with empty
// word lists. It reports the indexing of the texts held in memory (the kernel), the whole INDEXER_TEXTES
// (reading, indexing and writing every file, one thread), and the exploration index of "Indexer" on one
// thread and on every core, whose two folders it compares byte for byte. With
// --prepare-only it prepares the scratch folder and writes <scratch folder>/reindexer.vds, a
// virdalon-script run of the menu command "Réindexer" on it, for timing the command as a user runs
// it. Without arguments it runs on a synthetic corpus, so that CI can check that it runs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "exploration/index/index_builder.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/ordered_pool.h"
#include "tagging/segmentation/per_text_index.h"
#include "tagging/segmentation/segmenter.h"
#include "tagging/segmentation/text_indexer.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

void write_bytes(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr std::string_view short_forms =
    "le\r\nla\r\nles\r\nl'\r\nde\r\ndes\r\ndu\r\nd'\r\nun\r\nune\r\net\r\n\xE0\r\nau\r\naux\r\nen\r\ndans\r\n"
    "par\r\npour\r\nsur\r\navec\r\nce\r\nces\r\nqui\r\nque\r\nqu'\r\nil\r\nelle\r\nse\r\nsa\r\nson\r\nses\r\nne\r\n"
    "pas\r\nest\r\n";

// The tagged texts of raw texts, cut by the segmenter with empty word lists (no joins that need them).
void segment_raw_texts(const fs::path& corpus, const std::vector<std::string>& names) {
    const SegmentationTables tables;
    for (const std::string& name : names) {
        const fs::path raw = corpus / "ARCHIVE_BRUT" / (name + ".txt");
        std::string tagged;
        segment_text(read_bytes(raw), raw.string(), tables, tagged);
        write_bytes(corpus / "SORVEN_TT" / (name + ".txt"), tagged);
    }
}

std::vector<std::string> list_of(const fs::path& corpus) {
    std::vector<std::string> names;
    std::vector<std::string_view> lines;
    const std::string text = read_bytes(corpus / "REPERTOIRE.txt");
    split_lines(text, lines);
    for (const std::string_view line : lines)
        if (!line.empty()) names.emplace_back(line);
    return names;
}

void make_synthetic_corpus(const fs::path& corpus) {
    const std::string_view paragraph =
        "<VRDN_ATTR AUTEUR=X TITRE=Y DATE=1900 >\r\n"
        "Le chat dort, dit-il. Elle a vu le chat et le chien dans la maison de la ville.\r\n"
        "Etat des lieux : une table, deux chaises ; rien d'autre !\r\n";
    std::string text;
    for (int i = 0; i < 2000; ++i) text += paragraph;
    write_bytes(corpus / "ARCHIVE_BRUT" / "SYNTH.txt", text);
    write_bytes(corpus / "REPERTOIRE.txt", "SYNTH\r\n");
}

// Whether two folders hold the same entries with the same bytes; says the first difference.
bool same_folders(const fs::path& a, const fs::path& b) {
    std::vector<fs::path> names_a, names_b;
    for (const auto& e : fs::recursive_directory_iterator(a)) names_a.push_back(fs::relative(e.path(), a));
    for (const auto& e : fs::recursive_directory_iterator(b)) names_b.push_back(fs::relative(e.path(), b));
    std::sort(names_a.begin(), names_a.end());
    std::sort(names_b.begin(), names_b.end());
    if (names_a != names_b) {
        std::printf("the two index folders hold different entries\n");
        return false;
    }
    for (const fs::path& name : names_a) {
        if (fs::is_directory(a / name) != fs::is_directory(b / name) ||
            (!fs::is_directory(a / name) && read_bytes(a / name) != read_bytes(b / name))) {
            std::printf("%s differs\n", name.string().c_str());
            return false;
        }
    }
    return true;
}

std::int64_t counted_tokens(const std::string& nb_partitions) {
    std::int64_t total = 0;
    std::vector<std::string_view> lines;
    split_lines(nb_partitions, lines);
    for (const std::string_view line : lines) total += std::stoll(std::string(line));
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool prepare_only = args.size() == 3 && args[2] == "--prepare-only";
    if (!(args.empty() || args.size() == 2 || prepare_only)) {
        std::fprintf(stderr, "usage: indexing_bench [<corpus folder> <scratch folder> [--prepare-only]]\n");
        return 2;
    }
    const fs::path scratch = args.empty() ? fs::temp_directory_path() / "virdalon-indexing-bench" : fs::path(args[1]);
    const fs::path corpus = scratch / "corpus";
    fs::remove_all(scratch);
    if (args.empty()) {
        make_synthetic_corpus(corpus);
    } else {
        const fs::path source = args[0];
        fs::create_directories(corpus);
        fs::copy_file(source / "REPERTOIRE.txt", corpus / "REPERTOIRE.txt");
        for (const char* folder : {"SORVEN_TT", "ARCHIVE_BRUT"})
            if (fs::is_directory(source / folder)) fs::copy(source / folder, corpus / folder);
    }
    write_bytes(scratch / "drive_c" / "KELMORAN" / "kelmo_res" / "utilitaires" / "courts_frequents.txt", short_forms);
    const std::vector<std::string> names = list_of(corpus);
    if (!fs::is_directory(corpus / "SORVEN_TT")) {
        std::printf("tagged texts made by the segmenter, without word lists\n");
        segment_raw_texts(corpus, names);
    }
    if (prepare_only) {
        write_bytes(scratch / "reindexer.vds",
                    "drive c drive_c\ndrive d .\nstart\nkey Form1 F2\nfile d:/corpus/REPERTOIRE.txt\n"
                    "menu Form2 \"&Etablissement\" \"R\xC3\xA9indexer\"\n");
        std::printf("prepared %s\n", scratch.string().c_str());
        return 0;
    }

    // The kernel: every text indexed from memory.
    std::vector<std::string> texts;
    std::int64_t bytes = 0;
    for (const std::string& name : names) {
        texts.push_back(read_bytes(corpus / "SORVEN_TT" / (name + ".txt")));
        bytes += static_cast<std::int64_t>(texts.back().size());
    }
    TextIndexer indexer;
    indexer.lexicon().set_short_forms(short_forms);
    IndexFiles out;
    std::int64_t tokens = 0;
    auto start = std::chrono::steady_clock::now();
    for (const std::string& text : texts) {
        indexer.index(text, "bench", out);
        tokens += counted_tokens(out.nb_partitions);
    }
    const double kernel = seconds_since(start);
    texts.clear();

    DriveTable drives;
    drives.map('c', scratch / "drive_c");
    FileSystem files(drives);
    NoProgress progress;
    start = std::chrono::steady_clock::now();
    INDEXER_TEXTES({files, progress}, "c", corpus.string(), names);
    const double whole = seconds_since(start);

    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf("%zu texts, %.1f MB of tagged text, %lld counted tokens\n", names.size(), mb,
                static_cast<long long>(tokens));
    std::printf("kernel (in memory):   %.3f s, %.0f tokens/s, %.1f MB/s\n", kernel, static_cast<double>(tokens) / kernel,
                mb / kernel);
    std::printf("INDEXER_TEXTES whole: %.3f s, %.0f tokens/s, %.1f MB/s\n", whole, static_cast<double>(tokens) / whole,
                mb / whole);

    // "Indexer" from the per-text files just written, without case distinction.
    const unsigned cores = threads_from_setting(std::nullopt, std::thread::hardware_concurrency());
    bool same = true;
    for (const unsigned threads : {1u, cores}) {
        if (threads == 1 && cores == 1 && fs::exists(scratch / "INDEX_1")) break;
        const fs::path folder = scratch / ("INDEX_" + std::to_string(threads));
        ExplorationTables tables;
        start = std::chrono::steady_clock::now();
        build_index_folder(files, {corpus.string(), names}, folder.string(), true, tables, {}, threads);
        const double seconds = seconds_since(start);
        std::printf("Indexer, %u thread%s: %.3f s, %.0f tokens/s\n", threads, threads > 1 ? "s" : "", seconds,
                    static_cast<double>(tokens) / seconds);
        if (threads > 1) same = same_folders(scratch / "INDEX_1", folder);
    }
    std::printf("the index on one thread and on %u: %s\n", cores, same ? "byte for byte the same" : "DIFFERENT");
    return same ? 0 : 1;
}
