#include "exploration/index/index_builder.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/eventually.h"
#include "support/small_disk.h"

#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/text.h"
#include "exploration/index/unit_record.h"
#include "tagging/segmentation/text_indexer.h"

using namespace vd;
namespace fs = std::filesystem;
using vd::testing::read_bytes;
using vd::testing::write_bytes;

namespace {

std::size_t files_in(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Every entry of a folder, by its path inside it: the bytes of a file, "/" for a folder.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries[fs::relative(entry.path(), folder).string()] = entry.is_directory() ? "/" : read_bytes(entry.path());
    return entries;
}

// The saved results a user leaves in an index: a concordance, a distribution table, the map marks.
const std::map<std::string, std::string> saves = {
    {"SAUVEGARDES/CONCORDANCES/maison_20240105_101112.txt", "concordance\r\n"},
    {"SAUVEGARDES/DISTRIBUTIONS/maison_A_20240105_101113.txt", "\t1\t2\r\nbrut\t1\t1\r\ner\t0\t0\r\n"},
    {"SAUVEGARDES/marque_afc_datata.txt", "1\r\n0\r\n"},
};

void write_saves(const fs::path& index) {
    for (const auto& [path, bytes] : saves) write_bytes(index / path, bytes);
}

// An index's snapshot as it is once the saves of the index it replaced are in it.
std::map<std::string, std::string> with_saves(std::map<std::string, std::string> entries) {
    for (const auto& [path, bytes] : saves) entries[path] = bytes;
    return entries;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The hidden entries of a folder: an index being built, set aside, waiting for its name.
std::set<std::string> hidden_in(const fs::path& folder) {
    std::set<std::string> names = names_in(folder);
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("."); });
    return names;
}

// One corpus file of two texts as the per-text indexing writes it: "Maison chats." and "maison chats le",
// "le" being a short frequent form whose occurrences are not recorded.
class IndexBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        const fs::path tt = root_ / "SORVEN_TT";
        write_bytes(tt / "NB_PARTITIONS/F.txt", "3\r\n3");
        write_bytes(tt / "TEXTE_ETIQ/F.txt",
                    "<---------->\r\n<VRDN_ATTR JOURNAL=X >\r\n"
                    "<M k=1 f=Maison l=maison_SF x=s >Maison <M k=8 f=chats l=chat_SM x=p >chats<PC k=13 f=. l=PT >.\r\n"
                    "<---------->\r\n<VRDN_ATTR DATE=\"2\" >\r\n"
                    "<M k=1 f=maison l=maison_SF x=s >maison <M k=8 f=chats l=chat_SM x=p >chats "
                    "<M k=14 f=le l=le_D x=ms >le\r\n");
        write_bytes(tt / "LEXINDEX/F.txt",
                    "<---------->\r\n<M f=Maison l=maison_SF x=s >\t1\t\"\"\"\r\n<M f=chats l=chat_SM x=p >\t1\t\"\"#\r\n"
                    "<---------->\r\n<M f=maison l=maison_SF x=s >\t1\t\"\"\"\r\n<M f=chats l=chat_SM x=p >\t1\t\"\"#\r\n"
                    "<M f=le l=le_D x=ms >\t1\t!\r\n");
        write_bytes(tt / "TEXTE_NU/F.txt", "<---------->\r\nMaison chats.\r\n<---------->\r\nmaison chats le\r\n");
        DriveTable drives;
        files_ = std::make_unique<FileSystem>(drives);
    }

    std::string folder() const { return (root_ / "LISTE_VRDN_INDEX").string(); }
    std::string read(std::string_view relative) const { return read_bytes(root_ / "LISTE_VRDN_INDEX" / relative); }
    void build(bool sans_casse, const std::vector<std::string>& names = {"F"}) {
        build_exploration_index(*files_, {root_.string(), names}, folder(), sans_casse);
    }

    fs::path root_;
    std::unique_ptr<FileSystem> files_;
};

}  // namespace

