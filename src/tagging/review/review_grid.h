#pragma once
// The start of a review: every token of the list loaded into the review token table, and the texts
// kept in the backup folder.

#include "platform/files.h"
#include "tagging/review/review_table.h"
#include "tagging/segmentation/progress.h"
#include "toolkit/tagged_line_split.h"

#include <functional>

#include <string>
#include <string_view>
#include <vector>

namespace vd {

// Loads every text <dossier_liste>/SORVEN_TT/<name>.txt of the list into `table` (its tokens, header
// texts, file and line tables, none of its texts to check; the case tables and session members are left
// alone). Draws the bar of each file in `progress`. Rebuilding a text from the table gives back its
// bytes exactly: every line with the line end it had, the last one without when it had none. Lines are
// cut by `rule`; the text a consuming rule leaves after the last token stays with the line.
// `on_token`, when given, sees each token as it is stored, with its number from 1. Writes nothing.
using TokenObserver = std::function<void(std::string_view tag, std::size_t number)>;
void load_review_grid(const FileSystem& files, std::string_view dossier_liste,
                      const std::vector<std::string>& tab_liste, ProgressBoxes& progress, ReviewTable& table,
                      const LineSplitRule& rule = line_split_tagging, const TokenObserver& on_token = {});

// Keeps every text of the list as it is now in `dossier_secondaire` (a new folder, or one holding none
// of them), as one set whole or absent (back_up_listed_texts): as a second name of the file where the
// file system allows it (a save replaces a text by a rename, so the backup keeps its bytes), else as a
// copy.
void back_up_texts(const FileSystem& files, std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                   std::string_view dossier_secondaire);

}  // namespace vd
