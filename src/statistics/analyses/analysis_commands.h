#pragma once
// The statistical tests of the statistics window's "&Analyses" menu: "Spécificités", "chi_deux",
// "Comparer 2 matrices de cooc", "Spearman", "Binomiale-essai", "Binomiale étendue", "Zipf" and
// "Variété par 1000".

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "members/form3_members.h"
#include "statistics/analyses/binomial.h"

namespace vd {

class AnalysisCommands {
public:
    // Binds the menu entries.
    explicit AnalysisCommands(Form3Members& form);

    void smn_sepc_Click();     // "Spécificités": SPECIFICITES.txt beside the specific lexicon
    void Smn_x2_Click();       // "chi_deux": the three CHI-DEUX files in a folder named after the matrix
    void smn_compmat_Click();  // "Comparer 2 matrices de cooc": the _COMP_ file beside the first matrix
    void smn_spear_Click();    // "Spearman": the _SPEARMAN.txt file beside the list
    void smn_binom_Click();    // "Binomiale-essai": B(k) and the tails, presented nowhere
    void smn_bnmxl_Click();    // "Binomiale étendue": the same
    void smn_zipf_Click();     // "Zipf": the _ZIPF file beside the lexicon
    void smn_v1000_Click();    // "Variété par 1000": VARIETE_<stamp>.txt in the corpus folder

    // What the last binomial command left: the span, the triangle, B(k) and the tails.
    const BinomialMembers& last_binomial() const { return last_binomial_; }

private:
    // The open-file dialog of the window titled `title`; nothing when cancelled.
    std::optional<std::string> choose_file(std::string_view title);
    void run_binomial();

    Form3Members& form_;
    BinomialMembers last_binomial_;
};

}  // namespace vd
