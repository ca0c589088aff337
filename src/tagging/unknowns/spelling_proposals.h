#pragma once
// Proposals of dictionary forms for the forms of a list: by the old spellings of graphies-17.txt
// ("Graphies 17ème") and by diacritic variants ("Variantes d'accents").

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/user_text.h"

namespace vd {

// The proposals file of a list: its path less the last four characters, then "_SOLUTIONS.txt".
std::string solutions_path(std::string_view list_path);

// Writes the proposals file of the list `list_path`: for each rule of graphies-17.txt, each bucket
// (length class 1 to 15, letter class 1 to 20) and each form of the list in it, the list form, TAB and
// the known form that the rule gives, alone or after the old-ending table. Returns the path written,
// with "_2", "_3" ... before ".txt" while an earlier run's proposals hold the name.
// The list is the user's, read as saved (UTF-8 or Windows-1252) and counted in `read` when given.
std::string old_spellings(const FileSystem& files, std::string_view kelmo_res, std::string_view list_path,
                        CharsetTally* read = nullptr);

// A diacritic group row: a Windows-1252 code and the number of its group.
struct DiacriticRow {
    unsigned char code = 0;
    long long group = 0;
};

// Reads utilitaires/DIACRITIQUES.txt (`heavy`) or DIACRITIQUES_LIGHT.txt.
std::vector<DiacriticRow> load_diacritic_groups(const FileSystem& files, std::string_view kelmo_res, bool heavy);

// Every variant of `forme` by the groups: the first pass (one position changed), then up to five
// rounds built from the whole list, each adding only new strings, in the order they were made.
std::vector<std::string> accent_variants(std::string_view forme, const std::vector<DiacriticRow>& groups);

// Writes VOY_SIMPLES.txt and VOY_MULTIPLES.txt into `dossier_liste` from the forms (4 to 14
// characters; the text before a TAB) of `forms_path`, as one set; while an earlier run's lists hold the
// names, both take one suffix "_2", "_3" ... before ".txt". Returns the two names written.
std::vector<std::string> write_accent_variants(const FileSystem& files, std::string_view kelmo_res, const std::vector<DiacriticRow>& groups,
                       std::string_view dossier_liste, std::string_view forms_path, CharsetTally* read = nullptr);

}  // namespace vd
