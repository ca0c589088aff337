// fuzz_replay TARGET PATH...: passes every file of the given folders (and the given files) through the
// entry point of one fuzz target, in name order. Fails when the target is unknown or no input was
// found; a reader that crashes or breaks a promise ends the run (see fuzz/fuzz_support.h).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay_targets.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...\n");
        return 2;
    }
    const std::string_view name = argv[1];
    const ReplayTarget* target = std::find_if(replay_targets, replay_targets + nb_replay_targets,
                                              [&](const ReplayTarget& t) { return t.name == name; });
    if (target == replay_targets + nb_replay_targets) {
        std::fprintf(stderr, "unknown fuzz target: %s\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const fs::directory_entry& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else if (fs::is_regular_file(argv[i])) {
            inputs.emplace_back(argv[i]);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%s\n", path.filename().string().c_str());
        std::fflush(stdout);
        target->entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu input(s) replayed through %s\n", inputs.size(), argv[1]);
    return inputs.empty() ? 1 : 0;
}
