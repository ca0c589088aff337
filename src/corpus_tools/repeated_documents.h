#pragma once
// Cleaning a raw corpus of repeated documents. A document is a header line "<VRDN..." with the lines
// that follow it, in the raw-text files CORPUS/ARCHIVE_BRUT/<name>.txt of a list; those files are not
// changed. Each run starts with nothing seen.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

namespace vd {

// The signatures of the last `capacity` long documents examined, with a count of each signature
// beside them so that a look-up does not scan the window.
class SignatureWindow {
public:
    explicit SignatureWindow(std::size_t capacity = 300) : capacity_(capacity) {}
    // Whether `signature` is among the signatures held, then holds it, dropping the oldest once the
    // window is full.
    bool seen_then_add(std::string_view signature);

private:
    std::size_t capacity_;
    std::deque<std::string> order_;
    std::unordered_map<std::string, std::size_t> counts_;
};

// "Contrôle doublons": each file cut at every "<VRDN"; what stands before the first is dropped. A
// document whose header has no ">", or whose text after it (the header's line end included) has 100
// characters or fewer, is set aside. A longer one is set aside when the 100 characters of that text
// from its third on equal the signature of one of the 300 long documents examined before it in the
// run, and kept otherwise. Kept documents go to ARCHIVE_BRUT_NEW/<name>.txt, those set aside to
// ARCHIVE_BRUT_REJETS/<name>.txt, each "<VRDN", the document and CR LF; a file that would be empty
// is not written. Every raw text is checked present before the first write.
void control_duplicates(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste);

// "filtrage des redites": each file read line by line, empty lines skipped; a line beginning "<VRDN"
// opens a document whose body is the lines up to the next such line, each followed by CR LF; lines
// before the first header form no document. A document whose body equals (exactly) a body kept
// before in the run is dropped; the others are kept, their header, CR LF and body written to
// ARCHIVE_BRUT_FILTRE/<name>.txt. Files with a kept document are listed in REPERTOIRE_NEW.txt (in list
// order); the others get no output file. Every raw text is checked present before the first write; the
// folder and the list are one set rooted at the corpus folder (ResultFolder), so that a failure, a full
// disk or a kill leaves both or neither. An earlier run's folder or list
// stays: both names then take the first suffix "_2", "_3" ... that neither holds, which is returned
// ("" when the plain names are free).
std::string filter_repeats(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste);

}  // namespace vd
