// The import of a TEI file of debates: the input is the file. Each debate text accepted holds, for
// each utterance, its header line and its text line, which keeps no markup of the file; a file of one
// XML declaration is read in the set decided on its whole bytes. The input's ASCII letters as a speaker
// give one label whether written plainly or as character references, and as two words parted by markup
// give two words. Its Windows-1252 letters as the speaker and the words of two debates joined, each with
// its declaration, a UTF-8 one before a longer Windows-1252 one, give the same lines in both (each piece
// is decided by itself); the same debate in UTF-16 joined after them is refused, never read.

#include "corpus_tools/tei_debates_import.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/utf8_conversion.h"

using namespace vd;

VD_FUZZ_ENTRY(tei_import) {
    static const SpeakerTable speakers = read_speaker_table(" DUPONT : DEM ; MARTIN:REP;sans deux-points; :X");
    const std::string_view source = fuzz::bytes_of(data, size);
    std::vector<std::string> debates;
    TeiSourceRead read;
    try {
        debates = import_tei_debates(source, "debats.xml", speakers, &read);
    } catch (const Failure&) {
        return 0;
    }
    // A file of one declaration or none is one piece, decided whole.
    if (source.find("<?xml", 1) == std::string_view::npos)
        fuzz::check(read.charset == source_charset(source) && !read.mixed, "one piece is decided on its whole bytes");
    // Without an entity, a character reference or CDATA, nothing in an utterance can give a "<": the
    // markup is dropped.
    const bool plain = source.find('&') == std::string_view::npos && source.find("CDATA") == std::string_view::npos;
    std::vector<std::string_view> lines;
    for (const std::string& text : debates) {
        fuzz::check(text.empty() || text.ends_with("\r\n"), "a debate text ends its last line");
        fuzz::check(text.empty() || text.starts_with("<VRDN_ATTR DATE="), "a debate text opens with a header");
        split_lines(text, lines);
        for (const std::string_view line : lines)
            if (plain && !line.starts_with("<VRDN_ATTR "))
                fuzz::check(line.find('<') == std::string_view::npos, "an utterance keeps no markup");
    }

    std::string word, referenced;
    for (const char c : source.substr(0, 64)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) continue;
        word += c;
        referenced += "&#" + std::to_string(static_cast<int>(c)) + ";";
    }
    if (!word.empty()) {
        const auto debate = [&](std::string_view who) {
            return "<TEI><title>1990</title><argument><p>T</p></argument><u who=\"" + std::string(who) + "\">" + word +
                   "<lb/>" + word + "<note>" + word + "</note></u></TEI>";
        };
        const std::vector<std::string> plain = import_tei_debates(debate(word), "debats.xml", speakers);
        fuzz::check(plain.size() == 1 && plain == import_tei_debates(debate(referenced), "debats.xml", speakers),
                    "a speaker written with character references is the speaker written plainly");
        fuzz::check(plain[0].ends_with("\r\n" + word + " " + word + " " + word + " \r\n"), "markup parts two words");
    }

    // Letters of either kind, none of which continues a UTF-8 sequence: Windows-1252 text that reads as
    // such on its own.
    std::string letters;
    for (const char c : source.substr(0, 64)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7)) letters += c;
    }
    if (!letters.empty()) {
        const auto declared = [&](std::string_view tail) {
            return "<?xml version=\"1.0\"?>\n<TEI><title>1990</title><argument><p>T</p></argument><u who=\"" + letters + "\">" +
                   letters + std::string(tail) + "</u></TEI>\n";
        };
        const std::string tail = " \xE9t\xE9 \xE0 l'\xE9t\xE9, d\xE9j\xE0 \xE9t\xE9";
        const std::vector<std::string> joined =
            import_tei_debates(to_utf8(declared(tail)) + declared(tail + tail + tail), "debats.xml", speakers);
        fuzz::check(joined.size() == 2 && joined[1].starts_with(joined[0].substr(0, joined[0].size() - 3)),
                    "each declared piece of a joined file is read in its own set");
        std::string utf16 = "\xFF\xFE";
        for (const char c : declared(tail)) {
            const char32_t code = to_unicode(c);
            utf16 += static_cast<char>(code & 0xFF);
            utf16 += static_cast<char>(code >> 8);
        }
        try {
            import_tei_debates(to_utf8(declared(tail)) + utf16, "debats.xml", speakers);
            fuzz::check(false, "a debate in UTF-16 joined to another is refused");
        } catch (const Failure& failure) {
            fuzz::check(failure.what_failed() == utf16_refusal, "a debate in UTF-16 joined to another is refused as such");
        }
    }
    return 0;
}