TEST_F(IndexBuilder, WritesTheWholeFolderWithoutCaseDistinction) {
    build(true);
    EXPECT_EQ(read("TEXTE_ETIQUETE/1.txt"),
              "<M k=1 f=Maison l=maison_SF x=s ><M k=8 f=chats l=chat_SM x=p ><PC k=13 f=. l=PT >"
              "<M k=1 f=maison l=maison_SF x=s ><M k=8 f=chats l=chat_SM x=p ><M k=14 f=le l=le_D x=ms >");
    EXPECT_EQ(read("LONPARTS_M.txt"), "3\r\n6\r\n");
    EXPECT_EQ(read("TEXTE_AFFICHE/2.txt"), "maison chats le\r\n");
    EXPECT_EQ(read("controle.txt"), "1\tJOURNAL\r\n2\tDATE\r\n");
    EXPECT_EQ(read("METADONNEES_VRDN/index.txt"), "JOURNAL\r\nDATE\r\n");
    EXPECT_EQ(read("METADONNEES_VRDN/JOURNAL.txt"), "X\r\n\r\n");
    EXPECT_EQ(read("METADONNEES_VRDN/DATE.txt"), "\r\n2\r\n");

    // Two full tags, one form; positions 1 and 4 (text 2 starts after the 3 tokens of text 1).
    EXPECT_EQ(read("LEXINDEX/6m.txt"),
              "<M f=Maison l=maison_SF x=s >\t1\t\"\"\"\r\n<M f=maison l=maison_SF x=s >\t1\t\"\"%\r\n");
    EXPECT_EQ(read("LEXINDEX/5c.txt"), "<M f=chats l=chat_SM x=p >\t2\t\"\"#\"\"&\r\n");
    EXPECT_EQ(read("LEXINDEX/2l.txt"), "<M f=le l=le_D x=ms >\t1\t\r\n");
    EXPECT_EQ(read("LEXINDEX_F/6m.txt"), "maison\t2\t<M f=Maison l=maison_SF x=s ><M f=maison l=maison_SF x=s >\r\n");
    EXPECT_EQ(read("LEXINDEX_L/6m.txt"), "maison_SF\t2\t<M f=Maison l=maison_SF x=s ><M f=maison l=maison_SF x=s >\r\n");
    EXPECT_EQ(read("LEXINDEX_L/4c.txt"), "chat_SM\t2\t<M f=chats l=chat_SM x=p >\r\n");

    // Frequencies count every repetition of a key; the tags fields hold each tag once.
    const std::string maison1 = "<M f=Maison l=maison_SF x=s >";
    const std::string maison = maison1 + "<M f=maison l=maison_SF x=s >";
    const std::string chats = "<M f=chats l=chat_SM x=p >";
    const std::string le = "<M f=le l=le_D x=ms >";
    EXPECT_EQ(read("LEXINDEX_C/CATEG.txt"),
              "SF\t4\t" + maison + "\r\nSFs\t4\t" + maison + "\r\nS\t8\t" + maison1 + chats + maison.substr(maison1.size()) + "\r\nSs\t4\t" + maison +
                  "\r\ns\t5\t" + maison + le + "\r\nfs\t2\t" + maison + "\r\nSM\t4\t" + chats + "\r\nSMp\t4\t" + chats +
                  "\r\nSp\t4\t" + chats + "\r\np\t4\t" + chats + "\r\nmp\t2\t" + chats + "\r\nD\t3\t" + le +
                  "\r\nDm\t1\t" + le + "\r\nDms\t1\t" + le + "\r\nDs\t1\t" + le + "\r\nm\t1\t" + le + "\r\nms\t1\t" +
                  le + "\r\n");

    EXPECT_EQ(read("DICTIONNAIRES/M_FORMES.txt"), "2\tmaison\r\n");
    EXPECT_EQ(read("DICTIONNAIRES/FREQUENTIEL_FORMES.txt"), "2\tchats\r\n2\tmaison\r\n1\tle\r\n");
    EXPECT_EQ(read("DICTIONNAIRES/FREQUENTIEL_LEMMES.txt"), "2\tchat_SM\r\n2\tmaison_SF\r\n1\tle_D\r\n");

    // Every bucket file is written, empty ones included, and the saving folders are there.
    for (const char* index : {"LEXINDEX", "LEXINDEX_F", "LEXINDEX_L"})
        EXPECT_EQ(files_in(root_ / "LISTE_VRDN_INDEX" / index), 300u) << index;
    EXPECT_EQ(files_in(root_ / "LISTE_VRDN_INDEX/DICTIONNAIRES"), 48u);
    EXPECT_TRUE(fs::is_directory(root_ / "LISTE_VRDN_INDEX/SAUVEGARDES/CONCORDANCES"));
    EXPECT_TRUE(fs::is_directory(root_ / "LISTE_VRDN_INDEX/SAUVEGARDES/DISTRIBUTIONS"));
    EXPECT_EQ(files_in(root_), 2u);  // SORVEN_TT and the index: no temporary folder left
}

