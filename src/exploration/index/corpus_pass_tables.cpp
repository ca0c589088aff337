#include "exploration/index/corpus_pass.h"

#include "exploration/index/category_keys.h"
#include "exploration/index/position_code.h"
#include "platform/large_memory.h"
#include "platform/numbers.h"
#include "toolkit/case_rules.h"
#include "toolkit/ordered_pool.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/token_tags.h"
#include "toolkit/formats/per_text_folders.h"

// The list-order side of the pass: the files' work handed over in list order, the pages they share put
// together, their record tags numbered for the corpus, their metadata kept and their lexicon lines put in
// the index tables.

namespace vd::indexing {

void CorpusPass::run(const CorpusList& list, const std::vector<FileSurvey>& counts, const IndexProgress& progress,
                     CorpusState corpus) {
    corpus_ = std::move(corpus);
    const std::vector<std::string>& tab_liste = list.tab_liste;
    std::vector<FilePlace> places(tab_liste.size());
    FilePlace place;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        places[i] = place;
        place.offset += counts[i].total;
        place.first_text += static_cast<std::int32_t>(counts[i].counts.size());
    }
    // A corpus past the limit fails at the text where it passes it, before a number is written there.
    const auto positions = static_cast<std::size_t>(std::min<std::int64_t>(place.offset, max_corpus_position));
    reserve_large(record_numbers_, positions);
    record_numbers_.resize(positions);
    // A corpus without tokens has one page all the same, empty.
    page_sums_.assign(std::max<std::size_t>(1, (positions + positions_per_page - 1) / positions_per_page), FileSum{});
    text_sums_.assign(static_cast<std::size_t>(place.first_text), FileSum{});

    const std::string etiq_folder = per_text::in_corpus(list.dossier_liste, per_text::tagged);
    const std::vector<std::uintmax_t> weights =
        threads_ > 1 && files_.folder_exists(etiq_folder) ? listed_text_sizes(files_, etiq_folder, tab_liste)
                                                          : std::vector<std::uintmax_t>{};
    // A file's work on a thread ahead of the list's turn may meet a full disk while an earlier file fails
    // for its own reason: the failure said is the earlier one's, and the write refused is said with it.
    const auto work = [&](unsigned worker, std::size_t i) {
        try {
            return work_on(scratch_[worker], list.dossier_liste, tab_liste[i], counts[i], places[i]);
        } catch (const Failure& f) {
            if (f.what_failed().starts_with("écriture impossible"_w)) {
                std::lock_guard lock(spare_mutex_);
                if (!write_refused_) write_refused_.emplace(f);
            }
            throw;
        }
    };
    try {
        for_each_listed_text_on_pool(
            tab_liste, threads_, weights, work,
            [&](std::size_t i) {
                if (progress) progress(i + 1, tab_liste.size());
            },
            [&](std::size_t i, FileWork&& done) {
                finish(done, counts[i], list.dossier_liste, tab_liste[i]);
                std::lock_guard lock(spare_mutex_);
                spare_.push_back(std::move(done));
            },
            // A file's work holds its lexicon, its lines and its tags: with many of them waiting, each
            // file's were fresh memory, whose page faults cost more than the record's look-ups.
            FailureReport::as_thrown, 4);
    } catch (const Failure& f) {
        // The pool has waited for the threads: every write refused ahead is noted by now.
        std::optional<Failure> refused;
        {
            std::lock_guard lock(spare_mutex_);
            refused = write_refused_;
        }
        if (!refused || f.what_failed().starts_with("écriture impossible"_w)) throw;
        throw Failure(f.what_failed() + " ; " + refused->what_failed(), f.file(), f.line());
    }
    if (!tab_liste.empty()) {
        // The last page of the corpus, and an empty first page when the corpus holds no token.
        if (page_number_ == 0) page_number_ = 1;
        numbered_name(page_number_, file_name_);
        if (!page_.empty() || offset_ == 0) write_page(page_number_, file_name_, page_);
    }
    write_out();
}

void CorpusPass::shared_page(std::int64_t page, std::string_view tags) {
    if (page != page_number_) {
        // A page is put together from the files that share it, one after another: one further on
        // means the one in hand is complete.
        if (page_number_ != 0) {
            numbered_name(page_number_, file_name_);
            write_page(page_number_, file_name_, page_);
        }
        page_.clear();
        page_number_ = page;
    }
    page_ += tags;
}

void CorpusPass::write_page(std::int64_t page, const std::string& name, std::string_view bytes) {
    pages_.write(name, bytes);
    page_sums_.at(static_cast<std::size_t>(page - 1)) = file_sum(bytes);
}

