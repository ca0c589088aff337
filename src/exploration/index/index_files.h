#pragma once
// Where the files of an exploration index lie and how each is proven: the one table of their names and
// kinds, which "Indexer", the opening, the queries and the documentation follow. An index folder is
// "<list>_VRDN_INDEX" beside the list file; a folder of bucket files holds its files under the names of
// bucket_files.h, the token pages and the displayed texts under "<n>.txt". Folders are written without a
// final separator.

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/formats/per_text_folders.h"

namespace vd::index_files {

// What follows the list file's path, less its ".txt", to name its index folder.
inline constexpr std::string_view folder_suffix = "_VRDN_INDEX";

// The index folder's sub-folders.
inline constexpr std::string_view full_tags = "LEXINDEX";    // bucket files: tag TAB count TAB positions
inline constexpr std::string_view forms = "LEXINDEX_F";      // bucket files: form TAB count TAB tags
inline constexpr std::string_view lemmas = "LEXINDEX_L";     // bucket files: lemma TAB count TAB tags
inline constexpr std::string_view categories = "LEXINDEX_C"; // categories_file alone
inline constexpr std::string_view displayed_texts = "TEXTE_AFFICHE";
inline constexpr std::string_view dictionaries = "DICTIONNAIRES";
inline constexpr std::string_view metadata = "METADONNEES_VRDN";
inline constexpr std::string_view pages = "TEXTE_ETIQUETE";
inline constexpr std::string_view saves = "SAUVEGARDES";

// Files of the index folder and of its sub-folders.
inline constexpr std::string_view running_sizes = "LONPARTS_M.txt";   // in the index folder
inline constexpr std::string_view page_sums = "page_sums.txt";        // in the index folder (page_sums.h)
inline constexpr std::string_view metadata_numbers = "controle.txt";  // in the index folder: number TAB name
inline constexpr std::string_view categories_file = "CATEG.txt";      // in `categories`
inline constexpr std::string_view metadata_names = "index.txt";       // in `metadata`
inline constexpr std::string_view short_titles = "TITRE_COURT.txt";   // in `metadata`, the user's own
inline constexpr std::string_view form_frequencies = "FREQUENTIEL_FORMES.txt";   // in `dictionaries`
inline constexpr std::string_view lemma_frequencies = "FREQUENTIEL_LEMMES.txt";  // in `dictionaries`
// The per-position record (unit_record.h), its manifest (record_manifest.h) and the mark (index_mark.h).
inline constexpr std::string_view record_numbers = "unit_record.bin";
inline constexpr std::string_view record_tags = "unit_record_tags.txt";
inline constexpr std::string_view record_places = "unit_record_places.bin";
inline constexpr std::string_view record_layout = "unit_record_layout.bin";
inline constexpr std::string_view record_manifest = "unit_record_manifest.txt";
inline constexpr std::string_view mark = "index_mark.txt";

// How a file of the index is known to be the index's own before anything is answered from it.
enum class Kind {
    identity,  // read whole at the opening; its size and checksum make the index's identity, which the mark holds
    paged,     // a token page or a display text: proven when first read against the sums of page_sums.txt
    record,    // a file of the per-position record: proven block by block against the record's manifest
    manifest,  // the record's manifest: the identity it names must be the mark's
    mark,      // index_mark.txt: the version, the identity, and what the index was made from
    users,     // the user's own (saved results, short titles): "Indexer" carries SAUVEGARDES over; never proven
};

// Which files of the index a row stands for.
enum class Span {
    one,               // the file `name` of `folder`
    buckets,           // the 300 bucket files of `folder` (bucket_files.h)
    dictionary_lists,  // the 48 lists of the dictionary tab (index_dictionaries.h)
    metadata_columns,  // one file a metadata name that METADONNEES_VRDN/index.txt holds
    numbered,          // "<n>.txt" from 1: a page, a text
    everything,        // the folder and all it holds
};

struct Row {
    std::string_view folder;  // in the index folder; empty for the index folder itself
    std::string_view name;    // the file, for Span::one
    Kind kind;
    Span span;
    bool required;  // the opening refuses an index without it ("Un dossier d'indexation manque ...")
};

// Every file of an index: a file "Indexer" writes or the user keeps there that no row stands for is a
// file whose bytes nothing proves. The rows of Kind::identity stand in the order of the identity.
inline constexpr Row table[] = {
    {full_tags, "", Kind::identity, Span::buckets, true},
    {forms, "", Kind::identity, Span::buckets, true},
    {lemmas, "", Kind::identity, Span::buckets, true},
    {categories, categories_file, Kind::identity, Span::one, true},
    {"", running_sizes, Kind::identity, Span::one, true},
    {"", page_sums, Kind::identity, Span::one, true},
    {dictionaries, "", Kind::identity, Span::dictionary_lists, true},
    {"", metadata_numbers, Kind::identity, Span::one, true},
    {metadata, metadata_names, Kind::identity, Span::one, true},
    {metadata, "", Kind::identity, Span::metadata_columns, true},
    {metadata, short_titles, Kind::users, Span::one, false},
    {pages, "", Kind::paged, Span::numbered, true},
    {displayed_texts, "", Kind::paged, Span::numbered, true},
    {"", record_tags, Kind::record, Span::one, true},
    {"", record_layout, Kind::record, Span::one, false},
    {"", record_numbers, Kind::record, Span::one, true},
    {"", record_places, Kind::record, Span::one, true},
    {"", record_manifest, Kind::manifest, Span::one, true},
    {saves, "", Kind::users, Span::everything, true},
    {"", mark, Kind::mark, Span::one, true},
};

// The files that make an index's identity, as paths in its folder, in order: the files of the identity
// rows, those of METADONNEES_VRDN named by `metadata_names_text` (the bytes of its index.txt).
std::vector<std::string> identity_files(std::string_view metadata_names_text);

// The sub-folders every index has: the folders of the required rows, in the order of the table.
std::vector<std::string_view> required_folders();

// The row that stands for `path` (in the index folder, "/" between its parts), the metadata names being
// those of `metadata_names_text`; nothing for a file of no row. A metadata column named in index.txt is
// of the identity, even when it is TITRE_COURT.txt.
const Row* row_of(std::string_view path, std::string_view metadata_names_text);

// The corpus files an index is made from, for each name of the list: the tagged text
// SORVEN_TT/<name>.txt, which the tagging passes rewrite, then SORVEN_TT/<folder>/<name>.txt for each
// per-text folder "Indexer" reads (toolkit/formats/per_text_folders.h; METADONNEES, which it reads for the
// headers when that file holds one a text). An empty folder stands for SORVEN_TT itself.
inline constexpr std::string_view corpus_root = per_text::root;
inline constexpr std::string_view corpus_folders[] = {"", per_text::text_counts, per_text::metadata, per_text::tagged,
                                                      per_text::lexicon, per_text::plain};
// "SORVEN_TT/<folder>/<name>.txt" ("SORVEN_TT/<name>.txt" for the empty folder), from the corpus folder.
std::string corpus_file(std::string_view folder, std::string_view name);

}  // namespace vd::index_files
