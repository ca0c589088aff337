#pragma once
// The import of one TEI file holding the transcripts of several debates, one TEI element each: every
// debate becomes the raw text ARCHIVE_BRUT/<k>.txt, in which each utterance is one text, a header
// <VRDN_ATTR DATE=1984 THEME=Economie LOCUTEUR=SMITH parti=DEM > and the utterance on one line.
//
// The file is parsed by a real XML parser; what each line holds is then cut from the source bytes at
// the offsets the parser reports, so an utterance keeps its inner markup and the end tags that follow
// it, as the corpus has always carried them.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vd {

// Speaker label -> party code; a label not in the table is "MEDIA".
using SpeakerTable = std::unordered_map<std::string, std::string>;

// The setting's text "LABEL:PARTY;LABEL:PARTY": blanks around each part are ignored, and so are pieces
// without ":".
SpeakerTable read_speaker_table(std::string_view setting);

// The debate texts in file order (the file of debate k is entry k - 1). The source is taken in
// Windows-1252; a source in UTF-8 (a byte-order mark, or a declaration of UTF-8 or of no encoding) is
// converted first. A file that is not well-formed XML throws Failure naming the file and the line; a
// debate without title, argument or a part's first paragraph throws Failure naming its number.
std::vector<std::string> import_tei_debates(std::string_view source, std::string_view source_path,
                                            const SpeakerTable& speakers);

}  // namespace vd
