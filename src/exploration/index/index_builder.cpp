#include "exploration/index/index_builder.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "exploration/index/category_keys.h"
#include "exploration/index/index_dictionaries.h"
#include "exploration/index/metadata_header.h"
#include "exploration/index/position_code.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/string_split.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

// Every per-text index file puts this line before each text's section.
constexpr std::string_view section_separator = "<---------->\r\n";
constexpr std::string_view header_start = "<VRDN_ATTR ";

std::string path_in(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    path += '/';
    path += relative;
    return path;
}

// Line number (from 1) of the line that `at`, a view into `file`, begins.
long line_of(std::string_view file, std::string_view at) {
    const auto offset = static_cast<std::size_t>(at.data() - file.data());
    return 1 + static_cast<long>(std::count(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The sections of a per-text file: the pieces after each separator line, empty ones kept (an empty
// text stays a text); what stands before the first separator belongs to no text.
void cut_sections(std::string_view file, StringSplit& cut, std::vector<std::string_view>& sections) {
    DECOUPER_CHAINE(file, section_separator, cut);
    sections.assign(cut.begin() + (cut.empty() ? 0 : 1), cut.end());
}

std::string text_label(std::int32_t texte_dans_fichier) {
    return "texte " + std::to_string(texte_dans_fichier);
}

// What a tag first met links to: its form entry, its lemma entry when it has one, and a run of
// (category, repetitions) pairs.
struct TagLinks {
    BucketKey form_bucket;
    std::uint32_t form_entry = 0;
    bool has_lemma = false;
    BucketKey lemma_bucket;
    std::uint32_t lemma_entry = 0;
    std::uint32_t categories_begin = 0;
    std::uint32_t categories_end = 0;
};

struct CategoryLink {
    std::uint32_t category;
    std::int64_t repetitions;
};

class CorpusPass {
public:
    // The index folder and its sub-folders must exist: their files are written straight into them.
    CorpusPass(const FileSystem& files, std::string_view dossier_index, bool sans_casse, ExplorationTables& tables)
        : files_(files),
          sans_casse_(sans_casse),
          tables_(tables),
          index_(files.folder_writer(dossier_index)),
          pages_(files.folder_writer(path_in(dossier_index, "TEXTE_ETIQUETE"))),
          display_(files.folder_writer(path_in(dossier_index, "TEXTE_AFFICHE"))),
          metadata_(files.folder_writer(path_in(dossier_index, "METADONNEES_VRDN"))),
          full_tags_(files.folder_writer(path_in(dossier_index, "LEXINDEX"))),
          forms_(files.folder_writer(path_in(dossier_index, "LEXINDEX_F"))),
          lemmas_(files.folder_writer(path_in(dossier_index, "LEXINDEX_L"))),
          categories_(files.folder_writer(path_in(dossier_index, "LEXINDEX_C"))),
          dictionaries_(files.folder_writer(path_in(dossier_index, "DICTIONNAIRES"))) {}

    void corpus_file(std::string_view dossier_liste, std::string_view name);
    void write_out();

private:
    struct TextFile {
        std::string path;
        std::string bytes;
        std::vector<std::string_view> sections;
    };
    void read_sections(std::string_view dossier_liste, std::string_view folder, std::string_view name,
                       std::size_t nb_textes, TextFile& file);
    void token_pass(const TextFile& etiq, const std::vector<std::int64_t>& counts);
    void lexicon_line(std::string_view line, const TextFile& lexindex, std::int64_t count);
    TagLinks link_new_tag(const ParsedTag& parsed, const BucketKey& form_bucket, std::string_view mot,
                          std::uint32_t rang);
    void flush_page();

    const FileSystem& files_;
    bool sans_casse_;
    ExplorationTables& tables_;
    FolderWriter index_, pages_, display_, metadata_, full_tags_, forms_, lemmas_, categories_, dictionaries_;

    std::vector<BucketKey> tag_buckets_;   // by rang: the bucket of the tag's full-tag entry
    std::vector<std::uint32_t> tag_entries_;  // by rang: its entry there
    std::vector<TagLinks> links_;             // by rang
    std::vector<CategoryLink> category_links_;
    MetadataTable names_;

    std::string page_;
    std::int32_t page_number_ = 1;
    std::int32_t slot_ = 0;
    bool page_open_ = false;
    std::int32_t nb_textes_ = 0;
    std::int64_t offset_ = 0;
    std::string lonparts_;

    // Scratch kept warm from line to line.
    TextFile etiq_, lexindex_, texte_nu_;
    StringSplit cut_;
    std::vector<std::string_view> lines_;
    LineSplit split_;
    std::string mot_;
    std::vector<std::string> keys_;
    std::string file_name_;
};

void CorpusPass::read_sections(std::string_view dossier_liste, std::string_view folder, std::string_view name,
                               std::size_t nb_textes, TextFile& file) {
    file.path = path_in(dossier_liste, "SORVEN_TT/");
    file.path += folder;
    file.path += '/';
    file.path += name;
    file.path += ".txt";
    files_.read_file_into(file.path, file.bytes);
    cut_sections(file.bytes, cut_, file.sections);
    if (file.sections.size() != nb_textes)
        throw Failure(std::to_string(file.sections.size()) + " textes au lieu des " + std::to_string(nb_textes) +
                          " de NB_PARTITIONS",
                      file.path);
}

void CorpusPass::corpus_file(std::string_view dossier_liste, std::string_view name) {
    std::string counts_path = path_in(dossier_liste, "SORVEN_TT/NB_PARTITIONS/");
    counts_path += name;
    counts_path += ".txt";
    const std::string counts_file = files_.read_file(counts_path);
    split_lines(counts_file, lines_);
    std::vector<std::int64_t> counts;
    counts.reserve(lines_.size());
    for (const std::string_view line : lines_) {
        const auto count = parse_whole(line);
        if (!count || *count < 0) throw Failure("nombre de jetons illisible", counts_path, line_of(counts_file, line));
        counts.push_back(*count);
    }

    read_sections(dossier_liste, "TEXTE_ETIQ", name, counts.size(), etiq_);
    read_sections(dossier_liste, "LEXINDEX", name, counts.size(), lexindex_);
    read_sections(dossier_liste, "TEXTE_NU", name, counts.size(), texte_nu_);

    page_open_ = true;
    const std::int32_t first_text = nb_textes_;
    token_pass(etiq_, counts);
    nb_textes_ = first_text;

    for (std::size_t j = 0; j < counts.size(); ++j) {
        ++nb_textes_;
        split_lines(lexindex_.sections[j], lines_);
        for (const std::string_view line : lines_)
            if (!line.empty()) lexicon_line(line, lexindex_, counts[j]);
        file_name_.clear();
        append_whole(file_name_, nb_textes_);
        file_name_ += ".txt";
        display_.write(file_name_, texte_nu_.sections[j]);
        offset_ += counts[j];
        append_whole(lonparts_, offset_);
        lonparts_ += "\r\n";
    }
}

void CorpusPass::token_pass(const TextFile& etiq, const std::vector<std::int64_t>& counts) {
    std::int64_t offset = offset_;
    for (std::size_t j = 0; j < counts.size(); ++j) {
        ++nb_textes_;
        offset += counts[j];
        if (offset > max_corpus_position)
            throw Failure("le corpus passe " + std::to_string(max_corpus_position) + " jetons au " +
                              text_label(static_cast<std::int32_t>(j + 1)),
                          etiq.path);
        // The text runs from its header line; what a tagged file holds before its first header
        // belongs to no text.
        std::string_view header;
        std::int64_t nb_balises = 0;
        split_lines(etiq.sections[j], lines_);
        for (const std::string_view line : lines_) {
            if (header.empty()) {
                if (!line.starts_with(header_start)) continue;
                header = line;
            }
            split_tagged_line(line, line_split_home, split_);
            for (const std::string_view tag : split_.tags) {
                if (++slot_ > positions_per_page) {
                    flush_page();
                    ++page_number_;
                    slot_ = 1;
                }
                page_ += tag;
                ++nb_balises;
            }
        }
        if (nb_balises != counts[j])
            throw Failure(std::to_string(nb_balises) + " balises au lieu des " + std::to_string(counts[j]) +
                              " de NB_PARTITIONS au " + text_label(static_cast<std::int32_t>(j + 1)),
                          etiq.path);
        if (!header.empty()) names_.add_header(nb_textes_, header);
    }
}

void CorpusPass::flush_page() {
    file_name_.clear();
    append_whole(file_name_, page_number_);
    file_name_ += ".txt";
    pages_.write(file_name_, page_);
    page_.clear();
}

void CorpusPass::lexicon_line(std::string_view line, const TextFile& lexindex, std::int64_t count_text) {
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    const auto count = tab2 == std::string_view::npos ? std::nullopt : parse_whole(line.substr(tab1 + 1, tab2 - tab1 - 1));
    if (!count) throw Failure(std::string("ligne de lexique mal formée"_w), lexindex.path, line_of(lexindex.bytes, line));
    const std::string_view tag = line.substr(0, tab1);
    const std::string_view codes = line.substr(tab2 + 1);

    const ParsedTag parsed = ANALYSER_BALISE(tag);
    std::string_view mot = parsed.forme_balise;
    if (sans_casse_) {
        mot_.assign(mot);
        MINUSCULISER(mot_);
        mot = mot_;
    }
    const BucketKey bucket = CASIER_MOT(mot);
    const auto [entry, found] = tables_.lexindex.find_or_append(bucket, tag);
    TagEntry& tag_entry = tables_.lexindex.value(bucket, entry);
    if (!found) {
        tag_entry.rang = static_cast<std::uint32_t>(links_.size());
        tag_buckets_.push_back(bucket);
        tag_entries_.push_back(static_cast<std::uint32_t>(entry));
        links_.push_back(link_new_tag(parsed, bucket, mot, tag_entry.rang));
    }
    tag_entry.frequence += *count;
    if (codes != "!") {
        for (std::size_t i = 0; i + 3 <= codes.size(); i += 3) {
            const std::int64_t ordinal = ordinal_in_text(codes.substr(i, 3));
            if (ordinal < 1 || ordinal > count_text)
                throw Failure("code de partition hors du texte", lexindex.path, line_of(lexindex.bytes, line));
            tag_entry.positions += CODE_POSITION(static_cast<std::int32_t>(offset_ + ordinal))->view();
        }
    }

    const TagLinks& links = links_[tag_entry.rang];
    tables_.formes.value(links.form_bucket, links.form_entry).frequence += *count;
    if (links.has_lemma) tables_.lemmes.value(links.lemma_bucket, links.lemma_entry).frequence += *count;
    for (std::uint32_t i = links.categories_begin; i < links.categories_end; ++i) {
        const CategoryLink& link = category_links_[i];
        tables_.categories.entry(link.category).frequence += *count * link.repetitions;
    }
}

TagLinks CorpusPass::link_new_tag(const ParsedTag& parsed, const BucketKey& form_bucket, std::string_view mot,
                                  std::uint32_t rang) {
    TagLinks links;
    links.form_bucket = form_bucket;
    const auto form = tables_.formes.find_or_append(form_bucket, mot);
    links.form_entry = static_cast<std::uint32_t>(form.entry);
    tables_.formes.value(form_bucket, form.entry).add_tag(rang);

    links.categories_begin = links.categories_end = static_cast<std::uint32_t>(category_links_.size());
    const std::string_view lemme = parsed.lemme_balise;
    const std::size_t underscore = lemme.rfind('_');
    if (underscore == std::string_view::npos) return links;

    links.has_lemma = true;
    links.lemma_bucket = CASIER_MOT(lemme.substr(0, underscore));
    const auto lemma = tables_.lemmes.find_or_append(links.lemma_bucket, lemme);
    links.lemma_entry = static_cast<std::uint32_t>(lemma.entry);
    tables_.lemmes.value(links.lemma_bucket, lemma.entry).add_tag(rang);

    category_keys(lemme.substr(underscore + 1), parsed.code_x, keys_);
    for (const std::string& key : keys_) {
        const auto category = static_cast<std::uint32_t>(tables_.categories.find_or_append(key));
        tables_.categories.entry(category).add_tag(rang);
        const auto first = category_links_.begin() + links.categories_begin;
        const auto same = std::find_if(first, category_links_.end(),
                                       [category](const CategoryLink& l) { return l.category == category; });
        if (same != category_links_.end()) ++same->repetitions;
        else category_links_.push_back({category, 1});
    }
    links.categories_end = static_cast<std::uint32_t>(category_links_.size());
    return links;
}

void append_index_line(std::string& out, std::string_view key, std::int64_t frequence, std::string_view third) {
    out += key;
    out += '\t';
    append_whole(out, frequence);
    out += '\t';
    out += third;
    out += "\r\n";
}

void CorpusPass::write_out() {
    if (page_open_) flush_page();
    index_.write("LONPARTS_M.txt", lonparts_);

    // Metadata.
    const std::vector<std::string>& names = names_.names();
    std::string controle, index;
    for (std::size_t i = 0; i < names.size(); ++i) {
        append_whole(controle, static_cast<long long>(i + 1));
        controle += '\t';
        controle += names[i];
        controle += "\r\n";
        index += names[i];
        index += "\r\n";
    }
    index_.write("controle.txt", controle);
    metadata_.write("index.txt", index);
    std::string column;
    for (std::size_t i = 0; i < names.size(); ++i) {
        column.clear();
        for (std::int32_t d = 1; d <= nb_textes_; ++d) {
            column += names_.value(i, d);
            column += "\r\n";
        }
        metadata_.write(metadata_file_name(names[i]), column);
    }

    // The tags fields, concatenated once.
    const auto tags_field = [this](KeyEntry& entry) {
        entry.balises.clear();
        for (const std::uint32_t rang : entry.rangs_balises)
            entry.balises += tables_.lexindex.key(tag_buckets_[rang], tag_entries_[rang]);
        entry.rangs_balises = {};
    };

    std::string text;
    for (std::int32_t length = 1; length < nb_length_classes; ++length) {
        for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
            const BucketKey bucket{length, letter};
            const std::string file = FICHIER_SEAU(bucket);

            text.clear();
            const auto tag_keys = tables_.lexindex.keys(bucket);
            const auto tag_entries = tables_.lexindex.values(bucket);
            for (std::size_t i = 0; i < tag_keys.size(); ++i)
                append_index_line(text, tag_keys[i], tag_entries[i].frequence, tag_entries[i].positions);
            full_tags_.write(file, text);

            for (auto [table, folder] : {std::pair{&tables_.formes, &forms_}, std::pair{&tables_.lemmes, &lemmas_}}) {
                text.clear();
                const auto keys = table->keys(bucket);
                const auto entries = table->values(bucket);
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    tags_field(entries[i]);
                    append_index_line(text, keys[i], entries[i].frequence, entries[i].balises);
                }
                folder->write(file, text);
            }
        }
    }

    text.clear();
    for (std::size_t i = 0; i < tables_.categories.size(); ++i) {
        KeyEntry& entry = tables_.categories.entry(i);
        tags_field(entry);
        append_index_line(text, tables_.categories.key(i), entry.frequence, entry.balises);
    }
    categories_.write("CATEG.txt", text);

    for (auto [table, kind] : {std::pair{&tables_.formes, "_FORMES.txt"}, std::pair{&tables_.lemmes, "_LEMMES.txt"}}) {
        const DictionaryFiles dictionary = build_dictionary(*table);
        for (std::size_t i = 0; i < dictionary.lettres.size(); ++i)
            dictionaries_.write(std::string(1, dictionary_letter(i)) + kind, dictionary.lettres[i]);
        dictionaries_.write(std::string("FREQUENTIEL") + kind, dictionary.frequentiel);
    }
}

}  // namespace

std::string index_folder_of(std::string_view chemin_fichier) {
    std::string folder(chemin_fichier.substr(0, chemin_fichier.size() - std::min<std::size_t>(4, chemin_fichier.size())));
    folder += "_VRDN_INDEX";
    return folder;
}

void build_index_folder(const FileSystem& files, const CorpusList& list, std::string_view dossier_index,
                        bool sans_casse, ExplorationTables& tables, const IndexProgress& progress) {
    files.create_folder(dossier_index);
    for (const std::string_view sub : index_sub_folders) files.create_folder(path_in(dossier_index, sub));
    CorpusPass pass(files, dossier_index, sans_casse, tables);
    for (std::size_t i = 0; i < list.tab_liste.size(); ++i) {
        if (progress) progress(i + 1, list.tab_liste.size());
        pass.corpus_file(list.dossier_liste, list.tab_liste[i]);
    }
    pass.write_out();
}

void build_exploration_index(const FileSystem& files, const CorpusList& list, std::string_view dossier_index,
                             bool sans_casse, const IndexProgress& progress) {
    std::string temporary(folder_of(dossier_index));
    temporary += "/.";
    temporary += name_of(dossier_index);
    temporary += ".partiel";
    files.remove_folder(temporary);
    try {
        ExplorationTables tables;
        build_index_folder(files, list, temporary, sans_casse, tables, progress);
    } catch (...) {
        try {
            files.remove_folder(temporary);
        } catch (const Failure&) {
            // The failure that stopped the build is the one to report.
        }
        throw;
    }
    files.remove_folder(dossier_index);
    files.rename_folder(temporary, dossier_index);
}

}  // namespace vd
