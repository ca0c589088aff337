#pragma once
// What to run when a file of a text of a corpus is missing: its tagged text (SORVEN_TT/<texte>.txt) or
// one of its per-text files (SORVEN_TT/<folder>/<texte>.txt, the folders of per_text_folders.h), which
// the segmentation writes. A text added to a list and never segmented lacks them all; a per-text file
// alone can be made again from the tagged text. Every window that reads them says so through here:
// the boxes of its failures (the dispatcher's and failure_text) and the refusals that name such a file.

#include <string>
#include <string_view>

namespace vd {

class FileSystem;
class Failure;

// The cure when the file `path` is missing, a sentence: « Segmentation » when the text's tagged text is
// missing too, « Réindexer » when only its per-text file is. Empty for a file of any other kind (a
// report "#..." of SORVEN_TT, a file of another folder).
std::string missing_text_file_cure(const FileSystem& files, std::string_view path);

// The same for a failure that names a missing file ("fichier absent", a failure part way included);
// empty for any other failure.
std::string failure_cure(const FileSystem& files, const Failure& failure);

}  // namespace vd
