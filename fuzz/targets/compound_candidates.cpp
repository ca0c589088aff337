// The list of candidates that "Identification composés" starts from (a file the user chooses), read by
// read_candidates (read_user_lines, in a scratch folder) with a limit the first byte sets (0 to 15).
//
// Promised: no failure but the refusal of a list in UTF-16; the candidates are the text before the first
// TAB of the file's lines as the one reader reads them (a NUL byte a blank), without the typed blanks at
// its ends, in order, the first `limit`
// of them, and `cut` says whether the file held more lines; the words read, saved again in UTF-8, give
// the same candidates.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tagging/autotag/compound_session_files.h"
#include "toolkit/utf8_conversion.h"

using namespace vd;

VD_FUZZ_ENTRY(compound_candidates) {
    static fuzz::ScratchFolder scratch("compound_candidates");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const std::size_t limit = fuzz::take_byte(input) % 16;
    const std::string path = (scratch.path() / "CANDIDATS.txt").string();
    fuzz::put_file(scratch.path() / "CANDIDATS.txt", input);
    CandidateList list;
    try {
        list = read_candidates(files, path, limit);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        // Any list is read but one in UTF-16, which the one reader refuses with what to do.
        fuzz::check(is_utf16_text(input) && std::string_view(f.what()).find("UTF-16") != std::string_view::npos,
                    "any list is read, but one in UTF-16");
        return 0;
    }
    std::string text;
    read_as_windows_1252(input, text);
    const std::vector<std::string_view> lines = fuzz::lines_of(text);
    fuzz::check(list.cut == (lines.size() > limit), "cut when the file held more lines than the limit");
    fuzz::check(list.candidates.size() == std::min(lines.size(), limit), "a candidate per line, up to the limit");
    for (std::size_t i = 0; i < list.candidates.size(); ++i)
        fuzz::check(list.candidates[i] == trim_typed_blanks(lines[i].substr(0, lines[i].find('\t'))),
                    "a candidate is its line before the first TAB, without typed blanks at its ends");
    fuzz::check(text.find('\0') == std::string::npos, "a NUL byte is read as a blank");
    // The same text saved in UTF-8 (a soft hyphen aside, which a UTF-8 file drops inside a word): it holds
    // no NUL byte, which alone could make it look like UTF-16.
    if (text.find('\xAD') != std::string::npos) return 0;
    fuzz::put_file(scratch.path() / "CANDIDATS.txt", to_utf8(text));
    fuzz::check(read_candidates(files, path, limit).candidates == list.candidates, "UTF-8 gives the same candidates");
    return 0;
}
