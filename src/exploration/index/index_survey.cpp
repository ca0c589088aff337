#include "exploration/index/index_survey.h"

#include <algorithm>

#include "exploration/index/metadata_header.h"
#include "platform/numbers.h"
#include "platform/parallel_jobs.h"
#include "platform/text.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/list_run.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd::indexing {

namespace {

// Every per-text index file puts this line before each text's section.
constexpr std::string_view section_separator = "<---------->\r\n";

// A text runs from its header line; what a tagged text holds before its first header line belongs to no
// text. Headers are told by the per-text indexing's own rule (is_text_header), by which it counted the
// text's tokens in NB_PARTITIONS: a bare "<VRDN_ATTR " opens no text there, nor here.

// The first header line of a text's section, the lines cut as split_lines cuts them; empty when it has
// none. Read from the section's start, which the header normally opens, not through the whole text.
std::string_view text_header(std::string_view section) {
    std::size_t start = 0;
    while (start < section.size()) {
        const std::size_t end = section.find_first_of("\r\n", start);
        const std::string_view line = section.substr(start, end == std::string_view::npos ? end : end - start);
        if (is_text_header(line)) return line;
        if (end == std::string_view::npos) break;
        start = end + (section.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return {};
}

// The buffers of one thread of the survey.
struct SurveyScratch {
    std::string etiq;
    StringSplit cut;
    std::vector<std::string_view> sections;
};

// Fills `headers` with the header lines of a corpus file's texts as its SORVEN_TT/METADONNEES file
// holds them, when that file holds exactly one header line for each of its `nb_textes` texts, as the
// per-text indexing writes it next to the tagged texts: a few lines to read, where the tagged texts run
// to megabytes. False otherwise (no such file, a text without a header, lines edited by hand): the
// headers are then read from the tagged texts.
bool headers_from_metadata(const FileSystem& files, std::string_view dossier_liste, std::string_view name,
                           std::size_t nb_textes, std::vector<std::string>& headers) {
    const std::string path = per_text_path(dossier_liste, per_text::metadata, name);
    if (!files.file_exists(path)) return false;
    const std::string file = files.read_file(path);
    std::vector<std::string_view> lines;
    split_lines(file, lines);
    if (lines.size() != nb_textes || !std::all_of(lines.begin(), lines.end(), is_text_header)) return false;
    headers.assign(lines.begin(), lines.end());
    return true;
}

FileSurvey survey_file(const FileSystem& files, std::string_view dossier_liste, std::string_view name,
                       SurveyScratch& scratch) {
    FileSurvey result;
    try {
        const std::string path = per_text_path(dossier_liste, per_text::text_counts, name);
        const std::string file = files.read_file(path);
        std::vector<std::string_view> lines;
        split_lines(file, lines);
        result.counts.reserve(lines.size());
        for (const std::string_view line : lines) {
            const auto count = parse_whole(line);
            if (!count || *count < 0) throw Failure("nombre de jetons illisible", path, line_of(file, line));
            result.counts.push_back(*count);
            result.total += *count;
        }
        if (!headers_from_metadata(files, dossier_liste, name, result.counts.size(), result.headers)) {
            const std::string etiq_path = per_text_path(dossier_liste, per_text::tagged, name);
            files.read_file_into(etiq_path, scratch.etiq);
            cut_sections(scratch.etiq, etiq_path, result.counts.size(), scratch.cut, scratch.sections);
            result.headers.reserve(scratch.sections.size());
            for (const std::string_view section : scratch.sections) result.headers.emplace_back(text_header(section));
        }
    } catch (...) {
        result.failure = std::current_exception();
    }
    return result;
}

}  // namespace

std::string per_text_path(std::string_view dossier_liste, std::string_view folder, std::string_view name) {
    return text_path(per_text::in_corpus(dossier_liste, folder), name);
}

long line_of(std::string_view file, std::string_view at) {
    const auto offset = static_cast<std::size_t>(at.data() - file.data());
    return 1 + static_cast<long>(std::count(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string text_label(std::size_t texte_dans_fichier) { return "texte " + std::to_string(texte_dans_fichier); }

void cut_sections(std::string_view bytes, std::string_view path, std::size_t nb_textes, StringSplit& cut,
                  std::vector<std::string_view>& sections) {
    DECOUPER_CHAINE(bytes, section_separator, cut);
    sections.assign(cut.begin() + (cut.empty() ? 0 : 1), cut.end());
    if (sections.size() != nb_textes)
        throw Failure(std::to_string(sections.size()) + " textes au lieu des " + std::to_string(nb_textes) +
                          " de NB_PARTITIONS",
                      std::string(path));
}

Failure metadata_name_failure(const std::string& refusal, std::size_t j, std::string_view dossier_liste,
                              std::string_view name) {
    return Failure(refusal + std::string(" ; renommez-le dans l'en-tête du "_w) + text_label(j + 1),
                   per_text_path(dossier_liste, per_text::tagged, name));
}

std::vector<FileSurvey> survey_corpus(const FileSystem& files, const CorpusList& list, unsigned threads) {
    const std::vector<std::string>& tab_liste = list.tab_liste;
    std::vector<FileSurvey> surveys(tab_liste.size());
    std::vector<SurveyScratch> scratch(std::max(threads, 1u));
    run_jobs(tab_liste.size(), threads, [&](unsigned worker, std::size_t i) {
        surveys[i] = survey_file(files, list.dossier_liste, tab_liste[i], scratch[worker]);
    });
    MetadataTable names;
    std::int32_t texte = 0;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        if (surveys[i].failure) break;
        for (std::size_t j = 0; j < surveys[i].headers.size(); ++j) {
            ++texte;
            if (surveys[i].headers[j].empty()) continue;
            // A name whose file would overwrite another file of the metadata folder, or that no file can
            // have, would leave the index with the wrong names or values, or fail once it is written.
            const std::string refusal = names.add_header(texte, surveys[i].headers[j]);
            if (!refusal.empty()) throw metadata_name_failure(refusal, j, list.dossier_liste, tab_liste[i]);
        }
        surveys[i].headers = {};
    }
    return surveys;
}

}  // namespace vd::indexing
