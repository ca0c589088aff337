// The segmenter and the per-text indexer. The input is a raw text: it is segmented over small word
// tables, its tagged text is indexed; the input is also indexed as it is, as a tagged text edited by
// hand would be. Every tag that a splitter of any kind finds in a tagged line is a token the segmenter
// wrote (markup of the text never reads as one), and the cut that the one-pass indexing takes from the
// tokens is the cut of the line written; no token holds a NUL byte, which parts words as a blank does.
// The lexicon of the tagged text lists every word whose form opens with a letter of the set, Škoda and
// Ørsted as well as été, and no other.

#include "fuzz/fuzz_support.h"
#include "toolkit/utf8_conversion.h"
#include "platform/text.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/segmentation/line_segmenter.h"
#include "tagging/segmentation/segmenter.h"
#include "tagging/segmentation/text_indexer.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/token_tags.h"
#include "toolkit/formats/text_header.h"

#include <algorithm>
#include <unordered_set>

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

// Indexes `tagged`; for a text the segmenter wrote (`segmented`), checks that the lexicon lists the
// word tags whose form opens with a letter, any letter of the set, and no other.
void index_text(std::string_view tagged, bool segmented) {
    TextIndexer indexer;
    IndexFiles files;
    try {
        indexer.index(tagged, "fuzz.txt", files);
    } catch (const Failure&) {
        // A text past the token limit or the offset range: refused with a message, as intended.
        return;
    }
    if (!segmented) return;
    std::vector<std::string_view> lines;
    split_lines(files.lexindex, lines);
    std::unordered_set<std::string_view> listed;
    for (const std::string_view line : lines) {
        if (line.empty() || line == SEPARATEUR_TEXTES) continue;
        const std::string_view tag = line.substr(0, line.find('\t'));
        const std::string_view form = ANALYSER_BALISE(tag).forme_balise;
        fuzz::check(!form.empty() && base_letter(static_cast<unsigned char>(form.front())) != 0,
                    "the lexicon lists only forms that open with a letter");
        listed.insert(tag);
    }
    split_lines(tagged, lines);
    LineSplit split;
    bool started = false;  // the lines before the first header belong to no text
    for (const std::string_view line : lines) {
        if (is_text_header(line)) started = true;
        if (!started || is_text_header(line)) continue;
        split_tagged_line(line, line_split_tagging, split);
        for (const std::string_view tag : split.tags) {
            if (!tag.starts_with("<M ")) continue;
            const std::string_view form = ANALYSER_BALISE(tag).forme_balise;
            if (!form.empty() && base_letter(static_cast<unsigned char>(form.front())) != 0)
                fuzz::check(listed.contains(tag), "every word that opens with a letter is in the lexicon");
        }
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
    const std::string_view body = raw.starts_with("\xEF\xBB\xBF") ? raw.substr(3) : raw;
    split_lines(body, raw_lines);
    split_lines(tagged, tagged_lines);
    fuzz::check(raw_lines.size() == tagged_lines.size(), "one tagged line per raw line");
    fuzz::check(tagged.empty() || tagged.ends_with("\r\n"), "every tagged line ends with CR LF");

    static constexpr LineSplitRule every_kind{every_tag_kind, true};
    LineSegmenter segmenter;
    std::string line;
    LineSplit from_tokens, split, any_kind;
    std::vector<HeaderAttribute> attributes;
    // One decision of the set for each text (the lines before the first header, then each header and
    // the lines up to the next): a text read as Windows-1252 is segmented as its lines stand.
    const std::vector<bool> utf8 = texts_read_as_utf8(body);
    std::size_t text = 0;
    std::vector<Utf8Census> census(utf8.size());
    std::int64_t stray_in_utf8 = 0;
    segmenter.read_as_utf8(utf8.at(0));
    for (std::size_t n = 0; n < tagged_lines.size(); ++n) {
        if (is_text_header(raw_lines[n])) {
            fuzz::check(++text < utf8.size(), "one decision for each text");
            segmenter.read_as_utf8(utf8[text]);
        }
        const Utf8Census line_census = utf8_census(raw_lines[n]);
        census[text] += line_census;
        if (utf8[text]) stray_in_utf8 += line_census.stray;
        line.clear();
        segmenter.append_segmented_line(raw_lines[n], tables, line, from_tokens);
        fuzz::check(line == tagged_lines[n], "a line segmented alone, in its text's set, is the line of the text");
        split_tagged_line(line, line_split_tagging, split);
        fuzz::check(from_tokens.tags == split.tags && from_tokens.gaps == split.gaps,
                    "the cut known from the tokens is the cut of the line written");
        split_tagged_line(line, every_kind, any_kind);
        fuzz::check(any_kind.tags == split.tags, "no piece of the text reads as a token tag of any kind");
        for (std::string_view tag : split.tags) {
            fuzz::check(tag.starts_with("<M ") || tag.starts_with("<PC "), "the segmenter writes words and signs");
            const ParsedTag p = ANALYSER_BALISE(tag);
            for (std::string_view value : {p.forme_balise, p.lemme_balise, p.code_x})
                fuzz::check(value.find_first_of("<>") == std::string_view::npos, "no value of a tag holds < or >");
            fuzz::check(p.forme_balise.find('\0') == std::string_view::npos, "a NUL byte parts words: no form holds one");
        }
        if (is_text_header(line)) {
            // A header holds no markup of its own: its first "<" opens it, its last ">" closes it (the
            // blanks after it stay as they stood).
            std::string_view header = line;
            while (header.ends_with(' ')) header.remove_suffix(1);
            const std::string_view inside = header.substr(1, header.size() - 2);
            fuzz::check(header.ends_with('>') && inside.find_first_of("<>") == std::string_view::npos,
                        "a header holds no < or > but its opening and its closing");
            read_header_attributes(line, attributes);
            for (const HeaderAttribute& a : attributes)
                fuzz::check(a.value.find('=') == std::string_view::npos, "a header value holds no =");
        }
    }

    fuzz::check(text + 1 == utf8.size(), "one decision for each text");
    // A text is read as UTF-8 when it holds well-formed sequences and fewer stray bytes than sequences,
    // counted over its lines; each stray byte of such a text is kept as its Windows-1252 character.
    for (std::size_t t = 0; t < utf8.size(); ++t)
        fuzz::check(utf8[t] == (census[t].sequences > 0 && census[t].stray < census[t].sequences),
                    "a text is UTF-8 by the rule of its whole text");
    fuzz::check(segmenter.losses().stray == stray_in_utf8, "every stray byte of a UTF-8 text is counted once");

    index_text(tagged, true);
    index_text(raw, false);
    return 0;
}
