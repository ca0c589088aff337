// The segmenter and the per-text indexer. The input is a raw text: it is segmented over small word
// tables, its tagged text is indexed; the input is also indexed as it is, as a tagged text edited by
// hand would be.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/segmentation/segmenter.h"
#include "tagging/segmentation/text_indexer.h"
#include "toolkit/token_tags.h"
#include "toolkit/utf8_conversion.h"

using namespace vd;

namespace {

// A few words of each list, enough to reach every joining rule.
SegmentationTables make_tables() {
    SegmentationTables t;
    for (std::string_view w : {"l", "qu", "d", "j", "n", "s", "c", "jusqu", "lorsqu"}) t.formes_elidees.add(w);
    for (std::string_view w : {"il", "elle", "moi", "je", "tu", "on", "t", "ce"}) t.postclitiques.add(w);
    for (std::string_view w : {"anti", "ex", "sous"}) t.prefixes.add(w);
    for (std::string_view w : {"etc", "cf", "m", "p", "av"}) t.abreviations.append(CLE_ALPHA_LONGUEUR(w), w);
    for (std::string_view w : {"aujourd'hui", "inflation", "porte-monnaie", "vis-a-vis", "a priori"})
        t.formes_connues.append(CLE_ALPHA_LONGUEUR(w), w, std::string(marker_dictionary));
    for (std::string_view w : {"fr", "com", "org"})
        t.domaines[static_cast<std::size_t>(CLE_ALPHA_LONGUEUR(w).classe_lettre)].add(w);
    return t;
}

// The raw line with the ligatures spelt out, as markup pieces go through.
std::string spelt_out(std::string_view line) {
    std::string out;
    for (const char c : line) {
        switch (static_cast<unsigned char>(c)) {
            case 140: out += "OE"; break;
            case 156:
            case 247: out += "oe"; break;
            default: out += c;
        }
    }
    return out;
}

void index_text(std::string_view tagged) {
    TextIndexer indexer;
    IndexFiles files;
    try {
        indexer.index(tagged, "fuzz.txt", files);
    } catch (const Failure&) {
        // A text past the token limit or the offset range: refused with a message, as intended.
    }
}

}  // namespace

VD_FUZZ_ENTRY(segmenter) {
    static const SegmentationTables tables = make_tables();
    const std::string_view raw = fuzz::bytes_of(data, size);
    std::string tagged;
    try {
        segment_text(raw, "fuzz.txt", tables, tagged);
    } catch (const Failure&) {
        return 0;  // a line too long for the token record
    }

    std::vector<std::string_view> raw_lines, tagged_lines;
    // A UTF-8 byte order mark opening the text is not part of its first line.
    split_lines(raw.starts_with("\xEF\xBB\xBF") ? raw.substr(3) : raw, raw_lines);
    split_lines(tagged, tagged_lines);
    fuzz::check(raw_lines.size() == tagged_lines.size(), "one tagged line per raw line");
    fuzz::check(tagged.empty() || tagged.ends_with("\r\n"), "every tagged line ends with CR LF");

    LineSplit split;
    for (std::size_t n = 0; n < tagged_lines.size(); ++n) {
        split_tagged_line(tagged_lines[n], line_split_tagging, split);
        for (std::string_view tag : split.tags) {
            // Markup of the raw text goes through, a piece that reads as a token tag included (converted
            // to Windows-1252 with the rest of a line read as UTF-8).
            if (spelt_out(raw_lines[n]).find(tag) != std::string::npos ||
                spelt_out(CONVERTIR_UTF8_ANSI(raw_lines[n])).find(tag) != std::string::npos)
                continue;
            const ParsedTag p = ANALYSER_BALISE(tag);
            for (std::string_view value : {p.forme_balise, p.lemme_balise, p.code_x})
                fuzz::check(value.find_first_of("<>") == std::string_view::npos, "no value of a tag holds < or >");
        }
    }

    index_text(tagged);
    index_text(raw);
    return 0;
}
