#include "exploration/index/corpus_pass.h"

#include "exploration/index/index_dictionaries.h"
#include "exploration/index/page_sums.h"
#include "exploration/index/unit_record.h"
#include "platform/numbers.h"
#include "platform/parallel_jobs.h"

// The index files written from the filled tables: the running sizes and the metadata, the per-position
// record renumbered in the index's order, the bucket files, the category file and the dictionaries,
// then the record's manifest and the index's mark.

namespace vd::indexing {

namespace {

void append_index_line(std::string& out, std::string_view key, std::int64_t frequence, std::string_view third) {
    out += key;
    out += '\t';
    append_whole(out, frequence);
    out += '\t';
    out += third;
    out += "\r\n";
}

}  // namespace

// The tags fields go straight into the file's text, and the entry's list of tags is dropped once
// written: the index is written, not kept.
void CorpusPass::append_tags_line(std::string& out, std::string_view key, KeyEntry& entry) const {
    out += key;
    out += '\t';
    append_whole(out, entry.frequence);
    out += '\t';
    for (const std::uint32_t rang : entry.rangs_balises) out += tag_key(rang);
    out += "\r\n";
    entry.rangs_balises = {};
}

// The record's tags in the order they are numbered in the files: first those the index has, in its own
// order (that of their first appearance in the lexicons, in which every form, lemma and category entry
// lists its tags), then the others (numbers, tags no lexicon line holds) in the order the texts first
// show them. A query then finds an entry's tags in the order of their numbers, not by a look-up each.
std::vector<std::uint32_t> CorpusPass::record_order() const {
    const std::size_t count = record_tags_.size();
    std::vector<std::uint64_t> indexed;  // the rang, then the record number
    std::vector<std::uint32_t> others;
    for (std::size_t n = 0; n < count; ++n) {
        const std::string_view tag = record_tags_.tag(n);
        const std::size_t rang = tag_index_.find_by(tag, FirstEntryIndex::hash(tag), [this](std::size_t r) { return tag_key(r); });
        if (rang == FirstEntryIndex::npos) others.push_back(static_cast<std::uint32_t>(n));
        else indexed.push_back((std::uint64_t{rang} << 32) | n);
    }
    std::sort(indexed.begin(), indexed.end());
    std::vector<std::uint32_t> order;
    order.reserve(count);
    for (const std::uint64_t key : indexed) order.push_back(static_cast<std::uint32_t>(key & 0xFFFFFFFF));
    order.insert(order.end(), others.begin(), others.end());
    return order;
}

void CorpusPass::write_metadata() {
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
        for (std::int32_t d = 1; d <= nb_textes; ++d) {
            column += names_.value(i, d);
            column += "\r\n";
        }
        metadata_.write(metadata_file_name(names[i]), column);
    }
}

std::string CorpusPass::renumber_record() {
    const std::vector<std::uint32_t> order = record_order();
    std::string record_tags;
    std::vector<std::uint32_t> renumbered(order.size());
    for (std::size_t n = 0; n < order.size(); ++n) {
        renumbered[order[n]] = static_cast<std::uint32_t>(n);
        record_tags += record_tags_.tag(order[n]);
        record_tags += '\t';
        append_whole(record_tags, record_counts_[order[n]]);
        record_tags += "\r\n";
    }
    constexpr std::size_t stretches = 16;
    const std::size_t stretch = record_numbers_.size() / stretches + 1;
    run_jobs(stretches, threads_, [&](unsigned, std::size_t k) {
        const auto from = std::min(record_numbers_.size(), k * stretch), to = std::min(record_numbers_.size(), from + stretch);
        for (std::size_t p = from; p < to; ++p) record_numbers_[p] = renumbered[record_numbers_[p]];
    });
    return record_tags;
}

