#pragma once
// What "Indexer" reads of each corpus file before anything of the index is written (the token counts of
// its texts and the header line of each, whose metadata names are checked first), and the per-text files'
// paths and sections that the corpus pass reads afterwards. Not for use outside the index builder's own
// sources (index_builder.cpp, index_survey.cpp, corpus_pass*).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_builder.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/string_split.h"

namespace vd::indexing {

// SORVEN_TT/<folder>/<name>.txt of the corpus folder.
std::string per_text_path(std::string_view dossier_liste, std::string_view folder, std::string_view name);

// Line number (from 1) of the line that `at`, a view into `file`, begins.
long line_of(std::string_view file, std::string_view at);

// How a failure names text n (from 1) of a corpus file: "texte <n>".
std::string text_label(std::size_t texte_dans_fichier);

// Cuts a per-text index file `bytes` into its texts' sections: the pieces after each separator line,
// empty ones kept (an empty text stays a text); what stands before the first separator belongs to no
// text. Throws vd::Failure naming `path` when there are not `nb_textes` of them.
void cut_sections(std::string_view bytes, std::string_view path, std::size_t nb_textes, StringSplit& cut,
                  std::vector<std::string_view>& sections);

// The failure of a metadata name refused in the header of text `j` (from 0) of corpus file `name`.
Failure metadata_name_failure(const std::string& refusal, std::size_t j, std::string_view dossier_liste,
                              std::string_view name);

// What is read of each corpus file before anything of the index is written: the token count of each
// text (its NB_PARTITIONS file), from which where each file's tokens and texts go in the corpus follows,
// and the header line of each text, whose metadata names are checked before the build; or why they
// could not be read.
struct FileSurvey {
    std::vector<std::int64_t> counts;
    std::int64_t total = 0;
    std::vector<std::string> headers;  // the header line of each text; empty when it has none
    std::exception_ptr failure;
};

// The survey of the corpus files of `list`, on `threads` threads, with their metadata names checked in
// list order: a metadata name refused (metadata_name_refusal) is thrown here, before anything is
// written. The names are checked up to the first file that could not be read: its failure is the pass's
// to throw, in list order with the others. The pass fills the metadata table from the tagged texts
// themselves, and checks them again.
std::vector<FileSurvey> survey_corpus(const FileSystem& files, const CorpusList& list, unsigned threads);

}  // namespace vd::indexing
