#include "corpus_tools/europresse_heading.h"

#include <algorithm>
#include <cstdint>

#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/string_split.h"
#include "toolkit/formats/text_header.h"

namespace vd {

namespace {

// The date value of a date line, and whether it was read whole (see ArticleHeading).
struct DateValue {
    std::string date;
    bool problem = false;
    bool plain = false;  // read whole, with a day and a year in digits: a line that can only be a date line
};

DateValue read_date_line(std::string_view date_line, const std::vector<std::string>& month_names) {
    DateValue value;
    StringSplit pieces;
    DECOUPER_CHAINE(date_line, ",", pieces);
    StringSplit words;
    // French typography puts a no-break space between "1er" and the month: it parts them as a blank does.
    split_at_blanks(pieces[1], false, words);
    value.problem = pieces.size() < 2 || words.size() < 4;
    value.date = words[3];
    if (words.size() >= 3) {
        const std::size_t months = std::min<std::size_t>(month_names.size(), 12);
        std::size_t month = 0;
        for (std::size_t m = 1; m <= months && month == 0; ++m)
            if (month_names[m - 1] == words[2]) month = m;
        if (month == 0) {
            value.problem = true;
        } else {
            value.date += month < 10 ? "_0" : "_";
            append_whole(value.date, static_cast<long long>(month));
        }
    }
    const auto digits = [](std::string_view word) { return !word.empty() && std::all_of(word.begin(), word.end(), is_digit); };
    if (words.size() >= 2) {
        // The first of the month is written "1er": its date is the day 01.
        std::string_view day = words[1];
        if (day.size() > 2 && day.ends_with("er") && digits(day.substr(0, day.size() - 2))) day.remove_suffix(2);
        value.date += day.size() == 2 ? "_" : "_0";
        value.date += day;
        value.plain = !value.problem && digits(day) && digits(words[3]);
    }
    return value;
}

// `journal` without its soft hyphens: a break point marked inside or at the edge of a word is no
// character of the journal's name, and "Le Télé" soft hyphen "gramme" (a Windows-1252 export keeps it
// inside the word) or "La Croix" followed by one would make a second journal.
std::string without_soft_hyphens(std::string_view journal) {
    std::string out(journal);
    std::erase(out, '\xAD');
    return out;
}

}  // namespace

ArticleHeading read_article_heading(std::string_view journal_line, std::string_view date_line,
                                    std::string_view previous_journal,
                                    const std::vector<std::string>& month_names) {
    ArticleHeading heading;
    // The export puts the journal line above the date line: a first line that reads whole as a date line
    // is that date line, the journal line left out, whatever the line under it (a title that holds a
    // date after a comma included). Its rubric, before the ",", would be taken for the journal.
    if (read_date_line(journal_line, month_names).plain) {
        heading.no_journal_line = true;
        heading.journal = previous_journal;
        return heading;
    }
    DateValue date = read_date_line(date_line, month_names);
    heading.date = std::move(date.date);
    heading.date_problem = date.problem;

    // A blank or a no-break space left at the end of the line would make a second journal of the same
    // name ("Le_Monde_").
    const std::string unmarked = without_soft_hyphens(journal_line.substr(0, journal_line.find(',')));
    const std::string_view journal = trim_typed_blanks(unmarked);
    if (journal.empty()) {
        heading.journal_problem = true;
        heading.journal = previous_journal;
    } else {
        // The journal names the raw-text file too: it is written as the file name writes it ("/" and
        // ":" as "_"), and what the header could not hold goes from both.
        heading.journal = as_file_name(journal);
        for (char& c : heading.journal)
            if (is_typed_blank(c)) c = '_';
        clean_header_value(heading.journal);
    }
    return heading;
}

namespace {

// The longest beginning of `text` of at most `budget` bytes once in UTF-8.
std::string_view utf8_prefix(std::string_view text, std::size_t budget) {
    std::size_t used = 0, end = 0;
    for (; end < text.size(); ++end) {
        const std::size_t size = utf8_size(text.substr(end, 1));
        if (used + size > budget) break;
        used += size;
    }
    return text.substr(0, end);
}

}  // namespace

std::string journal_day_file_name(std::string_view journal, std::string_view date) {
    // The name less ".txt" is a text's name, to which later commands add their own suffixes.
    constexpr std::size_t longest = longest_text_name + 4;
    // What a date of the usual shape adds: "_yyyy_mm_dd.txt".
    constexpr std::size_t usual_tail = 15;
    // FNV-1a, of the name folded as the disk compares names: a mark that stays the same from one build
    // and one machine to the next, whatever the letter case.
    const auto mark_of = [](std::string_view name) {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : folded_name(name)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        std::string mark = "~";
        for (int shift = 60; shift >= 0; shift -= 4) mark += "0123456789abcdef"[(hash >> shift) & 0xF];
        return mark;
    };
    constexpr std::size_t mark_size = 17;

    // A journal too long is cut by itself, its mark drawn from the journal alone: every day of one
    // journal gives the same journal part, which "Structure" and its synopsis take for one source.
    std::string head = as_file_name(journal);
    if (utf8_size(head) + usual_tail > longest) {
        std::string cut(utf8_prefix(head, longest - mark_size - usual_tail));
        cut += mark_of(head);
        head = std::move(cut);
    }
    std::string name = head + as_file_name("_" + std::string(date) + ".txt");
    if (utf8_size(name) <= longest) return name;
    // A date part too long by itself: the whole name is cut so.
    std::string whole = name.substr(0, name.size() - 4);
    std::string shortened(utf8_prefix(whole, longest - mark_size - 4));
    shortened += mark_of(whole);
    shortened += ".txt";
    return shortened;
}

}  // namespace vd
