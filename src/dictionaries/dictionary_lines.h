#pragma once
// The walks over the lines of a simple-form dictionary as the upkeep commands hold it (the texts of its
// 300 bucket files), and the one check of the line format that every reader of "form,analyses" lines
// makes: a non-empty line holds a ",".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/dictionary_backup.h"
#include "dictionaries/simple_form_dictionary.h"
#include "platform/files.h"
#include "toolkit/dictionary_line.h"

namespace vd {

// The form and analyses of a non-empty `line`, line `number` (from 1) of the file `file`. A line
// without "," throws vd::Failure("ligne sans virgule") naming the file and the line.
DictionaryLine checked_dictionary_line(std::string_view line, std::string_view file, long number);
[[noreturn]] void throw_line_without_comma(std::string_view file, long number);

// Appends `line` and CR LF to a log or bucket text being built.
inline void append_line(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

// One non-empty line of a bucket text, with its bucket, its number from 1 in its file, and its form
// and analyses (views into the text).
struct DictionaryBucketLine {
    BucketKey key;
    long number = 0;
    std::string_view text;
    std::string_view forme;
    std::string_view analyses;
};

// Calls f(key, number, line) for each non-empty line of the 300 bucket texts, in file order (length
// class 1 to 15, inside it letter class 1 to 20), whatever the lines hold.
template <class F>
void for_each_bucket_line(const DictionaryTexts& texts, F&& f) {
    std::vector<std::string_view> lines;
    for_each_dictionary_bucket([&](const BucketKey& key) {
        split_lines(texts.at(bucket_index(key)), lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty()) f(key, static_cast<long>(i + 1), lines[i]);
    });
}

// Calls f(const DictionaryBucketLine&) for each non-empty line of the 300 bucket texts of the dictionary
// folder `folder`, in file order. A line without "," throws vd::Failure naming its bucket file and line.
template <class F>
void for_each_dictionary_line(const DictionaryTexts& texts, std::string_view folder, F&& f) {
    for_each_bucket_line(texts, [&](const BucketKey& key, long number, std::string_view line) {
        const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
        if (!parsed) throw_line_without_comma(bucket_path(folder, key), number);
        f(DictionaryBucketLine{key, number, line, parsed->forme, parsed->analyses});
    });
}

}  // namespace vd
