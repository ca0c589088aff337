#pragma once
// What a dictionary command writes when it rewrites a dictionary folder: the new buckets, a stamped
// backup of the old ones, and the records it keeps of the run beside the dictionary, what it changed
// (SUPPRESSIONS_FAITES.txt, CONTROLE.txt ...) and what it set aside (LIGNES_REFUSEES.txt,
// COMPLEMENT_PBS.txt ...). A record is a result of its run: a later run writes its own beside it, under
// "_2", "_3" ..., never over it, and the records of one run share that suffix. A run that would leave
// the dictionary as it is writes no backup and no bucket. What a command wrote is said in its box
// (DictionaryWritten, written_text).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionaries/dictionary_backup.h"
#include "platform/text.h"
#include "dictionaries/upkeep_texts.h"

namespace vd {

class FileSetCommit;
class FileSystem;

class RunRecords {
public:
    // Records of a run written into `folder`, as the system spells paths.
    explicit RunRecords(std::string folder) : folder_(std::move(folder)) {}

    // A record of the run, `name` ("CONTROLE.txt", with its extension) holding `text`. `kept_empty`:
    // written with the dictionary even when it holds no line (a log the command keeps at every run, or
    // one of a pair written together); otherwise only when it holds one.
    void add(std::string_view name, std::string text, bool kept_empty = true);
    // LIGNES_REFUSEES.txt, when the run refused a line.
    void add_refused(std::string text) { add(refused_lines_file, std::move(text), false); }

    // Whether a record holds a line that the latest record of its name (the highest "_N" in the folder)
    // does not hold already: a run that leaves its dictionary as it is writes its records only then, so
    // that the same run again writes nothing.
    bool news(const FileSystem& files) const;

    // Stages into `set` the records of a run that changed its dictionary (`changed`: every record kept
    // empty and every record with a line) or of one that did not (the records with a line), under the
    // first suffix ("", "_2" ...) that no file or folder of the folder holds for any of them. Returns
    // their names in the folder, in the order they were added.
    std::vector<std::string> stage(FileSetCommit& set, const FileSystem& files, bool changed) const;

    const std::string& folder() const { return folder_; }

private:
    struct Record {
        std::string name;
        std::string text;
        bool kept_empty;
    };
    std::vector<const Record*> written(bool changed) const;

    std::string folder_;
    std::vector<Record> records_;
};

inline constexpr std::string_view default_unchanged = "Le dictionnaire n'a pas changé"_w;

// What a dictionary command wrote, for the box it ends with: the dictionary folder it rewrote, its
// backup and its records, named in one folder that holds them all.
struct DictionaryWritten {
    std::string folder;
    std::vector<std::string> names;  // in `folder`: "sorven", "sorven_<stamp>", "SUPPRESSIONS_FAITES.txt" ...
    bool changed = false;            // the dictionary took new bytes
};

// Stages into `set` what a rewrite of the bucket folder `folder` from `old` to `texts` writes: when the
// texts differ, the backup of `old` in `folder`_<texte_horodatage> ("_2" ... beside an earlier one; none
// when `old` is empty, a folder made with its buckets), the new buckets and the run's records; when they do not, the records alone, and only when they hold news
// (RunRecords::news). Returns what it staged, named in the folder above `folder` (a record of another
// folder by its path from there: "DICO_SORVEN/apports_remarques.txt").
DictionaryWritten stage_dictionary_rewrite(FileSetCommit& set, const FileSystem& files, std::string_view folder,
                                           std::string_view texte_horodatage, const BucketTexts& old,
                                           const BucketTexts& texts, const RunRecords& records);

// Stages into `set` the list file `path` (utilitaires/COMPOSANTS.txt) with `text` when it holds other
// bytes, and its old bytes, when it existed, beside it as <name>_<texte_horodatage><extension> ("_2" ...
// beside an earlier one). Returns the names staged, in the folder of `path`: none when the list holds
// `text` already.
std::vector<std::string> stage_list_rewrite(FileSetCommit& set, const FileSystem& files, std::string_view path,
                                            std::string_view texte_horodatage, std::string_view text);

// The line of a command's box that says what it wrote: "Fichiers écrits dans ~/… : sorven, ..."; for a
// dictionary left as it was, `unchanged` ("Le dictionnaire n'a pas changé") followed by " : rien n'a été
// écrit.", or, when records were written, by "." and the files ("Fichier écrit : ~/…" for one).
std::string written_text(const FileSystem& files, const DictionaryWritten& written,
                         std::string_view unchanged = default_unchanged);

}  // namespace vd
