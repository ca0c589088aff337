#pragma once
// The import of one TEI file holding the transcripts of several debates, one TEI element each: every
// debate becomes the raw text ARCHIVE_BRUT/<k>.txt, in which each utterance is one text, a header
// <VRDN_ATTR DATE=1984 THEME=Economie LOCUTEUR=SMITH parti=DEM > and the utterance on one line.
//
// The file is parsed by a real XML parser; what each line holds is then cut from the source bytes at
// the offsets the parser reports. An utterance's markup (inner elements such as <hi rend="italic">, the
// end tags that follow it, comments) is dropped and its entities decoded ("&amp;" "&", "&lt;chiffres&gt;"
// "<chiffres>"), so that no piece of XML reaches the segmenter as words.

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

// The debate texts in file order (the file of debate k is entry k - 1). The source is read as UTF-8
// when it is well-formed UTF-8 as a whole, as Windows-1252 otherwise, whatever its declaration says
// (the set is put in `charset`, what the conversion did not copy as it came added to `losses`, when
// given). A UTF-16 file throws Failure("fichier en UTF-16 : enregistrez-le en UTF-8") naming the file; a
// file that is not well-formed XML throws Failure naming the file and the line; a debate
// without title, argument or a part's first paragraph throws Failure naming its number.
std::vector<std::string> import_tei_debates(std::string_view source, std::string_view source_path,
                                            const SpeakerTable& speakers, SourceCharset* charset = nullptr,
                                            ConversionLosses* losses = nullptr);

}  // namespace vd
