#pragma once
// What the boxes of a command say of the sets of killed runs that it completed. A set is completed
// wherever it is met (finish_file_set: a list choice, the opening of a FileSetCommit, a ResultFolder or
// a DictionarySet, a window's start), and noted there (FileSystem::completed_sets); the boxes of the
// command in hand then say so, whatever the command, through the application's dialogs:
// - the first box the command shows once a set is completed ends with its line, "Passage interrompu
//   achevé : 3 fichiers écrits dans ~/…" (one line a folder), unless the box names the completion
//   itself (an import's "Import interrompu achevé : ..."); a command that ends without a box after the
//   completion (a cancelled question, a session whose panel opens) shows the line in a box of its own;
// - no box of that command says that nothing was written or changed: such a claim speaks of nothing
//   else ("rien d'autre n'a été écrit"), since the completion wrote.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/text.h"

namespace vd {

class FileSystem;

// The lead of the line of a completed set, for every command but the imports, whose own line says
// "Import interrompu achevé".
inline constexpr std::string_view completed_run_lead = "Passage interrompu achevé"_w;

// The line a command adds, after a line end, when it completed `completed` files of a set that a
// killed run had decided in `folder`: "<lead> : 3 fichiers écrits dans ~/…". A box that holds it gets
// no other line for the sets completed so far.
std::string completed_set_line(const FileSystem& files, std::string_view lead, std::size_t completed,
                               std::string_view folder);

// `text` with each claim that nothing was written or changed made a claim of nothing else ("rien n'a
// été écrit" becomes "rien d'autre n'a été écrit", "X n'a pas changé" "X n'a pas eu d'autre
// changement"): what a box of a command that completed a set says.
std::string nothing_else_written(std::string_view text);

// The application's dialogs, whose message boxes name the sets completed during the command in hand
// (see above). The dispatcher calls begin_command and end_command around each command.
class CompletionBoxes final : public Dialogs {
public:
    CompletionBoxes(Dialogs& inner, const FileSystem& files) : inner_(inner), files_(files) {}

    void message(std::string_view text, std::string_view title = {}) override;
    std::optional<std::string> input(std::string_view prompt, std::string_view title = {},
                                     std::string_view default_answer = {}) override {
        return inner_.input(prompt, title, default_answer);
    }
    std::optional<std::string> input_at(int left, int top, std::string_view prompt, std::string_view title = {},
                                        std::string_view default_answer = {}) override {
        return inner_.input_at(left, top, prompt, title, default_answer);
    }
    std::optional<std::string> open_file(std::string_view title, std::string_view filter,
                                         std::string_view start_folder = {}) override {
        return inner_.open_file(title, filter, start_folder);
    }

    // A command begins: what was noted before it (a procedure run outside any command) is no part of it.
    void begin_command();
    // The command is over: the sets it completed that no box named get a box of their own.
    void end_command();

private:
    // The lines of the sets completed that no box has named yet, each after a line end; they now count
    // as named.
    std::string unnamed_lines();

    Dialogs& inner_;
    const FileSystem& files_;
};

}  // namespace vd