void CorpusPass::write_length_class(std::int32_t length) {
    std::string text;
    for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
        const BucketKey bucket{length, letter};
        const std::string file = FICHIER_SEAU(bucket);
        text.clear();
        const auto tag_keys = tables_.lexindex.keys(bucket);
        const auto tag_entries = tables_.lexindex.values(bucket);
        for (std::size_t i = 0; i < tag_keys.size(); ++i) {
            append_index_line(text, tag_keys[i], tag_entries[i].frequence, tag_entries[i].positions);
            tag_entries[i].positions = {};
        }
        full_tags_.write(file, text);
        for (auto [table, folder] : {std::pair{&tables_.formes, &forms_}, std::pair{&tables_.lemmes, &lemmas_}}) {
            text.clear();
            const auto keys = table->keys(bucket);
            const auto entries = table->values(bucket);
            for (std::size_t i = 0; i < keys.size(); ++i) append_tags_line(text, keys[i], entries[i]);
            folder->write(file, text);
        }
    }
}

void CorpusPass::write_categories() {
    std::string text;
    for (std::size_t i = 0; i < tables_.categories.size(); ++i)
        append_tags_line(text, tables_.categories.key(i), tables_.categories.entry(i));
    categories_.write(index_files::categories_file, text);
}

// The dictionaries read only the keys and frequencies, which the other jobs leave as they are.
void CorpusPass::write_dictionary(bool forms) {
    const DictionaryFiles dictionary = build_dictionary(forms ? tables_.formes : tables_.lemmes);
    const std::string_view kind = forms ? "_FORMES.txt" : "_LEMMES.txt";
    for (std::size_t i = 0; i < dictionary.lettres.size(); ++i)
        dictionaries_.write(std::string(1, dictionary_letter(i)) + std::string(kind), dictionary.lettres[i]);
    dictionaries_.write("FREQUENTIEL" + std::string(kind), dictionary.frequentiel);
}

// The index files, each written whole from the filled tables; the files of different buckets, the
// category file and the two dictionaries are independent of one another, and made on every thread.
void CorpusPass::write_out() {
    index_.write(index_files::running_sizes, part_lengths_);
    // Before the identity, which covers it.
    index_.write(index_files::page_sums, page_sums_text(page_sums_, text_sums_, path_in(dossier_index_, index_files::page_sums)));
    write_metadata();
    // The per-position record renumbered in the index's order first, so that its two longest jobs, its
    // places and its numbers, can start before the others, each on its own.
    const std::string record_tags = renumber_record();

    // Jobs: the record's places, then its tags and numbers, then the three bucket files of each length
    // class, then the category file, then the two dictionaries.
    constexpr std::size_t record_jobs = 2, bucket_jobs = nb_length_classes - 1;
    std::vector<RecordFileSums> record_sums;
    RecordFileSums places_sums;
    run_jobs(record_jobs + bucket_jobs + 3, threads_, [&](unsigned, std::size_t job) {
        if (job == 0) places_sums = write_unit_record_places(index_, record_tags, record_numbers_);
        else if (job == 1) record_sums = write_unit_record_numbers(index_, record_tags, record_numbers_);
        else if (job < record_jobs + bucket_jobs) write_length_class(static_cast<std::int32_t>(job - record_jobs + 1));
        else if (job == record_jobs + bucket_jobs) write_categories();
        else write_dictionary(job == record_jobs + bucket_jobs + 1);
    });
    // Whether the forms are filed lower-cased, which every query asks and the opening reads in the mark: so
    // when they were lower-cased here, and otherwise when no form of the corpus holds a capital (a scan that
    // stops at the first capital).
    const bool folds_case = case_blind_ || tables_.folds_case();
    // The identity from the files as written, read back as the opening reads them (from the system's cache:
    // a few milliseconds), and from the case line. The record's manifest, once its files are written: in the
    // same folder, put in place with them. Then the index's mark, last: a folder that holds it holds every
    // other file.
    const std::uint64_t identity = marked_identity(index_identity_of(files_, dossier_index_), folds_case);
    record_sums.push_back(std::move(places_sums));
    write_unit_record_manifest(index_, std::move(record_sums), identity);
    index_.write(index_mark_file, index_mark_text(identity, folds_case, corpus_));
}

}  // namespace vd::indexing
