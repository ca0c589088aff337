// The plain disk transcription of "Grand lexique" on a corpus, for bench/statistics to check the
// relevé's files against: large_lexicon_disk_passes CORPUS_FOLDER LEVEL POSTCLITICS_FILE OUT_FOLDER
// reads REPERTOIRE.txt and SORVEN_TT/LEXINDEX of CORPUS_FOLDER and writes the run folder's files.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "large_lexicon_disk_passes.h"

namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: large_lexicon_disk_passes CORPUS_FOLDER LEVEL POSTCLITICS_FILE OUT_FOLDER\n";
        return 2;
    }
    const fs::path corpus = argv[1];
    const auto level = static_cast<vd::NiveauReleve>(std::stoi(argv[2]));
    const vd::PostClitics postclitics = vd::PostClitics::from_lines(lines_of(read_bytes(argv[3])));
    std::vector<std::string> index_files;
    for (const std::string& name : lines_of(read_bytes(corpus / "REPERTOIRE.txt")))
        index_files.push_back(read_bytes(corpus / "SORVEN_TT" / "LEXINDEX" / (name + ".txt")));
    const fs::path out = argv[4];
    fs::create_directories(out);
    for (const auto& [name, contents] : vd::testing::DiskTranscription().run(index_files, level, postclitics))
        std::ofstream(out / name, std::ios::binary) << contents;
    return 0;
}
