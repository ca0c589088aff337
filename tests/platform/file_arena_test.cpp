#include "platform/file_arena.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/failure.h"

using namespace vd;
namespace fs = std::filesystem;

// Files read into the arena keep their bytes where they are while more files come after them, small ones
// sharing blocks, one of megabytes mapped; a missing name and a folder read as no file.
TEST(FileArena, KeepsEveryFileWholeWhereItWasRead) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "FileArena";
    fs::remove_all(root);
    fs::create_directories(root / "folder");
    std::vector<std::string> contents;
    for (int i = 0; i < 300; ++i) contents.push_back(std::string(static_cast<std::size_t>(i * 97 % 40000), static_cast<char>('a' + i % 26)));
    contents.push_back(std::string((1 << 20) + 7, 'y'));
    contents.push_back(std::string(9 << 20, 'z'));  // mapped
    contents.push_back("");
    contents.push_back("last\r\n");
    for (std::size_t i = 0; i < contents.size(); ++i)
        std::ofstream(root / (std::to_string(i) + ".txt"), std::ios::binary) << contents[i];

    FileArena arena;
    std::vector<std::string_view> read;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::string name = std::to_string(i) + ".txt";
        const std::optional<std::string_view> bytes = arena.read(root / name, name);
        ASSERT_TRUE(bytes) << name;
        read.push_back(*bytes);
    }
    for (std::size_t i = 0; i < contents.size(); ++i) EXPECT_TRUE(read[i] == contents[i]) << i;
    EXPECT_FALSE(arena.read(root / "absent.txt", "absent.txt"));
    EXPECT_FALSE(arena.read(root / "folder", "folder"));
    EXPECT_FALSE(arena.read(root / "absent/1.txt", "absent/1.txt"));
}
