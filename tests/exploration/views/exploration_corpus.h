#pragma once
// A small indexed corpus written for the exploration views' tests: one corpus file whose texts are
// given as their forms ("." is a full stop), each text's plain text being its forms joined by one
// blank; indexed without case distinction into d:/CORPUS/LISTE_VRDN_INDEX.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exploration/index/index_builder.h"
#include "platform/files.h"
#include "../../support/bytes.h"  // also reached from the Qt tests, whose include path differs

namespace vd::testing {

using CorpusTexts = std::vector<std::vector<std::string>>;

// Writes the per-text files of `texts` under `corpus`/SORVEN_TT, the list LISTE.txt and, when
// `short_titles` is not empty, the index's TITRE_COURT.txt; then builds the index. Each word's lemma is
// its form with the category SM, or, without `lemmas`, it has none (a corpus indexed before tagging).
inline void write_indexed_corpus(const FileSystem& files, const std::filesystem::path& corpus, const CorpusTexts& texts,
                                 const std::string& short_titles = {}, bool lemmas = true) {
    std::string counts, etiq, lexindex, nu;
    int numero = 0;
    for (const auto& text : texts) {
        ++numero;
        counts += std::to_string(text.size()) + "\r\n";
        etiq += "<---------->\r\n<VRDN_ATTR TITRE=T" + std::to_string(numero) + " >\r\n";
        lexindex += "<---------->\r\n";
        nu += "<---------->\r\n";
        std::vector<std::string> tags;  // distinct word tags, in order of first appearance
        std::vector<std::string> codes;
        std::vector<int> freq;
        std::string line;
        int k = 1;
        for (std::size_t j = 0; j < text.size(); ++j) {
            const std::string& form = text[j];
            const bool stop = form == ".";
            const std::string tag = stop ? "<PC f=. l=PT >" : lemmas ? "<M f=" + form + " l=" + form + "_SM x=s >" : "<M f=" + form + " >";
            line += (stop ? "<PC k=" : "<M k=") + std::to_string(k) + tag.substr(stop ? 3 : 2) + " ";
            nu += form + (j + 1 < text.size() ? " " : "");
            k += static_cast<int>(form.size()) + 1;
            if (stop) continue;
            const int ordinal = static_cast<int>(j) + 1;
            const int p = (ordinal - 1) / 220 + 1, r = (ordinal - 1) % 220 + 1;
            const std::string code{static_cast<char>(33 + (p - 1) / 220 + 1), static_cast<char>(33 + (p - 1) % 220 + 1),
                                   static_cast<char>(33 + r)};
            std::size_t t = 0;
            while (t < tags.size() && tags[t] != tag) ++t;
            if (t == tags.size()) {
                tags.push_back(tag);
                codes.emplace_back();
                freq.push_back(0);
            }
            codes[t] += code;
            ++freq[t];
        }
        etiq += line + "\r\n";
        nu += "\r\n";
        for (std::size_t t = 0; t < tags.size(); ++t)
            lexindex += tags[t] + "\t" + std::to_string(freq[t]) + "\t" + codes[t] + "\r\n";
    }
    const std::filesystem::path tt = corpus / "SORVEN_TT";
    write_bytes(tt / "NB_PARTITIONS/F.txt", counts);
    write_bytes(tt / "TEXTE_ETIQ/F.txt", etiq);
    write_bytes(tt / "LEXINDEX/F.txt", lexindex);
    write_bytes(tt / "TEXTE_NU/F.txt", nu);
    write_bytes(tt / "TEXTE_MIN/F.txt", nu);
    write_bytes(corpus / "LISTE.txt", "F\r\n");
    const std::vector<std::string> names{"F"};
    const std::string index = (corpus / "LISTE_VRDN_INDEX").string();
    build_exploration_index(files, {corpus.string(), names}, index, true);
    if (!short_titles.empty()) write_bytes(corpus / "LISTE_VRDN_INDEX/METADONNEES_VRDN/TITRE_COURT.txt", short_titles);
}

}  // namespace vd::testing
