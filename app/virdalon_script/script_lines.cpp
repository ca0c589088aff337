/*
 * Cuts a script into numbered lines of words in one pass. Each physical line is counted and split,
 * then kept only if it has words and is no comment, so the numbers in errors match the file.
 * Quotes are checked even on comment lines, because splitting comes first.
 */
#include "script_lines.h"

namespace vd::script {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> split_words(std::string_view line, int number) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote opens only at the start of a word: a"b stays one plain word.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        word.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                word.push_back(line[i++]);
            }
            if (!closed) throw ScriptError(number, "unterminated quote");
        } else {
            while (i < line.size() && !blank(line[i])) word.push_back(line[i++]);
        }
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

std::vector<ScriptLine> parse_script(std::string_view text) {
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        std::string_view line = text.substr(start, end - start);
        std::vector<std::string> words = split_words(line, number);
        // A first word written "" is empty but kept; testing that first protects the [0].
        if (!words.empty() && (words.front().empty() || words.front()[0] != '#')) lines.push_back({number, std::move(words)});
        if (end == text.size()) break;
        // "\r\n" counts as one line end, a lone "\r" or "\n" as one too.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

}  // namespace vd::script
