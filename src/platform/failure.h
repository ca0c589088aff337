#pragma once
// The exceptions that unwind to the command dispatcher.
// - ApplicationEnd: "the application ends"; the dispatcher quits the event loop (or marks a test run ended).
// - CommandStop: a command stopped by a wrong answer or a missing input, after it showed its own
//   message (`stop_command`, platform/dispatcher.h); the dispatcher lets it go without a word, and the
//   application, its windows and what they hold go on as they were.
// - Failure: an unforeseen failure (a missing file, a malformed line, a limit passed). The dispatcher
//   shows "Erreur : " followed by what(), the command stops, and the application goes on.
// Strings are Windows-1252 (file names as the system spelled them).

#include <stdexcept>
#include <string>
#include <string_view>

namespace vd {

struct ApplicationEnd {};

// Not a std::exception: no handler that reports failures takes it for one.
struct CommandStop {};

class Failure : public std::runtime_error {
public:
    // `what_failed` says what went wrong ("fichier absent", "ligne mal formée" ...); `file` and `line`
    // (from 1; 0 when no line applies) locate it.
    Failure(std::string what_failed, std::string file = {}, long line = 0);

    const std::string& what_failed() const { return what_failed_; }
    const std::string& file() const { return file_; }
    long line() const { return line_; }

    // The text of the message box: "Erreur : " what failed, then the file and the line when known.
    std::string message() const;
    // The same text naming the file as `shown_file` (the file as a box shows it, "~/..."); the
    // failure keeps its file as spelled for those who read `file()`.
    std::string message(std::string_view shown_file) const;

private:
    std::string what_failed_;
    std::string file_;
    long line_;
};

}  // namespace vd
