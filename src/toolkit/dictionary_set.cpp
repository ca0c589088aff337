/*
 * Wraps a FileSetCommit so that a failure also says what state the dictionary is in, and keeps a
 * note on disk of the roots outside the resource folder whose sets are under way. A root enters
 * the note before its files are staged and leaves it after a whole commit or when the set is
 * dropped undecided. settle_noted_sets goes through the roots still noted and finishes their sets.
 * Each change rereads the note and writes it back whole, which keeps the roots of other
 * dictionaries.
 */
#include "toolkit/dictionary_set.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/shown_path.h"

namespace vd {

namespace {

[[noreturn]] void rethrow_saying(const Failure& failure, std::string_view state) {
    throw Failure(failure.what_failed() + std::string(state), failure.file(), failure.line());
}

// The note of the sets of dictionaries kept outside the resource folder: one root a line.
std::string note_path(std::string_view kelmo_res) { return std::string(kelmo_res) + "/.virdalon-ensembles-corpus.txt"; }

std::vector<std::string> noted_roots(const FileSystem& files, std::string_view kelmo_res) {
    // A link under the note's name is refused, never read through.
    const std::string note = note_path(kelmo_res);
    return files.own_file_exists(note) ? files.read_lines(note) : std::vector<std::string>{};
}

void write_noted_roots(const FileSystem& files, std::string_view kelmo_res, const std::vector<std::string>& roots) {
    // An empty list removes the note, and noted_roots reads a missing note as no roots.
    if (roots.empty()) files.remove_file(note_path(kelmo_res));
    else files.write_lines(note_path(kelmo_res), roots);
}

}  // namespace

// root is copied into root_ and moved only into set_, which is declared last and so initialized
// last; moving it earlier would hand set_ an emptied path.
DictionarySet::DictionarySet(const FileSystem& files, std::string root, std::string kelmo_res)
    : files_(files), root_(root), kelmo_res_(std::move(kelmo_res)), set_(files, std::move(root)) {}

DictionarySet::~DictionarySet() {
    if (noted_ && !set_.decided()) forget();
}

void DictionarySet::note() {
    if (kelmo_res_.empty() || noted_) return;
    std::vector<std::string> roots = noted_roots(files_, kelmo_res_);
    // The root may already stand there from a killed run, and is not listed twice.
    if (std::find(roots.begin(), roots.end(), root_) == roots.end()) roots.push_back(root_);
    write_noted_roots(files_, kelmo_res_, roots);
    // Set only after the write succeeded, so that a failed note is tried again by the next stage
    // or commit.
    noted_ = true;
}

void DictionarySet::forget() noexcept {
    try {
        std::vector<std::string> roots = noted_roots(files_, kelmo_res_);
        std::erase(roots, root_);
        write_noted_roots(files_, kelmo_res_, roots);
        noted_ = false;
    } catch (const Failure&) {
        // Left noted: the next start finds the set whole, or nothing aside, and forgets it then.
    }
}

std::vector<std::string> settle_noted_sets(const FileSystem& files, std::string_view kelmo_res) {
    std::vector<std::string> said;
    const std::vector<std::string> roots = noted_roots(files, kelmo_res);
    for (const std::string& root : roots) {
        if (!files.folder_exists(root)) {
            std::string message("L'écriture d'un dictionnaire de corpus dans "_w);
            message += shown_path(files, root);
            message += " a été interrompue et ce dossier est introuvable : "_w;
            message += "elle sera réglée par la prochaine commande qui écrira ce dictionnaire."_w;
            said.push_back(std::move(message));
            continue;
        }
        try {
            finish_file_set(files, root);
        } catch (const Failure& failure) {
            // One root's failure becomes a message and the loop goes on to the others.
            said.push_back(failure_text(files, failure));
        }
    }
    // Roots that could not be settled leave the note too: the next DictionarySet built on such a
    // root finishes its set.
    if (!roots.empty()) write_noted_roots(files, kelmo_res, {});
    return said;
}

void DictionarySet::stage(const std::function<void(FileSetCommit&)>& stage) {
    try {
        // Inside the try, so that a note that cannot be written also reports that nothing was
        // modified.
        note();
        stage(set_);
    } catch (const Failure& failure) {
        rethrow_saying(failure, nothing_changed);
    }
}

void DictionarySet::commit(const std::function<void(FileSetCommit&)>& stage) {
    try {
        note();
        if (stage) stage(set_);
        set_.commit();
    } catch (const Failure& failure) {
        // The same commit can fail on either side of the decision, so the set is asked which
        // ending is true.
        rethrow_saying(failure, set_.decided() ? completed_later : nothing_changed);
    }
    // Whole: nothing left for the next start to do.
    if (noted_) forget();
}

}  // namespace vd