TEST_F(IndexBuilder, CaseDistinctionKeepsTwoForms) {
    build(false);
    EXPECT_EQ(read("LEXINDEX_F/6m.txt"),
              "Maison\t1\t<M f=Maison l=maison_SF x=s >\r\nmaison\t1\t<M f=maison l=maison_SF x=s >\r\n");
    EXPECT_EQ(read("DICTIONNAIRES/M_FORMES.txt"), "1\tMaison\r\n1\tmaison\r\n");
}

TEST_F(IndexBuilder, FailuresNameTheFileAndTextAndLeaveTheOldIndex) {
    write_bytes(root_ / "LISTE_VRDN_INDEX/ancien.txt", "ancien");
    const fs::path tt = root_ / "SORVEN_TT";
    struct Row {
        const char* name;
        fs::path file;
        std::string bytes;
        std::string message;
    };
    const std::string etiq = read_bytes(tt / "TEXTE_ETIQ/F.txt");
    const std::string lexindex = read_bytes(tt / "LEXINDEX/F.txt");
    const Row rows[] = {
        {"a section too many", tt / "NB_PARTITIONS/F.txt", "3", "2 textes au lieu des 1 de NB_PARTITIONS"},
        {"tags that disagree with the count", tt / "NB_PARTITIONS/F.txt", "3\r\n4",
         "3 balises au lieu des 4 de NB_PARTITIONS au texte 2"},
        {"more tokens than positions", tt / "NB_PARTITIONS/F.txt", "3\r\n10744797",
         "le corpus passe 10744799 jetons au texte 2"},
        {"a code beyond its text", tt / "LEXINDEX/F.txt", lexindex + "<M f=x >\t1\t\"\"%\r\n", "code de partition hors du texte"},
        {"a line without its fields", tt / "LEXINDEX/F.txt", lexindex + "<M f=x >\r\n", "ligne sans tabulation"},
        {"a count that cannot be read", tt / "LEXINDEX/F.txt", lexindex + "<M f=x >\tdeux\t!\r\n",
         "effectif illisible : deux"},
        {"a missing file", tt / "TEXTE_NU/F.txt", "", "fichier absent"},
        // A metadata name whose file would be the list of names, or the file of another name.
        {"the name of the list of names", tt / "TEXTE_ETIQ/F.txt",
         etiq.substr(0, etiq.find("JOURNAL")) + "Index" + etiq.substr(etiq.find("=X")),
         "nom de métadonnée « Index » réservé à l'index, qui y range la liste des noms ; renommez-le dans l'en-tête du texte 1"},
        {"two names of one file", tt / "TEXTE_ETIQ/F.txt",
         etiq.substr(0, etiq.find("DATE")) + "journal" + etiq.substr(etiq.find("=\"2\"")),
         "nom de métadonnée « journal » confondu avec « JOURNAL » dans les fichiers de l'index ; renommez-le dans "
         "l'en-tête du texte 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string kept = read_bytes(row.file);
        if (row.bytes.empty()) fs::remove(row.file);
        else write_bytes(row.file, row.bytes);
        try {
            build(true);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& e) {
            EXPECT_NE(e.what_failed().find(from_utf8(row.message)), std::string::npos) << e.what_failed();
            EXPECT_TRUE(e.what_failed().ends_with(" ; l'index précédent est intact"_w)) << e.what_failed();
            EXPECT_NE(e.file().find("F.txt"), std::string::npos) << e.file();
        }
        write_bytes(row.file, kept);
        EXPECT_EQ(read("ancien.txt"), "ancien");
        EXPECT_EQ(files_in(root_ / "LISTE_VRDN_INDEX"), 1u);
        EXPECT_EQ(files_in(root_), 2u);
    }
    build(true);
    EXPECT_FALSE(fs::exists(root_ / "LISTE_VRDN_INDEX/ancien.txt"));
    EXPECT_EQ(read("LONPARTS_M.txt"), "3\r\n6\r\n");
}

// A metadata name that cannot be one (too long to name a file, the index's own list of names, or one
// file with another name) is refused before anything of the index is written, even when it comes in the
// last text of the corpus: no corpus file is worked through, the folder is not even made.
TEST_F(IndexBuilder, MetadataNamesAreRefusedBeforeAnythingIsWritten) {
    const fs::path tt = root_ / "SORVEN_TT";
    for (const char* folder : {"NB_PARTITIONS", "LEXINDEX", "TEXTE_NU"})
        fs::copy_file(tt / folder / "F.txt", tt / folder / "G.txt");
    const std::string etiq = read_bytes(tt / "TEXTE_ETIQ/F.txt");
    struct Row {
        const char* name;
        std::string header_name;  // in place of DATE in the last text of G
        std::string message;
    };
    const Row rows[] = {
        {"too long to name a file", std::string(300, 'N'), "... » trop long pour nommer un fichier de l'index"},
        {"the name of the list of names", "INDEX", "nom de métadonnée « INDEX » réservé à l'index"},
        {"two names of one file", "Journal", "nom de métadonnée « Journal » confondu avec « JOURNAL »"},
        {"an empty name", "DATE=1 ", "nom de métadonnée vide (« = » après un blanc)"},  // "DATE=1 ="2""
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        write_bytes(tt / "TEXTE_ETIQ/G.txt",
                    etiq.substr(0, etiq.find("DATE")) + row.header_name + etiq.substr(etiq.find("=\"2\"")));
        std::size_t worked = 0;
        ExplorationTables tables;
        try {
            build_index_folder(*files_, {root_.string(), {"F", "G"}}, folder(), true, tables,
                               [&](std::size_t, std::size_t) { ++worked; }, 2);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& e) {
            EXPECT_NE(e.what_failed().find(from_utf8(row.message)), std::string::npos) << e.what_failed();
            EXPECT_TRUE(e.what_failed().ends_with(" ; renommez-le dans l'en-tête du texte 2"_w)) << e.what_failed();
            EXPECT_NE(e.file().find("TEXTE_ETIQ/G.txt"), std::string::npos) << e.file();
        }
        EXPECT_EQ(worked, 0u);
        EXPECT_FALSE(fs::exists(folder()));
    }
}

// The early check reads the header lines that SORVEN_TT/METADONNEES keeps, not the whole tagged texts;
// the names and values written are those of the tagged texts, whose header a hand may have changed
// since: a name refused there is refused too, and no index is left.
TEST_F(IndexBuilder, HeadersAreCheckedFromTheMetadataFileAndTakenFromTheTaggedTexts) {
    const fs::path tt = root_ / "SORVEN_TT";
    const std::string headers = "<VRDN_ATTR JOURNAL=X >\r\n<VRDN_ATTR DATE=\"2\" >\r\n";
    const std::string etiq = read_bytes(tt / "TEXTE_ETIQ/F.txt");
    const auto refused = [&](const char* name, auto&& run) {
        SCOPED_TRACE(name);
        try {
            run();
            ADD_FAILURE() << "no failure";
        } catch (const Failure& e) {
            EXPECT_NE(e.what_failed().find(from_utf8("nom de métadonnée « INDEX » réservé")), std::string::npos)
                << e.what_failed();
            EXPECT_NE(e.file().find("TEXTE_ETIQ/F.txt"), std::string::npos) << e.file();
        }
        EXPECT_FALSE(fs::exists(folder()));
    };

    write_bytes(tt / "METADONNEES/F.txt", "<VRDN_ATTR INDEX=X >\r\n<VRDN_ATTR DATE=\"2\" >\r\n");
    refused("in the metadata file: before anything is written", [&] {
        ExplorationTables tables;
        build_index_folder(*files_, {root_.string(), {"F"}}, folder(), true, tables);
    });

    write_bytes(tt / "METADONNEES/F.txt", headers);
    write_bytes(tt / "TEXTE_ETIQ/F.txt", etiq.substr(0, etiq.find("JOURNAL")) + "INDEX" + etiq.substr(etiq.find("=X")));
    refused("in the tagged text alone", [&] { build(true); });

    write_bytes(tt / "TEXTE_ETIQ/F.txt", etiq.substr(0, etiq.find("JOURNAL")) + "TITRE" + etiq.substr(etiq.find("=X")));
    build(true);
    EXPECT_EQ(read("METADONNEES_VRDN/index.txt"), "TITRE\r\nDATE\r\n");
    EXPECT_EQ(read("METADONNEES_VRDN/TITRE.txt"), "X\r\n\r\n");
}

// Names past the tenth have no file in the index: the build hands them back for "Indexer" to say.
TEST_F(IndexBuilder, NamesPastTheTenthAreHandedBack) {
    const fs::path tt = root_ / "SORVEN_TT";
    std::string etiq = read_bytes(tt / "TEXTE_ETIQ/F.txt");
    etiq.replace(etiq.find("DATE=\"2\""), 8, "N1=1 N2=2 N3=3 N4=4 N5=5 N6=6 N7=7 N8=8 N9=9 N10=10 N11=11 N9=9");
    write_bytes(tt / "TEXTE_ETIQ/F.txt", etiq);
    const std::vector<std::string> left_out = build_exploration_index(*files_, {root_.string(), {"F"}}, folder(), true);
    EXPECT_EQ(left_out, (std::vector<std::string>{"N10", "N11"}));
    EXPECT_TRUE(fs::exists(root_ / "LISTE_VRDN_INDEX/METADONNEES_VRDN/N9.txt"));
    EXPECT_FALSE(fs::exists(root_ / "LISTE_VRDN_INDEX/METADONNEES_VRDN/N10.txt"));
}

// "Indexer" over an existing index keeps what the user saved in it: the old index's saved results go
// into the new one whole, the rest of the old index goes.
TEST_F(IndexBuilder, RebuildingKeepsTheSavedResults) {
    build(true);
    const std::map<std::string, std::string> fresh = snapshot(root_ / "LISTE_VRDN_INDEX");
    write_saves(root_ / "LISTE_VRDN_INDEX");
    write_bytes(root_ / "LISTE_VRDN_INDEX/ancien.txt", "ancien");
    build(true);
    EXPECT_TRUE(snapshot(root_ / "LISTE_VRDN_INDEX") == with_saves(fresh));
    EXPECT_EQ(files_in(root_), 2u);
}

// "Indexer" over an existing index, killed at several points in a process of its own: the index's name
// always holds the old index whole or the new one whole, the saved results of the old index are whole in
// the old index or in the new one (in the new one before it takes the name, between the two renames).
// What the killed run set aside goes by itself, the workbench ended: the remover it started apart goes on.
// "&Ouvrir" then finds the index whole with its saved results, and leaves nothing hidden beside it once
// its remover is done; the next run leaves the new index alone beside the corpus, with the saved results.
TEST_F(IndexBuilder, AKillAtAnyPointLeavesTheOldOrTheNewIndexWhole) {
    const fs::path tt = root_ / "SORVEN_TT";
    for (const char* folder : {"NB_PARTITIONS", "TEXTE_ETIQ", "LEXINDEX", "TEXTE_NU"})
        fs::copy_file(tt / folder / "F.txt", tt / folder / "G.txt");
    const std::vector<std::string> names{"F", "G"};
    const fs::path index = root_ / "LISTE_VRDN_INDEX";
    build_exploration_index(*files_, {root_.string(), names}, (root_ / "NOUVEAU_VRDN_INDEX").string(), true);
    const std::map<std::string, std::string> fresh = with_saves(snapshot(root_ / "NOUVEAU_VRDN_INDEX"));
    fs::remove_all(root_ / "NOUVEAU_VRDN_INDEX");

    // The saved results wherever they are beside the corpus: in an index or in a hidden folder.
    const auto saves_found = [&] {
        std::map<std::string, std::string> found;
        for (const auto& folder : fs::directory_iterator(root_)) {
            if (!fs::exists(folder.path() / "SAUVEGARDES")) continue;
            for (const auto& [path, bytes] : snapshot(folder.path() / "SAUVEGARDES"))
                if (bytes != "/") found["SAUVEGARDES/" + path] = bytes;
        }
        return found;
    };
    struct Row {
        const char* name;
        std::size_t kill_at_file;  // progress: before this corpus file is worked through
        int kill_at_rename;        // the files layer's seam: before this folder rename
        bool kill_at_end;          // once the command is done, while the old index is removed
        bool new_in_place;
        bool saves_in_new;         // the saved results have left the old index for the new one
    };
    const Row rows[] = {
        {"while the corpus is read", 2, 0, false, false, false},
        {"built, before the saves move", 0, 1, false, false, false},
        {"saves moved, before the new index takes the name", 0, 2, false, false, true},
        {"named, before the old index goes aside", 0, 3, false, true, true},
        {"while the old index is removed", 0, 0, true, true, true},
    };
    {
        constexpr unsigned threads = 2;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            build(true);  // the old index, of F alone, with a file of its own and saved results
            write_bytes(index / "ancien.txt", "ancien");
            write_saves(index);
            const std::map<std::string, std::string> whole = snapshot(index);
            std::map<std::string, std::string> old = whole;

            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int renames = 0;
                files_->set_before_rename([&](const fs::path&) {
                    if (++renames == row.kill_at_rename) std::raise(SIGKILL);
                });
                FolderRemoval removal(*files_, VIRDALON_OWN_PROGRAM);
                build_exploration_index(
                    *files_, {root_.string(), names}, index.string(), true, removal,
                    [&](std::size_t file, std::size_t) {
                        if (file == row.kill_at_file) std::raise(SIGKILL);
                    },
                    threads);
                if (row.kill_at_end) std::raise(SIGKILL);
                ::_exit(3);  // not killed
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            if (row.saves_in_new && !row.new_in_place)
                std::erase_if(old, [](const auto& entry) { return entry.first.starts_with("SAUVEGARDES"); });
            EXPECT_TRUE(snapshot(index) == (row.new_in_place ? fresh : old));
            EXPECT_TRUE(saves_found() == saves);
            if (row.kill_at_end) {
                EXPECT_TRUE(vd::testing::eventually([&] { return hidden_in(root_).empty(); }));
            }

            {
                FolderRemoval removal(*files_, VIRDALON_OWN_PROGRAM);
                settle_before_opening(*files_, index.string(), removal);
            }
            EXPECT_TRUE(snapshot(index) == (row.new_in_place ? fresh : whole));
            EXPECT_TRUE(vd::testing::eventually([&] { return hidden_in(root_).empty(); }));

            build(true, names);
            EXPECT_TRUE(snapshot(index) == fresh);
            EXPECT_EQ(names_in(root_), (std::set<std::string>{"LISTE_VRDN_INDEX", "SORVEN_TT"}));
        }
    }
}

