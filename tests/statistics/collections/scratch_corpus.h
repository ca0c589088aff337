#pragma once
// A scratch corpus on drive d of a drive table of its own, for the tests of the statistics
// window's collections: files written as Windows-1252 bytes, read back whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace vd::testing {

class ScratchCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "c" / "KELMORAN" / "kelmo_res" / "utilitaires");
        std::filesystem::create_directories(root_ / "d");
        DriveTable drives;
        drives.map('c', root_ / "c");
        drives.map('d', root_ / "d");
        files_ = std::make_unique<FileSystem>(drives);
    }

    // Writes `lines`, each ended by CR LF, to the system path `path` (folders made first).
    void write(const std::string& path, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        files_->create_folder(std::string(folder_of(path)));
        files_->write_file(path, bytes);
    }
    std::string read(const std::string& path) const { return files_->read_file(path); }
    bool exists(const std::string& path) const { return files_->file_exists(path); }
    // The names in a folder, sorted.
    std::vector<std::string> names(const std::string& folder) const {
        std::vector<std::string> out;
        for (const FolderEntry& e : files_->list(folder)) out.push_back(e.name);
        return out;
    }

    std::filesystem::path root_;
    std::unique_ptr<FileSystem> files_;
};

}  // namespace vd::testing
