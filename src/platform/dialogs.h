#pragma once
// Message box, input box and open-file dialog. Texts are Windows-1252. Two implementations: the Qt
// dialogs (gui/) and ScriptedDialogs (tests and the headless driver).

#include "platform/files.h"

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// Title of message boxes that have none of their own.
inline constexpr std::string_view default_message_title = "VIRDALON";

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box with an OK button; an empty title shows default_message_title.
    virtual void message(std::string_view text, std::string_view title = {}) = 0;
    // An input box; nothing when cancelled (distinct from an empty answer).
    virtual std::optional<std::string> input(std::string_view prompt, std::string_view title = {},
                                             std::string_view default_answer = {}) = 0;
    // The same input box placed at `left`, `top` twips from the top-left corner of the screen. A
    // front end that places its boxes on their windows (the Qt one) shows it as input() does.
    virtual std::optional<std::string> input_at(int left, int top, std::string_view prompt, std::string_view title = {},
                                                std::string_view default_answer = {}) {
        (void)left;
        (void)top;
        return input(prompt, title, default_answer);
    }
    // The open-file dialog: the chosen file's path, or nothing when cancelled. `filter` is of the form
    // "Text files (*.TXT)|*.TXT", matched without regard to case. With no `start_folder`, the dialog
    // starts where the last file chosen in this run lies (see StartFolder).
    virtual std::optional<std::string> open_file(std::string_view title, std::string_view filter,
                                                 std::string_view start_folder = {}) = 0;
};

// The dialogs of `inner`, where each file chosen in the open-file dialog makes its folder one that the
// file system guards (FileSystem::guard_folder): the folder of a file the user chose, a corpus folder
// above all, is a folder the user designated, below which the program writes only through real folders.
class GuardingDialogs final : public Dialogs {
public:
    GuardingDialogs(Dialogs& inner, const FileSystem& files) : inner_(inner), files_(files) {}

    void message(std::string_view text, std::string_view title = {}) override { inner_.message(text, title); }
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
        std::optional<std::string> chosen = inner_.open_file(title, filter, start_folder);
        if (chosen && !folder_of(*chosen).empty()) files_.guard_folder(folder_of(*chosen));
        return chosen;
    }

private:
    Dialogs& inner_;
    const FileSystem& files_;
};

// Where an open-file dialog starts: the folder asked for, else the folder of the last file chosen in
// this run of the program (the list file, at first), so that the files of one command, which lie
// side by side, are one browse away. Empty before any choice: the dialog's own default.
class StartFolder {
public:
    std::string for_dialog(std::string_view asked) const { return asked.empty() ? last_ : std::string(asked); }
    // A cancel leaves the folder as it was.
    void chosen(const std::optional<std::string>& path) {
        if (path && !folder_of(*path).empty()) last_ = folder_of(*path);
    }

private:
    std::string last_;
};

}  // namespace vd
