/*
 * Cuts one text held in memory into named output files plus a list of their names, by one of two
 * independent passes over its lines. The separator pass starts a new part at each separator line
 * and adds the other lines to the last file opened. The period pass collects articles by date key
 * in a map, and builds the files only after the last line. There, an article's metadata line is
 * written when the next date line or the end of the input closes it, so the tags read meanwhile
 * wait in local variables.
 */
#include "corpus_tools/total_file_split.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"

#include <unordered_map>

namespace vd {

namespace {

constexpr std::string_view separator = "%%%";

bool is_separator(std::string_view line, SeparatorRule rule) {
    // Under the second rule a line such as "x %%% y" separates too, and the caller drops it whole,
    // "x" and "y" included.
    return rule == SeparatorRule::whole_line ? line == separator : line.find(separator) != std::string_view::npos;
}

std::string part_name(long long n, const std::vector<std::string>* titles) {
    if (!titles) return std::to_string(n);
    const std::string number = std::to_string(n);
    // Parts count from 1 and titles are indexed from 0: part 3 needs a table of at least 3 titles
    // and takes entry 2.
    if (static_cast<std::size_t>(n) > titles->size())
        throw Failure("Partie " + number + std::string(" : pas de titre abrégé dans la table"_w));
    const std::string& title = (*titles)[static_cast<std::size_t>(n - 1)];
    if (title.empty()) throw Failure("Partie " + number + std::string(" : titre abrégé vide"_w));
    std::string name = as_file_name(title);
    // Tested on the converted name, since that is what becomes the file name.
    if (name == "." || name == "..") throw Failure("Partie " + number + std::string(" : titre abrégé invalide ("_w) + title + ")");
    return name;
}

void open_part(SplitResult& result, long long n, const std::vector<std::string>* titles) {
    std::string name = part_name(n, titles);
    result.repertoire += name;
    result.repertoire += "\r\n";
    result.files.push_back({name + ".txt", {}});
}

// The value of a tag line "<NAME=value>": what follows the "=", without the line's last character.
std::string_view tag_value(std::string_view line, std::size_t name_length) {
    // Without this test the length below would wrap around on a line that is nothing but the tag
    // name. "<DATE=85/03>" has 12 characters, so a name length of 6 leaves 5: "85/03".
    if (line.size() <= name_length) return {};
    return line.substr(name_length, line.size() - name_length - 1);
}

// A date "85/03" or "1985/03" gives 1985_03; a two-character year is read in the 1900s; further "/"
// in the rest become "_", so that the key stays one file name.
std::string period_key(std::string_view date) {
    const std::size_t slash = date.find('/');
    // Without a slash the whole date is taken as the year: "85" gives "1985".
    const std::string_view year = date.substr(0, slash);
    std::string key;
    if (year.size() == 2) key += "19";
    key += year;
    if (slash != std::string_view::npos) {
        key += '_';
        for (const char c : date.substr(slash + 1)) key += c == '/' ? '_' : c;
    }
    return as_file_name(key);
}

struct Period {
    std::string text;
    std::string documents;
};

}  // namespace

SplitResult split_total_file(std::string_view total, SeparatorRule rule,
                             const std::vector<std::string>* short_titles) {
    SplitResult result;
    std::vector<std::string_view> lines;
    split_lines(total, lines);
    long long n = 1;
    // Part 1 is open before any line is read, so files.back() below exists even when the first
    // line is text. The lines "a", "%%%", "b" give two parts; a separator on the last line leaves
    // an empty last part.
    open_part(result, n, short_titles);
    for (const std::string_view line : lines) {
        ++result.lines_read;
        if (is_separator(line, rule)) {
            open_part(result, ++n, short_titles);
        } else {
            std::string& part = result.files.back().bytes;
            part += line;
            part += "\r\n";
        }
    }
    return result;
}

SplitResult split_archive_by_period(std::string_view archive) {
    SplitResult result;
    std::vector<std::string_view> lines;
    split_lines(archive, lines);

    std::vector<std::string> keys;  // in the order of first appearance
    std::unordered_map<std::string, Period> periods;
    // Points into the map: an unordered_map keeps its elements in place when it grows, so the
    // pointer outlives later insertions.
    Period* open = nullptr;
    std::string open_key;
    std::string title, author, type;
    // Counts the current article's lines, because the period's text may already hold earlier
    // articles and cannot tell whether a " <BR> " is due.
    long long body_lines = 0;

    // The metadata line of the article that ends, under its own period key.
    const auto write_document_line = [&](bool line_end) {
        std::string& doc = open->documents;
        doc += "<DATE= ";
        doc += open_key;
        doc += '>';
        if (!type.empty()) (doc += " <RUB= ") += type, doc += '>';
        if (!title.empty()) (doc += " <TITRE> ") += title;
        if (!author.empty()) (doc += " <AUTEUR= ") += author, doc += '>';
        // Emptied so that an article lacking one of these tags does not inherit the previous
        // article's value.
        type.clear();
        title.clear();
        author.clear();
        if (line_end) doc += "\r\n";
    };

    for (const std::string_view line : lines) {
        ++result.lines_read;
        if (line.starts_with("<DATE=")) {
            std::string key = period_key(tag_value(line, 6));
            // The key names two files and a line of the list, which every list command refuses empty,
            // "." or "..": such a date line is refused before anything is written.
            if (!is_plain_file_name(key))
                throw Failure(std::string("date sans période : "_w) + std::string(line), {}, static_cast<long>(result.lines_read));
            // Must come before `open` and `open_key` change: the tags gathered so far belong to
            // the article that ends here.
            if (open) write_document_line(true);
            if (!open) {
                // What came before the first article belongs to none.
                title.clear();
                author.clear();
                type.clear();
            }
            auto [it, added] = periods.try_emplace(key);
            if (added) {
                keys.push_back(key);
                result.repertoire += key;
                result.repertoire += "\r\n";
            } else {
                // The period was met before, perhaps with others in between: this ends its
                // previous article's line.
                it->second.text += "\r\n";
            }
            open = &it->second;
            // The key is moved from here, so its uses above must stay above.
            open_key = std::move(key);
            open->documents += "<JRN= MONDIPLO> ";
            body_lines = 0;
        } else if (line.starts_with("<TITRE=")) {
            title = tag_value(line, 7);
        } else if (line.starts_with("<AUTEUR=")) {
            author = tag_value(line, 8);
        } else if (line.starts_with("<Type_d'article:_=")) {
            type = tag_value(line, 18);
        } else if (line.starts_with("<")) {
            // A line opening with any other tag is left out, even amid an article's body.
            continue;
        } else if (open) {
            if (body_lines++ > 0) open->text += " <BR> ";
            open->text += line;
        }
    }
    // No date line follows the last article, so it is closed here; an archive without articles
    // yields no files.
    if (open) write_document_line(false);

    // Goes through `keys` because the map has no order of its own; each key is there once, so its
    // texts can be moved out.
    for (const std::string& key : keys) {
        Period& period = periods[key];
        result.files.push_back({key + ".txt", std::move(period.text)});
        result.files.push_back({key + "_DOC.txt", std::move(period.documents)});
    }
    return result;
}

}  // namespace vd
