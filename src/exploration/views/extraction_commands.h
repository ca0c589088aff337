#pragma once
// The extraction and counting commands of the home window's "&Corpus" menu. They need no open corpus
// and leave it as it is: each reads a corpus chosen by its list file and writes a new corpus (or a
// count table) beside it.

#include "members/form1_members.h"

namespace vd {

class ExtractionCommands {
public:
    // Binds smn_ext, smn_ext2, smn_extrexpr, smn_qtoc and smn_extd.
    explicit ExtractionCommands(Form1Members& form);
    ExtractionCommands(const ExtractionCommands&) = delete;
    ExtractionCommands& operator=(const ExtractionCommands&) = delete;

    // "Extraire phrases": the sentences holding a word that contains given strings ("CH") or equals
    // given forms ("LI") become raw texts of EXTRAITS/<name>/ARCHIVE_BRUT, with REPERTOIRE.Txt.
    void smn_ext_Click();
    // "Extraire §": the tagged lines holding given strings become tagged texts of
    // EXTRAITS_2/<name>/SORVEN_TT, each under the header of its document.
    void smn_ext2_Click();
    // "Extraire phrases sur expressions": the sentences holding "un de ces" or "une de ces" become raw
    // texts of EXTRAITS/un de ces/ARCHIVE_BRUT.
    void smn_extrexpr_Click();
    // "Quantifier occurrences": the occurrences of a key in the plain texts, totalled by the year of
    // the text names, into REPERAGES/<key>.txt.
    void smn_qtoc_Click();
    // "Extraire Documents": the documents whose plain text holds a key, copied whole from the tagged
    // texts into EXTRAITS_DOCS/<key>/SORVEN_TT.
    void smn_extd_Click();

private:
    Form1Members& form_;
};

}  // namespace vd
