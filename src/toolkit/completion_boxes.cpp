#include "toolkit/completion_boxes.h"

#include <algorithm>
#include <vector>

#include "platform/completed_sets.h"
#include "platform/files.h"
#include "toolkit/count_texts.h"
#include "toolkit/shown_path.h"

namespace vd {

namespace {

// What every lead's line holds ("Import interrompu achevé : ", "Passage interrompu achevé : "): a box
// that holds it names the completion itself.
constexpr std::string_view completion_named = " interrompu achevé : "_w;

// The claims that nothing was written or changed, as the boxes word them, and what each says once a
// set was completed in the same command: nothing else.
struct Claim {
    std::string_view said;
    std::string_view meant;
};
constexpr Claim claims[] = {
    {"rien n'a été écrit"_w, "rien d'autre n'a été écrit"_w},
    {"Rien n'a été écrit"_w, "Rien d'autre n'a été écrit"_w},
    {"rien n'est écrit"_w, "rien d'autre n'est écrit"_w},
    {"Rien n'est écrit"_w, "Rien d'autre n'est écrit"_w},
    {"rien n'a été modifié"_w, "rien d'autre n'a été modifié"_w},
    {"aucun fichier n'a été écrit"_w, "aucun autre fichier n'a été écrit"_w},
    {"Aucun fichier n'a été écrit"_w, "Aucun autre fichier n'a été écrit"_w},
    {"aucun fichier n'est écrit"_w, "aucun autre fichier n'est écrit"_w},
    {"n'écrit aucun fichier"_w, "n'écrit aucun autre fichier"_w},
    {"n'a rien écrit"_w, "n'a rien écrit d'autre"_w},
    {"n'a pas changé"_w, "n'a pas eu d'autre changement"_w},
    {"n'ont pas changé"_w, "n'ont pas eu d'autre changement"_w},
};

}  // namespace

std::string completed_set_line(const FileSystem& files, std::string_view lead, std::size_t completed,
                               std::string_view folder) {
    std::string line = "\r\n";
    line += lead;
    line += " : ";
    append_count(line, static_cast<long long>(completed), "fichier écrit dans "_w, "fichiers écrits dans "_w);
    line += shown_path(files, folder);
    return line;
}

std::string nothing_else_written(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const Claim* found = nullptr;
        for (const Claim& claim : claims)
            if (text.substr(at).starts_with(claim.said)) {
                found = &claim;
                break;
            }
        if (found) {
            out += found->meant;
            at += found->said.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

std::string CompletionBoxes::unnamed_lines() {
    // One line a folder: a folder met twice (a list choice, then the set of the same folder) is one
    // completion to the user.
    std::vector<CompletedSet> sets;
    for (CompletedSet& set : files_.completed_sets().take_unnamed()) {
        auto same = std::find_if(sets.begin(), sets.end(), [&](const CompletedSet& s) { return same_name(s.root, set.root); });
        if (same != sets.end()) same->files += set.files;
        else sets.push_back(std::move(set));
    }
    std::string lines;
    for (const CompletedSet& set : sets) lines += completed_set_line(files_, completed_run_lead, set.files, set.root);
    return lines;
}

void CompletionBoxes::message(std::string_view text, std::string_view title) {
    if (!files_.completed_sets().any()) {
        inner_.message(text, title);
        return;
    }
    std::string shown = nothing_else_written(text);
    const std::string lines = unnamed_lines();
    if (shown.find(completion_named) == std::string::npos) shown += lines;
    inner_.message(shown, title);
}

void CompletionBoxes::begin_command() { files_.completed_sets().forget(); }

void CompletionBoxes::end_command() {
    const std::string lines = unnamed_lines();
    files_.completed_sets().forget();
    // The lines without the line end that opens each when it follows a box's text.
    if (!lines.empty()) inner_.message(std::string_view(lines).substr(2));
}

}  // namespace vd
