/*
 * Turns user files into CR LF text, singly or for a whole list, and separately replaces the
 * characters from 192 up by way of a table. convert_utf8_folder checks the list and its input
 * files, then runs convert_utf8_lines on each name with one shared tally. The table is parsed
 * first by read_transliteration_table and then handed to transliterate, which does no checking of
 * its own.
 */
#include "corpus_tools/charset_conversions.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/user_text.h"

namespace vd {

std::string convert_utf8_lines(const FileSystem& files, std::string_view path, CharsetTally* read) {
    const std::string text = read_user_text(files, path, read);
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    std::string out;
    // One more byte per line is what a lone LF or CR gains when it becomes CR LF.
    out.reserve(text.size() + lines.size());
    for (std::string_view line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

TransliterationTable read_transliteration_table(std::string_view text, std::string_view path) {
    TransliterationTable table;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const long line_number = static_cast<long>(k) + 1;
        // The table has room for the codes up to 300; lines past 255 name no byte and are read for their
        // shape only.
        const std::size_t code = 192 + k;
        if (code > 300) throw Failure(std::string("ligne au-delà du code 300"_w), std::string(path), line_number);
        std::string replacement;
        std::string_view rest = lines[k];
        while (true) {
            // "115/104" is read in two turns, 115 then 104. A final "/" leaves an empty piece,
            // which is refused, as is an empty line.
            const std::size_t slash = rest.find('/');
            const std::string_view piece = rest.substr(0, slash);
            unsigned value = 0;
            if (piece.empty() || piece.size() > 3) throw Failure(std::string("ligne mal formée"_w), std::string(path), line_number);
            for (char c : piece) {
                if (c < '0' || c > '9') throw Failure(std::string("ligne mal formée"_w), std::string(path), line_number);
                value = value * 10 + static_cast<unsigned>(c - '0');
            }
            // Three digits at most keep the value under 1000, so it cannot overflow before this
            // test, and the cast below loses nothing after it.
            if (value > 255) throw Failure(std::string("code de caractère au-delà de 255"_w), std::string(path), line_number);
            replacement += static_cast<char>(value);
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        if (code <= 255) table[code] = std::move(replacement);
    }
    return table;
}

std::string transliterate(std::string_view text, const TransliterationTable& table) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        // Where char is signed, the codes from 128 up are negative; without the cast they would
        // pass as below 192 and could not index the table.
        const unsigned char code = static_cast<unsigned char>(c);
        if (code < 192)
            out += c;
        else
            out += table[code];
    }
    return out;
}

CharsetTally convert_utf8_folder(const FileSystem& files, std::string_view corpus,
                                 const std::vector<std::string>& tab_liste, std::string_view suffix) {
    require_list_names(tab_liste, corpus);
    const std::string source = std::string(corpus) + "/ARCHIVE_U8/";
    const std::string target = std::string(corpus) + "/ARCHIVE/";
    // A separate pass, so that a missing file on the last name is found before the target folder
    // is made.
    for (const std::string& name : tab_liste) {
        const std::string path = source + name + "." + std::string(suffix);
        if (!files.file_exists(path)) throw Failure("fichier absent", path);
    }
    files.create_folder(target);
    CharsetTally read;
    for_each_listed_text(tab_liste, [&](std::size_t i) {
        files.write_file(target + tab_liste[i] + ".txt",
                         convert_utf8_lines(files, source + tab_liste[i] + "." + std::string(suffix), &read));
    });
    return read;
}

}  // namespace vd
