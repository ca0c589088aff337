// The frequency files of the dictionary filtering: a bucket of dico/FILTRAGE (read as the correction
// tools read it, and as the n-gram command reads it), and a reference lexicon DEFI_<n>.txt with the word
// lists it sorts. The first byte chooses the file, the second the bucket; the rest is the file's text.

#include "dictionaries/filtering.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/filtering_buckets.h"

#include <limits>
#include <vector>

using namespace vd;

namespace {

void filtering_bucket(const BucketKey& key, std::string_view input) {
    BucketTexts texts(nb_bucket_files);
    texts[bucket_file_index(key)] = input;
    FrequencyTable all, frequent;
    try {
        add_filtering_lines(texts, "c:/F", std::numeric_limits<std::int64_t>::min(), all);
        add_filtering_lines(texts, "c:/F", 1, frequent);
    } catch (const Failure&) {
        return;
    }
    fuzz::check(all.count(key) == fuzz::non_empty_lines(input), "one form a non-empty line, in the bucket of its file");
    fuzz::check(frequent.count(key) <= all.count(key), "a threshold only leaves forms out");
    for (const std::int32_t f : frequent.values(key)) fuzz::check(f > 1, "the forms kept are above the threshold");
}

void ngram_bucket(BucketKey key, std::string_view input) {
    key.classe_longueur = 5 + key.classe_longueur % 11;  // the n-grams read the classes 5 to 15
    BucketTexts texts(nb_bucket_files);
    texts[bucket_file_index(key)] = input;
    NgramFiles files;
    try {
        files = build_ngrams(texts, "c:/F");
    } catch (const Failure&) {
        return;
    }
    std::size_t lines = 0;
    for (const std::string& text : files.ngrams) lines += fuzz::non_empty_lines(text);
    fuzz::check(static_cast<long long>(lines) == files.total, "the count is the lines of the n-gram files");
}

void reference_lexicon(std::string_view input) {
    ReferenceLexicon lexicon;
    try {
        lexicon = load_defi_lexicon(input, "DEFI_2.txt");
    } catch (const Failure&) {
        return;
    }
    fuzz::check(fuzz::entries(lexicon) == fuzz::non_empty_lines(input), "one entry a non-empty line");
    // The lexicon's own forms, sorted by it, are all found.
    std::string words;
    std::vector<std::string_view> lines;
    split_lines(input, lines);
    for (std::string_view line : lines)
        if (!line.empty()) words.append(line.substr(0, line.find('\t'))).append("\r\n");
    const ListSort sorted = sort_by_lexicon(lexicon, words, "");
    fuzz::check(sorted.non.empty(), "every form of the lexicon is found in it");
}

}  // namespace

VD_FUZZ_ENTRY(filtering_files) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned file = fuzz::take_byte(input) % 3;
    const unsigned b = fuzz::take_byte(input);
    const BucketKey key{static_cast<std::int32_t>(b % 15) + 1, static_cast<std::int32_t>(b / 15 % 20) + 1};
    switch (file) {
        case 0: filtering_bucket(key, input); break;
        case 1: ngram_bucket(key, input); break;
        default: reference_lexicon(input); break;
    }
    return 0;
}
