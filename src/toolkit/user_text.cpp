/*
 * Reads a user's file as raw bytes, has one character set decided for the whole of it, and
 * delivers Windows-1252 text as one string, as lines or with its item column trimmed. The other
 * readers all go through read_user_text_into, so the UTF-16 refusal and the tally apply to each.
 */
#include "toolkit/user_text.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

void CharsetTally::add(SourceCharset charset, const ConversionLosses& file_losses) {
    // An ASCII file matches neither test and raises no count, since it reads alike in both sets.
    if (charset == SourceCharset::utf8) ++utf8;
    if (charset == SourceCharset::windows_1252) ++windows_1252;
    losses += file_losses;
}

void CharsetTally::add_mixed(const ConversionLosses& file_losses) {
    ++mixed;
    losses += file_losses;
}

std::string CharsetTally::note(SourceCharset expected) const {
    return expected == SourceCharset::utf8 ? conversion_note(windows_1252, "Windows-1252", losses, mixed)
                                           : conversion_note(utf8, "UTF-8", losses, mixed);
}

SourceCharset read_user_text_into(const FileSystem& files, std::string_view path, std::string& out,
                                  CharsetTally* tally) {
    std::string bytes;
    files.read_file_into(path, bytes);
    ConversionLosses losses;
    const SourceCharset charset = read_as_windows_1252(bytes, out, &losses);
    // Thrown before the tally is touched, so a refused file is never counted.
    if (charset == SourceCharset::utf16) throw Failure(std::string(utf16_refusal), std::string(path));
    if (tally) tally->add(charset, losses);
    return charset;
}

std::string read_user_text(const FileSystem& files, std::string_view path, CharsetTally* tally) {
    std::string out;
    read_user_text_into(files, path, out, tally);
    return out;
}

std::vector<std::string> read_user_lines(const FileSystem& files, std::string_view path, CharsetTally* tally) {
    const std::string text = read_user_text(files, path, tally);
    std::vector<std::string_view> views;
    split_lines(text, views);
    // Copies each view into its own string, because `text` ends with this call.
    return {views.begin(), views.end()};
}

std::string trimmed_item_column(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        const std::string_view item = before_tab(line);
        out += trim_typed_blanks(item);
        // Starts at the TAB, if there is one: " a b \t x" becomes "a b\t x".
        out += line.substr(item.size());
        // The line end as it was: CR LF, a lone CR or a lone LF.
        std::size_t next = end;
        // CR then LF are passed together as one line end. An empty line still moves `next` on by
        // at least one byte, and a last line without an end takes it to the end of the text, so
        // the loop finishes.
        if (next < text.size() && text[next] == '\r') ++next;
        if (next < text.size() && text[next] == '\n') ++next;
        out += text.substr(end, next - end);
        text.remove_prefix(next);
    }
    return out;
}

std::string read_user_items(const FileSystem& files, std::string_view path, CharsetTally* tally) {
    return trimmed_item_column(read_user_text(files, path, tally));
}

}  // namespace vd
