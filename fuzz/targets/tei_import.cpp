// The import of a TEI file of debates: the input is the file. Each debate text accepted holds, for
// each utterance, its header line and its text line.

#include "corpus_tools/tei_debates_import.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"

using namespace vd;

VD_FUZZ_ENTRY(tei_import) {
    static const SpeakerTable speakers = read_speaker_table(" DUPONT : DEM ; MARTIN:REP;sans deux-points; :X");
    const std::string_view source = fuzz::bytes_of(data, size);
    std::vector<std::string> debates;
    try {
        debates = import_tei_debates(source, "debats.xml", speakers);
    } catch (const Failure&) {
        return 0;
    }
    for (const std::string& text : debates) {
        fuzz::check(text.empty() || text.ends_with("\r\n"), "a debate text ends its last line");
        fuzz::check(text.empty() || text.starts_with("<VRDN_ATTR DATE="), "a debate text opens with a header");
    }
    return 0;
}
