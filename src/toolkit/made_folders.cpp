#include "toolkit/made_folders.h"

namespace vd {

MadeFolders::~MadeFolders() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) files_.remove_empty_folder(*it);
}

void MadeFolders::make(std::string_view path) {
    if (files_.folder_exists(path)) return;
    files_.create_folder(path);
    // Noted without a separator at its end ("ARCHIVE_XMLTXM/"), so that it names the folder itself.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
    made_.emplace_back(path);
}

}  // namespace vd
