#pragma once
// The start of a review: the reports of the automatic pass read into the case tables, and every
// token of the list loaded into the review token table, each text copied to the backup folder first.

#include "platform/files.h"
#include "tagging/review/review_table.h"
#include "tagging/segmentation/progress.h"
#include "toolkit/tagged_line_split.h"

#include <functional>

#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The lines of a report "key TAB count TAB values": the key is the text before the first TAB, the
// values the text after the second TAB, or after the first when there is no second. A line without
// TAB is a key without values. Clears and fills `keys` and `values`.
void read_report_lines(std::string_view text, std::vector<std::string>& keys, std::vector<std::string>& values);

// Loads every text <dossier_liste>/SORVEN_TT/<name>.txt of the list into `table` (its tokens, header
// texts, file and line tables; the case tables and session members are left alone), after copying
// each, byte for byte, to <dossier_secondaire>/<name>.txt. Draws the bar of each file in `progress`.
// Rebuilding a text from the table gives back every line of it, each ended by CR LF. Lines are cut by
// `rule`; the text a consuming rule leaves after the last token stays with the line. `on_token`, when
// given, sees each token as it is stored, with its number from 1.
using TokenObserver = std::function<void(std::string_view tag, std::size_t number)>;
void load_review_grid(const FileSystem& files, std::string_view dossier_liste,
                      const std::vector<std::string>& tab_liste, std::string_view dossier_secondaire,
                      ProgressBoxes& progress, ReviewTable& table, const LineSplitRule& rule = line_split_tagging,
                      const TokenObserver& on_token = {});

}  // namespace vd