// "Indexer" on a full disk (a small memory file system, mounted in a process of its own): the failure
// says that the disk is full and that the index in place is intact, and it is; by the time the failure
// is said, what the build wrote is gone, the disk as free as before it. So again on a rerun, the disk
// still full.
TEST_F(IndexBuilder, AFullDiskLeavesTheIndexInPlaceAndSaysSo) {
    const fs::path disk = root_ / "disque";
    fs::create_directories(disk);
    const char* const rows[] = {"the first run", "a rerun"};
    const std::vector<std::string> names{"F"};
    const std::string index = (disk / "LISTE_VRDN_INDEX").string();
    std::map<std::string, std::string> old;  // the index in place, as the child made it
    // Room for a few more pages only: the new index cannot be written whole.
    const auto issue = vd::testing::run_on_small_disk(
        disk, 8192,
        [&] {
            fs::copy(root_ / "SORVEN_TT", disk / "SORVEN_TT", fs::copy_options::recursive);
            DriveTable drives;
            FileSystem files(drives);
            build_exploration_index(files, {disk.string(), names}, index, true);
            old = snapshot(index);
        },
        [&] {
            DriveTable drives;
            FileSystem files(drives);
            struct statvfs st {};
            ::statvfs(disk.c_str(), &st);
            const auto free_before = st.f_bfree;
            std::string said;
            for (const char* row : rows) {
                std::string what = "no failure";
                FolderRemoval removal(files);
                try {
                    build_exploration_index(files, {disk.string(), names}, index, true, removal);
                } catch (const Failure& f) {
                    // As the failure is said: what is on the disk then.
                    ::statvfs(disk.c_str(), &st);
                    // The file is named as the index is to hold it, not in the hidden folder it was built in.
                    what = f.what_failed() + "\n" + (f.file().starts_with(index + "/") ? "named in the index" : f.file()) +
                           "\n" + (snapshot(index) == old ? "intact" : "changed") + "\n" +
                           std::to_string(names_in(disk).size()) + " " +
                           (st.f_bfree == free_before ? "free" : "taken");
                }
                said += std::string(row) + ": " + what + "\n";
            }
            return said;
        });
    if (!issue) GTEST_SKIP() << "no memory file system can be mounted here";
    std::string expected;
    for (const char* row : rows)  // SORVEN_TT and the index, nothing aside left, no block taken
        expected += std::string(row) + ": " +
                    std::string("écriture impossible (disque plein) ; l'index précédent est intact"_w) +
                    "\nnamed in the index\nintact\n2 free\n";
    EXPECT_EQ(*issue, expected);
}

