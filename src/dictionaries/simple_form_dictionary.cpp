#include "dictionaries/simple_form_dictionary.h"

#include <stdexcept>

#include "platform/files.h"

namespace vd {

namespace {

// The form of a dictionary line; nothing for a line without ",", which no form look-up may find.
bool form_of(std::string_view line, std::string_view& forme) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    forme = line.substr(0, comma);
    return true;
}

}  // namespace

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
    for (std::size_t at = b.index.find(forme, FirstEntryIndex::hash(forme), b.forms); at != npos;
         at = b.next_same_form[at] == none ? npos : b.next_same_form[at])
        if (b.lines[at] == line) return true;
    return false;
}

void SimpleFormDictionary::append(const BucketKey& key, std::string_view line) {
    Bucket& b = bucket(key);
    std::string_view forme;
    const bool has_form = form_of(line, forme);
    const std::uint32_t h = has_form ? FirstEntryIndex::hash(forme) : 0;
    const std::size_t first = has_form ? b.index.find(forme, h, b.forms) : npos;
    b.lines.emplace_back(line);
    b.forms.emplace_back(has_form ? forme : std::string_view{});
    b.next_same_form.push_back(none);
    const auto entry = static_cast<std::uint32_t>(b.lines.size() - 1);
    if (!has_form) return;
    if (first == npos) {
        b.index.add_last(h, b.forms);
        return;
    }
    std::size_t last = first;
    while (b.next_same_form[last] != none) last = b.next_same_form[last];
    b.next_same_form[last] = entry;
}

void SimpleFormDictionary::replace(const BucketKey& key, std::size_t entry, std::string_view line) {
    Bucket& b = bucket(key);
    std::string_view forme;
    if (!form_of(line, forme) || forme != b.forms.at(entry))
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
    for (Bucket& b : buckets_) {
        b.lines.clear();
        b.forms.clear();
        b.next_same_form.clear();
        b.index.clear();
    }
}

}  // namespace vd
