#pragma once
// The tagging window's file tools: "Conversion XML-TXM", the three folder catalogues, the character-set
// conversions, the reshaping of files ("Gros fichiers sans lignes", "Concaténer des fichiers", the
// uncalled long-line cutter) and "Extraction Taltac".

#include <string>
#include <string_view>

#include "members/form2_members.h"

namespace vd {

class FileToolsCommands {
public:
    // Binds the entries of "&Système de fichiers", "Conversion UTF-8 > ANSI" and "Extraction Taltac".
    explicit FileToolsCommands(Form2Members& form);
    FileToolsCommands(const FileToolsCommands&) = delete;
    FileToolsCommands& operator=(const FileToolsCommands&) = delete;

    // "Conversion XML-TXM": the list chosen; ARCHIVE_XMLTXM and ARCHIVE_XMLTEI; "Terminé". Without the
    // settings source_export and responsable_export it says which key to set and does nothing.
    void smn_xmltxm_Click();
    // "Catalogue d'un dossier (rang direct)": LISTE_FICHIERS.txt; "Terminé. <n> fichiers".
    void smn_catados_Click();
    // "Catalogue dossiers": CATALOGUE_DOSSIERS.txt; "Terminé. <n> dossiers. <time>".
    void smn_catdos_Click();
    // "Catalogue complet d'un dossier": <folder>_CATALOGUE.txt; "Terminé. <n> fichiers. <time>".
    void smn_catdos2_Click();
    // "Conversion UTF8>ANSI": the chosen file into <file>_ANSI.txt; "Terminé en <time>".
    void smn_utf8_Click();
    // "Conversion UTF-8 > ANSI": ARCHIVE_U8/<name>.<suffix> of a list into ARCHIVE/<name>.txt;
    // "Terminé en <time>". Without ARCHIVE_U8 its message, and the command stops.
    void smn_UTF_Click();
    // "transillération russe": the chosen file into <file>_TRUS.txt; no message.
    void smn_trrus_Click();
    // "Gros fichiers sans lignes": the chosen file into <file>_REMIS.txt; "Terminé".
    void smn_gfsl_Click();
    // "Concaténer des fichiers": CONCAT.txt beside the list; no message.
    void smn_concat_Click();
    // "Extraction Taltac": dico/EXTRACTION_TALTAC.txt; the times and "<n> entrées." on Picture4.
    void smn_ext_Click();

    // Cuts the lines of 120,000 characters or more of `dossier_source`\<name>.txt, which it rewrites,
    // with a trace in the file of the setting fichier_trace_verif (c:/verif.txt by default). A line that
    // needs a tenth pass shows "Erreur" and stops the command, the text left as it was.
    void COUPER_LIGNES_LONGUES(std::string_view dossier_source, std::string_view name);

private:

    Form2Members& form_;
};

}  // namespace vd
