#include "exploration/index/corpus_pass.h"

#include "exploration/index/position_code.h"
#include "exploration/index/unit_record.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/formats/per_text_folders.h"

// The work on one corpus file, on a thread of the pass: its per-text files read and checked against its
// token counts, the pages that lie whole within its tokens and its displayed texts written, its lexicon
// lines read with the corpus positions of their occurrences.

namespace vd::indexing {

namespace {

// Reads `line` ("tag TAB count TAB codes", a view into work.lexindex) of a text whose tokens follow
// corpus position `text_offset` and number `text_size`: appends its entry to work.lines and the corpus
// positions of its occurrences to work.positions. Throws vd::Failure naming `lexindex_path` and the line
// for a line without its count, and for a partition code outside the text.
void read_lexicon_line(std::string_view line, std::int64_t text_offset, std::int64_t text_size,
                       std::string_view lexindex_path, FileWork& work) {
    // The line's number is counted only for a line that is refused: counting it for every line reads the
    // file from its start again at each line (minutes on a large corpus).
    const auto [tag, count, codes] = [&] {
        try {
            return lexindex_fields(line, lexindex_path, 0);
        } catch (const Failure&) {
            return lexindex_fields(line, lexindex_path, line_of(work.lexindex, line));
        }
    }();
    CodedLexiconLine entry;
    entry.tag_begin = static_cast<std::size_t>(line.data() - work.lexindex.data());
    entry.tag_size = tag.size();
    entry.tag_hash = FirstEntryIndex::hash(tag);
    entry.count = count;
    entry.positions_begin = work.positions.size();
    if (codes != "!") {
        for (std::size_t i = 0; i + 3 <= codes.size(); i += 3) {
            const std::int64_t ordinal = ordinal_in_text(codes.substr(i, 3));
            if (ordinal < 1 || ordinal > text_size)
                throw Failure("code de partition hors du texte", std::string(lexindex_path),
                              line_of(work.lexindex, line));
            work.positions += CODE_POSITION(static_cast<std::int32_t>(text_offset + ordinal))->view();
        }
    }
    entry.positions_end = work.positions.size();
    work.lines.push_back(entry);
}

}  // namespace

void numbered_name(std::int64_t n, std::string& out) {
    out.clear();
    append_whole(out, n);
    out += ".txt";
}

void CorpusPass::read_sections(WorkerScratch& scratch, std::string_view path, std::string& bytes,
                               std::vector<std::string_view>& sections, std::size_t texts_in_file) const {
    files_.read_file_into(path, bytes);
    cut_sections(bytes, path, texts_in_file, scratch.cut, sections);
}

// The buffers of a file done, emptied, or new ones when none is spare.
FileWork CorpusPass::spare_work() {
    FileWork work;
    {
        std::lock_guard lock(spare_mutex_);
        if (!spare_.empty()) {
            work = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    work.lines.clear();
    work.text_ends.clear();
    work.positions.clear();
    work.head.clear();
    work.tail.clear();
    return work;
}

// Reads the file's per-text files, checks them against its token counts, writes the pages that lie
// whole within its tokens and its displayed texts, and reads its lexicon lines, with their positions
// coded: everything but what goes in list order. Checks come in the order a run on one thread meets
// them, so that the failure said for a file is the same: every text's tokens before any lexicon line.
FileWork CorpusPass::work_on(WorkerScratch& s, std::string_view dossier_liste, std::string_view name,
                             const FileSurvey& counts, const FilePlace& place) {
    if (counts.failure) std::rethrow_exception(counts.failure);
    FileWork work = spare_work();
    const std::size_t texts_in_file = counts.counts.size();
    const std::string etiq_path = per_text_path(dossier_liste, per_text::tagged, name);
    const std::string lexindex_path = per_text_path(dossier_liste, per_text::lexicon, name);
    const std::string nu_path = per_text_path(dossier_liste, per_text::plain, name);
    read_sections(s, etiq_path, s.etiq, s.etiq_sections, texts_in_file);
    read_sections(s, lexindex_path, work.lexindex, s.lexindex_sections, texts_in_file);
    read_sections(s, nu_path, s.texte_nu, s.nu_sections, texts_in_file);
    pass_tokens(s, counts, place, etiq_path, work);
    pass_lexicons(s, counts, place, lexindex_path, work);
    return work;
}

// The token pass. The pages that lie whole within this file's positions are this thread's to write;
// its first and last pages, when other files share them, are put together in list order, from
// work.head and work.tail. Throws vd::Failure naming `etiq_path` for a text whose tags are not its
// count, or that takes the corpus past its largest position.
void CorpusPass::pass_tokens(WorkerScratch& s, const FileSurvey& counts, const FilePlace& place,
                             std::string_view etiq_path, FileWork& work) {
    const std::int64_t first = place.offset + 1;
    const std::int64_t last = place.offset + counts.total;
    const auto page_of = [](std::int64_t p) { return (p - 1) / positions_per_page + 1; };
    const auto whole_here = [&](std::int64_t page) {
        return (page - 1) * positions_per_page + 1 >= first && page * positions_per_page <= last;
    };
    work.head_page = page_of(first);
    work.tail_page = page_of(last);
    std::int64_t position = place.offset;
    std::int64_t text_end = place.offset;
    s.page.clear();
    // The file's own stretch of the record: each thread writes its files' stretches only.
    std::uint32_t* const numbers = record_numbers_.data();
    // The list of the file done before, which this work brings back, takes this file's tags (and what
    // a file that failed on this thread left behind is dropped).
    s.record_numbering.reuse(std::move(work.record_tags));
    work.headers.resize(counts.counts.size());
    for (std::size_t j = 0; j < counts.counts.size(); ++j) {
        text_end += counts.counts[j];
        work.headers[j].clear();
        if (text_end > max_corpus_position)
            throw Failure("le corpus passe " + std::to_string(max_corpus_position) + " jetons au " + text_label(j + 1),
                          std::string(etiq_path));
        bool in_text = false;
        const std::int64_t text_start = position;
        split_lines(s.etiq_sections[j], s.lines);
        for (const std::string_view line : s.lines) {
            if (!in_text) {
                if (!is_text_header(line)) continue;
                in_text = true;
                work.headers[j].assign(line);
            }
            split_tagged_line(line, line_split_home, s.split);
            for (const std::string_view tag : s.split.tags) {
                ++position;
                // Past the text's count the tags are only counted, for the failure to say how many.
                if (position > text_end) continue;
                const std::string_view key = tag_without_offset(tag, s.stripped);
                numbers[position - 1] = s.record_numbering.number(key, TagNumbering::hash_of(key));
                const std::int64_t page = page_of(position);
                if (whole_here(page)) {
                    s.page += tag;
                    if (position % positions_per_page == 0) {
                        numbered_name(page, s.name);
                        write_page(page, s.name, s.page);
                        s.page.clear();
                    }
                } else {
                    (page == work.head_page ? work.head : work.tail) += tag;
                }
            }
        }
        if (position - text_start != counts.counts[j])
            throw Failure(std::to_string(position - text_start) + " balises au lieu des " +
                              std::to_string(counts.counts[j]) + " de NB_PARTITIONS au " + text_label(j + 1),
                          std::string(etiq_path));
    }
    work.record_tags = s.record_numbering.take();
    // Counted apart from the look-ups, whose table would push the counts out of the cache.
    work.record_tag_counts.assign(work.record_tags.size(), 0);
    for (std::int64_t p = place.offset; p < position; ++p) ++work.record_tag_counts[numbers[p]];
}

// The lexicon pass: the lines of every text, with the positions of their occurrences, and the
// displayed texts.
void CorpusPass::pass_lexicons(WorkerScratch& s, const FileSurvey& counts, const FilePlace& place,
                               std::string_view lexindex_path, FileWork& work) {
    const std::size_t texts_in_file = counts.counts.size();
    std::int64_t offset = place.offset;
    work.text_ends.reserve(texts_in_file);
    for (std::size_t j = 0; j < texts_in_file; ++j) {
        split_lines(s.lexindex_sections[j], s.lines);
        for (const std::string_view line : s.lines)
            if (!line.empty()) read_lexicon_line(line, offset, counts.counts[j], lexindex_path, work);
        work.text_ends.push_back(work.lines.size());
        const std::int64_t text = place.first_text + static_cast<std::int64_t>(j) + 1;
        numbered_name(text, s.name);
        write_text(text, s.name, s.nu_sections[j]);
        offset += counts.counts[j];
    }
}

}  // namespace vd::indexing