// A full disk met by a thread working ahead on a later file, while an earlier file fails for its own
// reason: the failure said is the earlier file's, and the full disk is said with it. The later file is
// the heavier, so the pool takes it first: its writes are under way before the earlier file fails.
TEST_F(IndexBuilder, AFullDiskMetAheadIsSaidWithTheFailureBeforeIt) {
    const fs::path tt = root_ / "SORVEN_TT";
    for (const char* folder : {"NB_PARTITIONS", "TEXTE_ETIQ", "LEXINDEX", "TEXTE_NU"}) {
        const std::string f = read_bytes(tt / folder / "F.txt");
        // A: F's two texts, one of them missing from its NB_PARTITIONS; B: F's texts ten times over.
        write_bytes(tt / folder / "A.txt", std::string(folder) == "NB_PARTITIONS" ? "3" : f);
        std::string b;
        for (int i = 0; i < 10; ++i) b += (b.empty() || b.ends_with("\n") ? "" : "\r\n") + f;
        write_bytes(tt / folder / "B.txt", b);
    }
    const std::vector<std::string> names{"A", "B"};
    const auto said = [&](const FileSystem& files) {
        try {
            build_exploration_index(files, {root_.string(), names}, folder(), true, {}, 2);
        } catch (const Failure& f) {
            return f.what_failed();
        }
        return std::string("no failure");
    };
    // The first whole file a run writes is one of B's: A fails before it writes anything.
    std::uint64_t first_write = 0;
    files_->set_write_observer([&](std::uint64_t n, std::string_view what, std::string_view) {
        if (what == "write" && first_write == 0) first_write = n;
    });
    EXPECT_EQ(said(*files_), "2 textes au lieu des 1 de NB_PARTITIONS ; aucun index n'a été créé"_w);
    ASSERT_GT(first_write, 0u);
    DriveTable drives;
    FileSystem full(drives);
    full.fill_disk_at(first_write);
    EXPECT_EQ(said(full), "2 textes au lieu des 1 de NB_PARTITIONS ; écriture impossible (disque plein) ; aucun index "
                          "n'a été créé"_w);
}

