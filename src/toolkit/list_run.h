#pragma once
// A command's run over the texts of a list that rewrites them one by one: every input checked before
// the first write, and a failure part way said with the texts it leaves done and not done, so that
// the user knows what the corpus holds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace vd {

class FileSystem;

// `relative` (a file or folder, or a path below) in the folder `folder`: `folder`/`relative`.
std::string path_in(std::string_view folder, std::string_view relative);
// The file of the listed text `name` in the folder `folder`: `folder`/<name>.txt.
std::string text_path(std::string_view folder, std::string_view name);

// Throws Failure "fichier absent" naming the first text `folder`/<name>.txt of the list that is
// missing.
void require_listed_texts(const FileSystem& files, std::string_view folder, const std::vector<std::string>& tab_liste);

// The failure `f` of the text at `stopped` (from 0), with the texts done before it and those left
// named after what failed.
Failure failure_part_way(const Failure& f, const std::vector<std::string>& tab_liste, std::size_t stopped);

// Runs `step(i)` for each text of the list in order; a Failure part way is thrown again by
// `failure_part_way`.
template <typename Step>
void for_each_listed_text(const std::vector<std::string>& tab_liste, Step&& step) {
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        try {
            step(i);
        } catch (const Failure& f) {
            throw failure_part_way(f, tab_liste, i);
        }
    }
}

}  // namespace vd
