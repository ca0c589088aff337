#pragma once
// The import of one TEI file holding the transcripts of several debates, one TEI element each: every
// debate becomes the raw text ARCHIVE_BRUT/<k>.txt, in which each utterance is one text, a header
// <VRDN_ATTR DATE=1984 THEME=Economie LOCUTEUR=SMITH parti=DEM > and the utterance on one line.
//
// The file is parsed by a real XML parser; what each line holds is then cut from the source bytes at
// the offsets the parser reports. An utterance's markup (inner elements such as <hi rend="italic">, the
// end tags that follow it, comments) is dropped and its entities decoded ("&amp;" "&", "&lt;chiffres&gt;"
// "<chiffres>"), so that no piece of XML reaches the segmenter as words.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/utf8_conversion.h"

namespace vd {

// Speaker label -> party code; a label not in the table is "MEDIA".
using SpeakerTable = std::unordered_map<std::string, std::string>;

// The setting's text "LABEL:PARTY;LABEL:PARTY": blanks around each part are ignored, and so are pieces
// without ":".
SpeakerTable read_speaker_table(std::string_view setting);

// What the source was read as, for the end message.
struct TeiSourceRead {
    // Windows-1252 when a piece was read so, else UTF-8 when one was, `ascii` when none held a byte
    // beyond ASCII.
    SourceCharset charset = SourceCharset::ascii;
    bool mixed = false;  // pieces read in each set (files joined)
    std::int64_t sequences_read_as_windows_1252 = 0;  // well-formed UTF-8 sequences of the pieces read so
    ConversionLosses losses;  // what the conversion of the UTF-8 pieces did not copy as it came
};

// The debate texts in file order (the file of debate k is entry k - 1). Each piece of the source that
// opens with an XML declaration (files of debates joined, as `cat` joins them; the whole source when it
// holds one declaration or none) is read in the set the rule of utf8_conversion.h decides on its own
// bytes, whatever its declaration says, so that a UTF-8 debate joined before a longer Windows-1252 one
// keeps its letters; what it was read as is put in `read` when given. A source holding UTF-16 text,
// whole or joined to the rest, throws Failure("fichier en UTF-16 : enregistrez-le en UTF-8") naming the
// file; a source that is not well-formed XML throws Failure naming the file and the line; a debate
// without title, argument or a part's first paragraph throws Failure naming its number.
std::vector<std::string> import_tei_debates(std::string_view source, std::string_view source_path,
                                            const SpeakerTable& speakers, TeiSourceRead* read = nullptr);

}  // namespace vd