void CorpusPass::write_text(std::int64_t text, const std::string& name, std::string_view bytes) {
    display_.write(name, bytes);
    text_sums_.at(static_cast<std::size_t>(text - 1)) = file_sum(bytes);
}

void CorpusPass::finish(const FileWork& work, const FileSurvey& counts, std::string_view dossier_liste,
                        std::string_view name) {
    if (!work.head.empty()) shared_page(work.head_page, work.head);
    if (!work.tail.empty()) shared_page(work.tail_page, work.tail);

    // The file's tags take the corpus's numbers, new ones after those of the files before.
    record_translation_.clear();
    reserve_large_growing(record_translation_, work.record_tags.size());
    for (std::size_t local = 0; local < work.record_tags.size(); ++local) {
        const std::uint32_t number = record_tags_.number(work.record_tags.tag(local), work.record_tags.hash(local));
        if (number == record_counts_.size()) {
            reserve_large_growing(record_counts_, record_counts_.size() + 1);
            record_counts_.push_back(0);
        }
        record_counts_[number] += work.record_tag_counts[local];
        record_translation_.push_back(number);
    }
    const auto stretch = record_numbers_.begin() + offset_;
    for (auto at = stretch; at != stretch + counts.total; ++at) *at = record_translation_[*at];

    std::size_t line = 0;
    for (std::size_t j = 0; j < counts.counts.size(); ++j) {
        ++nb_textes;
        // The survey checked the headers it read; these are the tagged texts' own, which only a hand
        // can have made different.
        if (!work.headers[j].empty())
            if (const std::string refusal = names_.add_header(nb_textes, work.headers[j]); !refusal.empty())
                throw metadata_name_failure(refusal, j, dossier_liste, name);
        for (; line < work.text_ends[j]; ++line) absorb_line(work, work.lines[line]);
        offset_ += counts.counts[j];
        append_whole(part_lengths_, offset_);
        part_lengths_ += "\r\n";
    }
}

void CorpusPass::absorb_line(const FileWork& work, const CodedLexiconLine& line) {
    const std::string_view tag(work.lexindex.data() + line.tag_begin, line.tag_size);
    std::size_t rang = tag_index_.find_by(tag, line.tag_hash, [this](std::size_t r) { return tag_key(r); });
    if (rang == FirstEntryIndex::npos) {
        rang = link_new_tag(tag);
        tag_index_.add(line.tag_hash, rang);
    }
    const TagLinks& links = links_[rang];
    TagEntry& tag_entry = tables_.lexindex.value(links.tag_bucket, links.tag_entry);
    tag_entry.frequence += line.count;
    tag_entry.positions.append(work.positions, line.positions_begin, line.positions_end - line.positions_begin);
    tables_.formes.value(links.form_bucket, links.form_entry).frequence += line.count;
    if (links.has_lemma) tables_.lemmes.value(links.lemma_bucket, links.lemma_entry).frequence += line.count;
    for (std::uint32_t i = links.categories_begin; i < links.categories_end; ++i) {
        const CategoryLink& link = category_links_[i];
        tables_.categories.entry(link.category).frequence += line.count * link.repetitions;
    }
}

std::uint32_t CorpusPass::link_new_tag(std::string_view tag) {
    const auto rang = static_cast<std::uint32_t>(links_.size());
    const ParsedTag parsed = ANALYSER_BALISE(tag);
    std::string_view mot = parsed.forme_balise;
    if (case_blind_) {
        lowered_.assign(mot);
        MINUSCULISER(lowered_);
        mot = lowered_;
    }
    TagLinks links;
    links.form_bucket = links.tag_bucket = CASIER_MOT(mot);
    // A tag not met before has no entry yet: tags of one text are told apart by the whole tag.
    const auto entry = tables_.lexindex.find_or_append(links.tag_bucket, tag);
    links.tag_entry = static_cast<std::uint32_t>(entry.entry);
    tables_.lexindex.value(links.tag_bucket, entry.entry).rang = rang;

    const auto form = tables_.formes.find_or_append(links.form_bucket, mot);
    links.form_entry = static_cast<std::uint32_t>(form.entry);
    tables_.formes.value(links.form_bucket, form.entry).add_tag(rang);

    links.categories_begin = links.categories_end = static_cast<std::uint32_t>(category_links_.size());
    const std::string_view lemme = parsed.lemme_balise;
    const std::size_t underscore = lemme.rfind('_');
    if (underscore != std::string_view::npos) {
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
    }
    links_.push_back(links);
    return rang;
}

}  // namespace vd::indexing
