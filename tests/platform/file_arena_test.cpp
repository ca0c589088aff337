#include "platform/file_arena.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

// A part of a file read here is copied as the arena read it: a mapped file's from the file held open,
// even once another file has taken its name, and a small file's from memory.
TEST(FileArena, CopiesAPartAsTheFileWasRead) {
    const fs::path root = fs::path(VIRDALON_SCRATCH) / "FileArenaCopy";
    fs::remove_all(root);
    fs::create_directories(root);
    std::string large(5 << 20, '\0'), small = "small file\r\n";
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 31 % 251);
    std::ofstream(root / "large.bin", std::ios::binary) << large;
    std::ofstream(root / "small.txt", std::ios::binary) << small;

    FileArena arena;
    const std::string_view mapped = *arena.read(root / "large.bin", "large.bin", FileArena::Pages::on_demand);
    const std::string_view kept = *arena.read(root / "small.txt", "small.txt");
    // The name now shows other bytes; the arena still reads the file it mapped.
    std::ofstream(root / "other.bin", std::ios::binary) << std::string(large.size(), 'x');
    fs::rename(root / "other.bin", root / "large.bin");

    for (const auto& [from, size] : {std::pair<std::size_t, std::size_t>{0, 4096}, {12345, 65536}, {large.size() - 77, 77}}) {
        std::string copied(size, '?');
        arena.copy(mapped.substr(from, size), copied.data());
        EXPECT_TRUE(copied == std::string_view(large).substr(from, size)) << from;
    }
    std::string copied(4, '?');
    arena.copy(kept.substr(6, 4), copied.data());
    EXPECT_EQ(copied, "file");
    EXPECT_TRUE(arena.mapped(mapped.substr(12345, 10)));
    EXPECT_FALSE(arena.mapped(kept));
}
