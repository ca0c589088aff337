#pragma once
// The lines of a driver script: one action a line, its words separated by blanks; a word in double
// quotes may hold blanks, and "" inside quotes stands for one quote. Blank lines and lines whose
// first word starts with "#" are skipped. Words are Windows-1252 (the script is read as UTF-8).

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vd::script {

struct ScriptLine {
    int number = 0;  // from 1
    std::vector<std::string> words;
};

// A script that cannot run: its message names the line.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// Cuts a whole script (Windows-1252 text) into its action lines. Throws ScriptError on an
// unterminated quote.
std::vector<ScriptLine> parse_script(std::string_view text);

}  // namespace vd::script