// The record's tags are numbered file by file with tables kept from one file to the next: a file of many
// tags (its table grown several times) followed by a file of some of them in another order and a new
// one, on one thread so that the second file gets the first one's tables. Every position of the
// record must name its own tag, each tag listed once.
TEST_F(IndexBuilder, TheRecordNamesEachPositionsTagAfterALargeFile) {
    const auto word = [](int n) { return "w" + std::to_string(n); };
    std::vector<std::string> expected;  // the form of each corpus position
    const auto tagged = [&](const std::vector<int>& numbers) {
        std::string text = "<VRDN_ATTR TITRE=Essai >\r\n";
        for (const int n : numbers) {
            text += "<M f=" + word(n) + " >" + word(n) + " ";
            expected.push_back(word(n));
        }
        return text + "\r\n";
    };
    std::vector<int> large(3000);
    for (int n = 0; n < 3000; ++n) large[n] = n;
    const std::vector<int> small{2999, 7, 1500, 3001, 7, 0, 2048};
    const fs::path tt = root_ / "SORVEN_TT";
    for (const auto& [name, numbers] : {std::pair{"A", large}, std::pair{"B", small}}) {
        IndexFiles out;
        TextIndexer indexer;
        indexer.index(tagged(numbers), std::string(name) + ".txt", out);
        write_bytes(tt / "NB_PARTITIONS" / (std::string(name) + ".txt"), out.nb_partitions);
        write_bytes(tt / "TEXTE_ETIQ" / (std::string(name) + ".txt"), out.texte_etiq);
        write_bytes(tt / "LEXINDEX" / (std::string(name) + ".txt"), out.lexindex);
        write_bytes(tt / "TEXTE_NU" / (std::string(name) + ".txt"), out.texte_nu);
    }
    ExplorationTables tables;
    build_index_folder(*files_, {root_.string(), {"A", "B"}}, folder(), false, tables, {}, 1);

    std::vector<std::string> tags;
    std::vector<std::string_view> lines;
    const std::string tags_text = read(unit_record_tags_file);
    split_lines(tags_text, lines);
    for (const std::string_view line : lines)
        if (!line.empty()) tags.emplace_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(tags.size(), 3001u);
    EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), tags.size());
    const std::string numbers = read(unit_record_file);
    ASSERT_EQ(numbers.size(), 4 * expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const auto* b = reinterpret_cast<const unsigned char*>(numbers.data() + 4 * p);
        const std::uint32_t n = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        ASSERT_LT(n, tags.size());
        EXPECT_NE(tags[n].find("f=" + expected[p] + " "), std::string::npos) << p << ": " << tags[n];
    }
}

