/*
 * Builds, for each test, a fresh folder tree standing for drive d, and offers a FileSystem that
 * resolves `d:/...` paths into it. SetUp lays down mostly empty resource files; a test then adds
 * dictionary and frequency lines through the helpers, which append to the bucket chosen by the
 * form's own key, and must do so before the tested code loads its tables. The two path constants
 * are what that code receives, while `resource` and `disk` give the real paths for preparing and
 * checking files.
 */
#pragma once
// A scratch drive d holding a tiny resource folder (every bucket file present, most of them empty) and
// a corpus folder, for the procedures of the correction tools.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/bytes.h"
#include "platform/text.h"
#include "tagging/segmentation/progress.h"
#include "toolkit/bucket_keys.h"

namespace vd::testing {

namespace fs = std::filesystem;

class CorrectionsFixture : public ::testing::Test {
protected:
    static constexpr std::string_view res = "d:/KELMORAN/kelmo_res";
    static constexpr std::string_view corpus = "d:/corpus";

    // The folder is named after suite and test, so tests share no files, and it is removed first
    // because the helpers append and would add to an earlier run's lines. A derived SetUp must
    // call this one before using `root_` or `files()`.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        for (const char* folder : {"dico/sorven", "dico/sorven_accents", "dico/FILTRAGE", "rescor/rescor"})
            for (std::int32_t l = 1; l < nb_length_classes; ++l)
                for (std::int32_t c = 1; c < nb_letter_classes; ++c) write(resource(folder) / FICHIER_SEAU(l, c), "");
        for (int l = 1; l <= 15; ++l)
            for (int nn = 1; nn <= 11; ++nn) {
                // Only the second number is padded to two digits: 3_07.txt, 15_11.txt.
                std::ostringstream name;
                name << l << "_" << (nn < 10 ? "0" : "") << nn << ".txt";
                write(resource("utilitaires/ETRANGERS") / name.str(), "");
            }
        for (const char* file : {"COMPOSANTS.txt", "ABREVIATIONS.txt", "romains.txt", "PREFIXES.txt"})
            write(resource("utilitaires") / file, "");
        write(resource("utilitaires/elide.txt"), "l\r\nqu\r\nd\r\njusqu\r\n");
        write(resource("utilitaires/postclit1.txt"), "moi\t1\r\nt-il\t1\r\nil\t1\r\nl'on\t1\r\n");
        // The drive is mapped before the FileSystem is built on the table; `drives_` is also
        // declared ahead of `files_`, so it is destroyed after it.
        drives_.map('d', root_ / "d");
        files_ = std::make_unique<FileSystem>(drives_);
    }

    fs::path resource(const fs::path& relative) const { return root_ / "d/KELMORAN/kelmo_res" / relative; }
    fs::path disk(const fs::path& relative) const { return root_ / "d" / relative; }

    // Appends `line` (CR LF added) to the bucket file of `form` in the resource folder `folder`.
    void bucket_line(std::string_view folder, std::string_view form, std::string_view line) {
        append(resource(std::string(folder)) / FICHIER_SEAU(CLE_ALPHA_LONGUEUR(form)), std::string(line) + "\r\n");
    }
    void dictionary(std::initializer_list<std::string_view> forms) {
        for (const std::string_view f : forms) bucket_line("dico/sorven", f, std::string(f) + ",1.N");
    }
    // {"avion", 10} becomes avion, a tab, 10; a second call adds lines and replaces none.
    void filtering(std::initializer_list<std::pair<std::string_view, int>> forms) {
        for (const auto& [f, n] : forms) bucket_line("dico/FILTRAGE", f, std::string(f) + "\t" + std::to_string(n));
    }

    // A failed ASSERT_TRUE returns from this helper alone: the test is marked as failed, but the
    // caller goes on.
    static void write(const fs::path& path, std::string_view bytes) { ASSERT_TRUE(write_bytes(path, bytes)); }
    static void append(const fs::path& path, std::string_view bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
    }
    static std::string read(const fs::path& path) { return read_bytes(path); }

    const FileSystem& files() const { return *files_; }

    fs::path root_;
    DriveTable drives_;
    std::unique_ptr<FileSystem> files_;
    NoProgress no_progress;
};

}  // namespace vd::testing
