#pragma once
// A small exploration index built by "Indexer" from per-text files written here, for the tests of what
// the opening and the queries make of an index damaged, of another version or holding another index's
// files.

#include <filesystem>
#include <string>
#include <utility>

#include "exploration/index/index_builder.h"
#include "platform/files.h"
#include "support/bytes.h"

namespace vd::testing {

// The per-text code of the token at ordinal n of its text.
inline std::string partition_code(int n) {
    const int partition = (n - 1) / 220 + 1, rank = (n - 1) % 220 + 1;
    return {static_cast<char>(33 + (partition - 1) / 220 + 1), static_cast<char>(33 + (partition - 1) % 220 + 1),
            static_cast<char>(33 + rank)};
}

// Three texts of 230, 10 and 5 tokens (two pages): "chat" opens texts 1 and 2, "chien" is token 225
// of text 1 and token 5 of text 3, full stops elsewhere; each header carries a title. With `chat_in_text_3`,
// another corpus of the same size: "chat" opens text 3 too. With `swapped`, the same words with the same
// counts, "chat" and "chien" exchanged in text 1 (chien first, chat 225th). The index is LISTE_VRDN_INDEX
// of root/CORPUS (whose list is LISTE.txt, naming F, and whose tagged text is SORVEN_TT/F.txt), built
// afresh (root emptied first), without case distinction; its path is returned. With `first_size`, text 1
// holds that many tokens (full stops past the 225th).
inline std::filesystem::path build_index(const std::filesystem::path& root, bool chat_in_text_3 = false,
                                         bool swapped = false, int first_size = 230) {
    std::filesystem::remove_all(root);
    const std::filesystem::path tt = root / "CORPUS/SORVEN_TT";
    const int sizes[] = {first_size, 10, 5};
    std::string counts, etiq, lexindex, nu, tagged;
    for (int t = 0; t < 3; ++t) {
        counts += std::to_string(sizes[t]) + "\r\n";
        etiq += "<---------->\r\n<VRDN_ATTR TITRE=T" + std::to_string(t + 1) + " >\r\n";
        lexindex += "<---------->\r\n";
        nu += "<---------->\r\n";
        int chat = t < 2 || chat_in_text_3 ? 1 : 0;
        int chien = t == 0 ? 225 : t == 2 ? 5 : 0;
        if (swapped && t == 0) std::swap(chat, chien);
        for (int i = 1; i <= sizes[t]; ++i) {
            const std::string k = std::to_string(2 * i - 1);
            etiq += i == chat    ? "<M k=" + k + " f=chat l=chat_SM x=s >"
                    : i == chien ? "<M k=" + k + " f=chien l=chien_SM x=s >"
                                 : "<PC k=" + k + " f=. l=PT >";
            nu += i == chat ? "chat " : i == chien ? "chien " : ". ";
        }
        etiq += "\r\n";
        nu += "\r\n";
        tagged += etiq.substr(etiq.rfind("<VRDN_ATTR"));
        const std::string chat_line = chat ? "<M f=chat l=chat_SM x=s >\t1\t" + partition_code(chat) + "\r\n" : "";
        const std::string chien_line = chien ? "<M f=chien l=chien_SM x=s >\t1\t" + partition_code(chien) + "\r\n" : "";
        lexindex += chat < chien || !chien ? chat_line + chien_line : chien_line + chat_line;
    }
    // The tagged text the per-text files were made from, and the list of the corpus.
    write_bytes(tt / "F.txt", tagged);
    write_bytes(root / "CORPUS/LISTE.txt", "F\r\n");
    write_bytes(tt / "NB_PARTITIONS/F.txt", counts);
    write_bytes(tt / "TEXTE_ETIQ/F.txt", etiq);
    write_bytes(tt / "LEXINDEX/F.txt", lexindex);
    write_bytes(tt / "TEXTE_NU/F.txt", nu);
    const FileSystem files{DriveTable{}};
    const std::filesystem::path index = root / "CORPUS/LISTE_VRDN_INDEX";
    build_exploration_index(files, {(root / "CORPUS").string(), {"F"}}, index.string(), true);
    return index;
}

}  // namespace vd::testing