TEST_F(IndexBuilder, ALineThatOnlyBeginsAHeaderOpensNoTextForTheIndexingNorForTheBuilder) {
    // "<VRDN_ATTR " alone (a header cut by a line feed of its own) is no header for the per-text indexing,
    // which counts no token before the first header: "chat" belongs to no text, and the builder, reading
    // the same lines by the same rule, finds the one token NB_PARTITIONS counts.
    IndexFiles out;
    TextIndexer indexer;
    indexer.index("<VRDN_ATTR \r\n<M f=chat >chat\r\n<VRDN_ATTR TITRE=Essai >\r\n<M f=chien >chien\r\n", "A.txt", out);
    ASSERT_EQ(out.nb_partitions, "1");
    const fs::path tt = root_ / "SORVEN_TT";
    write_bytes(tt / "NB_PARTITIONS/A.txt", out.nb_partitions);
    write_bytes(tt / "TEXTE_ETIQ/A.txt", out.texte_etiq);
    write_bytes(tt / "LEXINDEX/A.txt", out.lexindex);
    write_bytes(tt / "TEXTE_NU/A.txt", out.texte_nu);
    ExplorationTables tables;
    build_index_folder(*files_, {root_.string(), {"A"}}, folder(), false, tables, {}, 1);
    EXPECT_EQ(read(unit_record_tags_file), "<M f=chien >\t1\r\n");
}
