/*
 * Keeps dictionary lines in buckets of parallel vectors, with a hash index that leads to the first
 * line of a form and a chain of entry numbers that leads from there to the later ones. append()
 * maintains both, and replace() needs no index work because it insists on an unchanged form. File
 * texts come in through append_file_text() and go out through bucket_text(), in the order of
 * appending.
 */
#include "dictionaries/simple_form_dictionary.h"

#include <optional>
#include <stdexcept>

#include "platform/files.h"
#include "toolkit/formats/dictionary_line.h"

namespace vd {

SimpleFormDictionary::SimpleFormDictionary() : buckets_(nb_length_classes * nb_letter_classes) {}

std::size_t SimpleFormDictionary::size() const {
    std::size_t n = 0;
    for (const Bucket& b : buckets_) n += b.lines.size();
    return n;
}

std::size_t SimpleFormDictionary::find_form(const BucketKey& key, std::string_view forme) const {
    const Bucket& b = bucket(key);
    return b.index.find(forme, FirstEntryIndex::hash(forme), b.forms);
}

bool SimpleFormDictionary::holds(const BucketKey& key, std::string_view forme, std::string_view line) const {
    const Bucket& b = bucket(key);
    // The chain ends with a 32-bit `none`, turned into `npos` here so that one loop condition also
    // covers a form that is not found.
    for (std::size_t at = b.index.find(forme, FirstEntryIndex::hash(forme), b.forms); at != npos;
         at = b.next_same_form[at] == none ? npos : b.next_same_form[at])
        if (b.lines[at] == line) return true;
    return false;
}

void SimpleFormDictionary::append(const BucketKey& key, std::string_view line) {
    Bucket& b = bucket(key);
    // A line without "," has no form that a look-up may find.
    const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
    const bool has_form = parsed.has_value();
    const std::string_view forme = has_form ? parsed->forme : std::string_view{};
    const std::uint32_t h = has_form ? FirstEntryIndex::hash(forme) : 0;
    const std::size_t first = has_form ? b.index.find(forme, h, b.forms) : npos;
    b.lines.emplace_back(line);
    // A line without a form still gets an empty entry, so that the vectors stay parallel and one
    // entry number fits them all.
    b.forms.emplace_back(forme);
    b.next_same_form.push_back(none);
    const auto entry = static_cast<std::uint32_t>(b.lines.size() - 1);
    if (!has_form) return;
    if (first == npos) {
        // Runs after the form is stored, and only for the first line of a form.
        b.index.add_last(h, b.forms);
        return;
    }
    std::size_t last = first;
    while (b.next_same_form[last] != none) last = b.next_same_form[last];
    b.next_same_form[last] = entry;
}

void SimpleFormDictionary::replace(const BucketKey& key, std::size_t entry, std::string_view line) {
    Bucket& b = bucket(key);
    const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
    // A different form would leave the index and the chain pointing at the wrong line. at() also
    // throws on an entry out of range.
    if (!parsed || parsed->forme != b.forms.at(entry))
        throw std::logic_error("a dictionary line is replaced by a line of another form");
    b.lines[entry].assign(line);
}

void SimpleFormDictionary::append_file_text(const BucketKey& key, std::string_view bytes) {
    std::vector<std::string_view> lines;
    split_lines(bytes, lines);
    for (std::string_view line : lines)
        if (!line.empty()) append(key, line);
}

std::string SimpleFormDictionary::bucket_text(const BucketKey& key) const {
    const Bucket& b = bucket(key);
    std::size_t total = 0;
    for (const std::string& line : b.lines) total += line.size() + 2;
    std::string text;
    text.reserve(total);
    for (const std::string& line : b.lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void SimpleFormDictionary::clear() {
    // The buckets are emptied but not removed, since look-ups index `buckets_` directly by slot.
    for (Bucket& b : buckets_) {
        b.lines.clear();
        b.forms.clear();
        b.next_same_form.clear();
        b.index.clear();
    }
}

}  // namespace vd
