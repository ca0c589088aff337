#pragma once
// The model of the open corpus: what loading an exploration index puts in memory for the query
// engine and the views. Texts and partition values are numbered from 1; slot 0 of the vectors
// indexed by them stands for "none" (a running size of 0, no value).

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_tables.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/date_cut.h"

namespace vd {

class CorpusWatch;
class IdentitySums;
class PageSums;

// The damage named of an open index: once a query or a view has found the index damaged, it answers
// nothing more until it is opened again, each later query refused with the same message and file.
// Shared by the copies of a corpus; safe on several threads.
class IndexDamage {
public:
    // Throws the failure named, if one was.
    void refuse_if_named() const;
    // Keeps `failure` when it names a damaged index (and none was named before).
    void note(const Failure& failure);
    bool named() const;

private:
    mutable std::mutex mutex_;
    std::optional<Failure> named_;
};

struct OpenCorpus {
    std::string dossier_index;  // the index folder, "<list>_VRDN_INDEX"
    // Whether the corpus the index was made from has changed since (the list, a tagged text, a per-text
    // file): checked at the opening and again before each answer, which then says so. None for a corpus
    // loaded without its list (a test's, a benchmark's).
    std::shared_ptr<CorpusWatch> corpus_watch;
    std::shared_ptr<IndexDamage> damage = std::make_shared<IndexDamage>();
    // The sums of the token pages and display texts (page_sums.h), each proven against them when first
    // read; none for a corpus loaded without them (a test's, a benchmark's).
    std::shared_ptr<const PageSums> page_sums;

    // Sizes, in tokens. tab_fins_textes[k] is the size of texts 1 to k (tab_fins_textes[0] = 0); a
    // corpus position p belongs to the text k for which tab_fins_textes[k - 1] < p <= tab_fins_textes[k].
    std::int32_t nb_textes = 0;
    std::vector<std::int64_t> tab_fins_textes;
    std::vector<std::int64_t> tab_tailles_textes;
    std::int64_t taille_corpus = 0;
    std::vector<double> tab_parts_textes;  // size of text k / taille_corpus

    ExplorationTables tables;
    UnitRecord record;  // absent for an index built before "Indexer" wrote it

    // "k. NAME=value ||| NAME=value" from the metadata ticked in the panel.
    std::vector<std::string> tab_descriptions;

    // The partition by the chosen metadata: its values (none without a criterion), the size, share
    // and texts of each, and the value of each text (0 for a text that has none).
    std::vector<std::string> tab_valeurs_partition;
    std::vector<std::int64_t> tab_tailles_valeurs;
    std::vector<double> tab_parts_valeurs;
    std::vector<std::vector<std::int32_t>> textes_valeurs;
    std::vector<std::int32_t> tab_valeur_texte;
    std::int32_t nb_valeurs_partition() const {
        return tab_valeurs_partition.empty() ? 0 : static_cast<std::int32_t>(tab_valeurs_partition.size() - 1);
    }

    // The date part kept as partition value: the longueur_date characters from character debut_date
    // (from 1); debut_date 0 keeps whole values.
    std::string exemple_date;
    std::int32_t debut_date = 0;
    std::int32_t longueur_date = 0;

    std::vector<std::string> tab_titres_courts;  // short title of text k (its number without TITRE_COURT.txt)
    std::vector<std::string> liste_textes;       // the text chooser's entries, from 0
};

// The sizes of LONPARTS_M.txt (`path` names it in a failure): one running size a line. Throws
// vd::Failure for a line that is no whole number or smaller than the one before, and for a corpus
// of 0 tokens, which leaves nothing to explore.
void read_sizes(std::string_view lonparts, std::string_view path, OpenCorpus& corpus);

// Fills `tables` (empty) from the bucket files of LEXINDEX, LEXINDEX_F and LEXINDEX_L (length class
// 1 to 15, letter class 1 to 20) and from LEXINDEX_C/CATEG.txt of `dossier_index`: each line, cut at
// TAB, is the next entry of its bucket (key, frequency, positions or tags). Throws vd::Failure for
// a missing file or a line without a whole frequency.
// The entries point into the files' texts, which the tables keep: read whole through a FileReader
// (texts in memory included); from a FileSystem's disk, each bucket file read for its sums and read again,
// proven to be the same bytes, when its bucket is first asked for (the file system must outlive the
// tables; a file changed or gone since the opening is then a damaged index). Each file's sums
// go into `sums` when given, for the index's identity (index_mark.h). Whether the forms are filed
// lower-cased is `folds_case`, as the index's mark says it, or settled by a scan of the forms' keys.
void load_index_tables(const FileReader& files, std::string_view dossier_index, ExplorationTables& tables,
                       IdentitySums* sums = nullptr, std::optional<bool> folds_case = std::nullopt);
void load_index_tables(const FileSystem& files, std::string_view dossier_index, ExplorationTables& tables,
                       IdentitySums* sums = nullptr, std::optional<bool> folds_case = std::nullopt);

// The description of every text from the metadata files ticked: `names` in panel order and the
// content of each file (line k: the value of text k). A title ("TITRE", "Titre", "titre") goes in
// front, the others after; an empty value reads "NAME=?"; each text gets its number and ". " first.
void describe_texts(const std::vector<std::string_view>& names, const std::vector<std::string_view>& contents,
                    OpenCorpus& corpus);

// The partition by metadata `name` whose file holds `content` (line k: the value of text k), each value
// cut to the date part when debut_date is above 0. Values stand in order of first appearance, except
// those of "DATE", sorted by character codes. Sets the sizes, shares, texts and the value of each text.
void build_partition(std::string_view name, std::string_view content, OpenCorpus& corpus);

// The short titles (the lines of TITRE_COURT.txt when `content` is given, else the text numbers) and
// the chooser's entries: each short title that differs from the one of the text before.
void set_short_titles(const std::string* content, OpenCorpus& corpus);

// The first date value, among the lines of the criterion's file `content` (line k: the date of text k),
// whose end `cut` reaches past; nothing when there is none. An empty line (a text without a date) is
// no date.
std::optional<std::string_view> date_past_cut(const DateCut& cut, std::string_view content);

}  // namespace vd
