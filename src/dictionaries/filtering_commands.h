#pragma once
// The commands built on the dictionary's forms weighted by a reference corpus: "Filtrage par un corpus"
// (dico/FILTRAGE), "n-grams" of the frequent forms, "Intégration mots étrangers" (utilitaires/ETRANGERS),
// "Extraction formes et np" (the EXTRAIT_FC / EXTRAIT_NP lists of dico), and the three listing buttons of
// the system panel. Each asks its inputs first (a cancel does nothing), reads and checks everything,
// then writes.

#include <string>

namespace vd {

struct Form2Members;

class FilteringCommands {
public:
    // Binds the four menu entries and adds the three buttons to the system panel.
    explicit FilteringCommands(Form2Members& form);
    FilteringCommands(const FilteringCommands&) = delete;
    FilteringCommands& operator=(const FilteringCommands&) = delete;

    void smn_fpc_Click();   // "Filtrage par un corpus"
    void smn_ngr_Click();   // "n-grams"
    void smn_ime_Click();   // "Intégration mots étrangers" (smn_imé)
    void smn_efnp_Click();  // "Extraction formes et np"
    void Command5_Click();  // "FILTRAGE LEMMES"
    void OS_C12_Click();    // "TECH2": the same listing
    void OS_C10_Click();    // "STECH": the analyses of the ambiguous entries

private:
    std::string folder(std::string_view place) const;

    Form2Members& form_;
};

}  // namespace vd
