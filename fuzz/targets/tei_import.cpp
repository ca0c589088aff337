// The import of a TEI file of debates: the input is the file. Each debate text accepted holds, for
// each utterance, its header line and its text line, which keeps no markup of the file; the file is read
// in the set decided on its whole bytes. The input's ASCII letters as a speaker give one label whether
// written plainly or as character references, and as two words parted by markup give two words.

#include "corpus_tools/tei_debates_import.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/utf8_conversion.h"

using namespace vd;

VD_FUZZ_ENTRY(tei_import) {
    static const SpeakerTable speakers = read_speaker_table(" DUPONT : DEM ; MARTIN:REP;sans deux-points; :X");
    const std::string_view source = fuzz::bytes_of(data, size);
    std::vector<std::string> debates;
    SourceCharset charset = SourceCharset::utf8;
    try {
        debates = import_tei_debates(source, "debats.xml", speakers, &charset);
    } catch (const Failure&) {
        return 0;
    }
    fuzz::check(charset == source_charset(source), "the set is the one decided on the whole file");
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
    return 0;
}
