#include "toolkit/folder_listing.h"

namespace vd {

std::vector<std::string> LISTER_ARBORESCENCE(const FileSystem& files, std::string_view dossier_cible) {
    std::vector<std::string> liste_dossiers{std::string(dossier_cible)};
    // The folders of the current level are liste_dossiers[level_begin, level_end).
    std::size_t level_begin = 0;
    while (level_begin < liste_dossiers.size()) {
        const std::size_t level_end = liste_dossiers.size();
        for (std::size_t i = level_begin; i < level_end; ++i) {
            for (const FolderEntry& entry : files.list(liste_dossiers[i])) {
                if (!entry.is_folder) continue;
                std::string path = liste_dossiers[i];
                // A folder given with its final separator takes no second one.
                if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
                path += entry.name;
                liste_dossiers.push_back(std::move(path));
            }
        }
        level_begin = level_end;
    }
    return liste_dossiers;
}

}  // namespace vd
