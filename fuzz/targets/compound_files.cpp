// The files of the compound dictionary that come from outside: a file of new sequences (its lines read by
// the corpus compound dictionary and the integration alike, joined lemma included), the list AMBIGUS.txt
// and a list of lines to delete, both over a half of a few buckets. The first byte chooses the file; the
// rest is its text.

#include "dictionaries/compound_dictionary.h"
#include "dictionaries/compound_upkeep.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/tag_round_trip.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/formats/compound_files.h"

#include <vector>

using namespace vd;

namespace {

// A half of the dictionary with a few lines, the same bucket texts for the list readers.
CompoundHalfTexts start_half() {
    CompoundHalfTexts half(nb_compound_bucket_files);
    half[compound_bucket_index(2, 1)] = "a priori,.R\r\n\r\nau cas,.R\r\na priori,.R\r\n";
    half[compound_bucket_index(3, 16)] = "pomme de terre,pomme_de_terre.SF:s\r\n";
    half[compound_bucket_index(2, 2)] = "bien que,.C";
    return half;
}

std::size_t non_empty_lines(const CompoundHalfTexts& texts) {
    std::size_t n = 0;
    std::vector<std::string_view> lines;
    for (const std::string& text : texts) {
        split_lines(text, lines);
        for (std::string_view line : lines) n += line.empty() ? 0 : 1;
    }
    return n;
}

std::size_t entries(const CompoundTables& tables, CompoundHalf half) { return tables.size(half); }

void new_sequences(std::string_view input) {
    CompoundTables composes;
    composes.append(CompoundHalf::namb, 2, 16, "pomme de,pomme_de.SF");
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    // Each line read alone as the integration reads it: the lemma joined when it can be.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        try {
            const NewSequenceLine read = read_new_sequence_line(lines[i], "fuzz.txt", static_cast<long>(i + 1));
            fuzz::check(read.n >= 1 && read.n <= max_compound_words, "a sequence read has one to eight words");
            fuzz::check(read.ligne.find('\t') == std::string_view::npos, "the compound line stops at the TAB");
            std::string joined;
            if (JOINDRE_LEMME_COMPOSE(read.ligne, joined))
                fuzz::check(compound_word_count(joined) == read.n, "joining the lemma keeps the word count");
        } catch (const Failure&) {
        }
    }
    CompoundTables tables;
    std::string refused;
    try {
        tables = corpus_compound_tables(composes, input, "fuzz.txt", refused);
    } catch (const Failure&) {
        return;
    }
    fuzz::check(entries(tables, CompoundHalf::namb) + entries(tables, CompoundHalf::amb) >= 1,
                "the tables keep what they held");
    for (const CompoundHalf half : {CompoundHalf::amb, CompoundHalf::namb})
        for (const auto [n, c] : compound_buckets())
            for (const std::string& line : tables.entries(half, n, c)) {
                fuzz::check(compound_word_count(line) == n, "a line lies in the bucket of its word count");
                fuzz::check(CLE_ALPHA_LONGUEUR(line).classe_lettre == c, "a line lies in the bucket of its initial");
                fuzz::check_compound_line_in_tag(line);
            }
}

void ambiguous_list(std::string_view input) {
    const CompoundHalfTexts amb = start_half();
    const AmbiguousRemovalResult result = remove_ambiguous_lines(amb, input);
    std::vector<std::string_view> removed;
    split_lines(result.controle, removed);
    fuzz::check(non_empty_lines(result.buckets) + removed.size() == non_empty_lines(amb),
                "every line of amb is kept or written to the control file");
}

void deletion_list(std::string_view input) {
    const CompoundHalfTexts amb = start_half();
    CompoundTables composes;
    const CompoundDeletionResult result = delete_compound_lines(amb, CompoundHalf::amb, input, composes);
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    fuzz::check(result.demandees == static_cast<std::int64_t>(lines.size()), "every line of the list is a request");
    fuzz::check(result.suppressions <= result.demandees, "no more deletions than requests");
    fuzz::check(non_empty_lines(result.buckets) + static_cast<std::size_t>(result.suppressions) == non_empty_lines(amb),
                "each deletion removes one line");
    fuzz::check(entries(composes, CompoundHalf::amb) == non_empty_lines(result.buckets), "the tables hold the half as written");
}

}  // namespace

VD_FUZZ_ENTRY(compound_files) {
    std::string_view input = fuzz::bytes_of(data, size);
    switch (fuzz::take_byte(input) % 3) {
        case 0: new_sequences(input); break;
        case 1: ambiguous_list(input); break;
        default: deletion_list(input); break;
    }
    return 0;
}
