// The list of a set of files left half-committed (.virdalon-ensemble/LISTE.txt), as a corpus folder
// unpacked from an archive can carry it, completed by finish_file_set. The first byte plants symbolic
// links in the corpus folder (bit 0: EVIL to a folder out of it; bit 1: LEXIQUES to another corpus's
// index; bit 2: SAUVEGARDES to a folder inside that folder; bit 3: lien.txt to a file out of it; bit 4:
// the corpus folder designated as a list choice designates it, FileSystem::guard_folder); the rest is
// the list, with one file aside for each of its first lines. Whatever the list names (folders that are
// links, "..", absolute names, drive letters), nothing outside the corpus folder changes; a list refused
// for a name or a link moves no file; a list completed moves each file aside to the path it names.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tests/support/bytes.h"
#include "toolkit/file_set_commit.h"

#include <filesystem>
#include <map>
#include <string>

using namespace vd;
using vd::testing::contents_under;
using vd::testing::read_bytes;
using vd::testing::write_bytes;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t max_aside = 16;

std::string aside_bytes(std::size_t i) { return "aside " + std::to_string(i + 1); }

}  // namespace

VD_FUZZ_ENTRY(file_set_list) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned plant = fuzz::take_byte(input);
    static const fuzz::ScratchFolder scratch("file_set_list");
    const fs::path outside = scratch.path() / "dehors";
    const fs::path corpus = scratch.path() / "corpus";
    fs::remove_all(outside);
    fs::remove_all(corpus);
    write_bytes(outside / "AILLEURS/garde.txt", "garde");
    write_bytes(outside / "AILLEURS/SOUS/g.txt", "g");
    write_bytes(outside / "AUTRE/L_VRDN_INDEX/SAUVEGARDES/c.txt", "concordance");
    write_bytes(corpus / "a.txt", "a");
    if (plant & 1) fs::create_directory_symlink(outside / "AILLEURS", corpus / "EVIL");
    if (plant & 2) fs::create_directory_symlink(outside / "AUTRE/L_VRDN_INDEX", corpus / "LEXIQUES");
    if (plant & 4) fs::create_directory_symlink(outside / "AILLEURS/SOUS", corpus / "SAUVEGARDES");
    if (plant & 8) fs::create_symlink(outside / "AILLEURS/garde.txt", corpus / "lien.txt");

    const fs::path aside = corpus / ".virdalon-ensemble";
    write_bytes(aside / "LISTE.txt", input);
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    const std::size_t files_aside = std::min(lines.size(), max_aside);
    for (std::size_t i = 0; i < files_aside; ++i) write_bytes(aside / std::to_string(i + 1), aside_bytes(i));
    const auto outside_before = contents_under(outside);

    DriveTable drives;
    drives.map('c', scratch.path());
    const FileSystem files(drives);
    if (plant & 16) files.guard_folder("c:/corpus");
    bool refused_before_moving = false;
    bool completed = false;
    try {
        finish_file_set(files, "c:/corpus");
        completed = true;
    } catch (const Failure& failure) {
        const std::string& what = failure.what_failed();
        refused_before_moving = what.starts_with("chemin hors du dossier") || what.starts_with("lien symbolique refus");
    }

    fuzz::check(contents_under(outside) == outside_before, "nothing outside the corpus folder changes");
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
        const std::string name = entry.path().filename().string();
        fuzz::check(name == "corpus" || name == "dehors", "nothing is made beside the corpus folder");
    }
    if (refused_before_moving) {
        for (std::size_t i = 0; i < files_aside; ++i)
            fuzz::check(read_bytes(aside / std::to_string(i + 1)) == aside_bytes(i), "a refused list moves no file");
    }
    if (completed) {
        fuzz::check(!fs::exists(fs::symlink_status(aside)), "a completed set leaves nothing aside");
        // Each file aside went to the path its line names; a path named twice holds the later file, and
        // a path spelt in other capitals is the same path.
        std::map<std::string, std::size_t> last;
        for (std::size_t i = 0; i < files_aside; ++i) last[folded_name(lines[i])] = i;
        for (const auto& [name, i] : last) {
            const auto native = files.resolve("c:/corpus/" + std::string(lines[i]));
            fuzz::check(native && read_bytes(*native) == aside_bytes(i), "a completed set moves each file to its path");
        }
    }
    return 0;
}
