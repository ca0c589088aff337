// The XML export: one document exported byte for byte in both layouts, the header's attributes, the
// characters XML forbids, and the whole command on a small tagged corpus. Every file written is parsed
// by libxml2, which reads the encoding the file declares.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "corpus_tools/xml_export.h"
#include "platform/text.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "support/bytes.h"
#include "support/headless_app.h"
#include "support/small_disk.h"
#include "toolkit/shown_path.h"

using namespace vd;
using vd::testing::HeadlessApp;
namespace fs = std::filesystem;

namespace {

// Collects, in document order, the text of every `element` (or, with `attribute`, that attribute of
// every `element`), joined by "|", as libxml2 decodes it (UTF-8).
void collect(xmlNode* node, const char* element, const char* attribute, std::string& out) {
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(element)) == 0) {
            xmlChar* value = attribute ? xmlGetProp(n, reinterpret_cast<const xmlChar*>(attribute)) : xmlNodeGetContent(n);
            if (!out.empty()) out += '|';
            if (value) out += reinterpret_cast<const char*>(value);
            xmlFree(value);
        }
        collect(n->children, element, attribute, out);
    }
}

// Parses `bytes` as an XML file (its own declaration names the encoding). Nothing when it is not well
// formed; otherwise the collected values.
std::optional<std::string> parse_xml(std::string_view bytes, const char* element, const char* attribute = nullptr) {
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "export.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return std::nullopt;
    std::string out;
    collect(xmlDocGetRootElement(doc), element, attribute, out);
    xmlFreeDoc(doc);
    return out;
}

const ExportSettings settings{"SRC", "Moi", "02/01/2024"};

ExportedDocument exported(std::string_view document) {
    ExportedDocument out;
    ExportScratch scratch;
    export_document(document, settings, out, scratch);
    return out;
}

// The n-th line (from 0) of a file, without its CR LF.
std::string line_of(const std::string& text, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) start = text.find("\r\n", start) + 2;
    return text.substr(start, text.find("\r\n", start) - start);
}

// The first document of the fixture corpus (the text after its "<VRDN"): words with lemma, category and
// inflection, a compound, punctuation with and without its form, several analyses, "&", "<" and a
// double quote, a line of blanks, an empty line, a final "<BR>", œ and €.
constexpr std::string_view document_one =
    "_ATTR SOURCE=Gazette TITRE=_Vie__locale_ DATE=2003_05_12 >\r\n"
    "<M f=Le l=le_D x=ms > <MC f=pomme_de_terre l=pomme_de_terre_SF > & <M f=œuvre l=œuvre_SF ><PC f=, l=V ><BR>\r\n"
    "   \r\n"
    "\r\n"
    "<M f=R&D l=R&D_SM > 1 < 2 <M f=du l=le.D/de.P x=ms ><M f=\"oui\" l=oui_J > 5 €<br><PC l=PT >\r\n"_w;

constexpr std::string_view head_one =
    "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\r\n"
    "<journalIssue journal=\"Gazette\" source=\"SRC\" respEd=\"Moi\" dateCreated=\"02/01/2024\">\r\n"
    "<article journal=\"Gazette\" titre=\"Vie locale\" date=\"2003_05_12\">\r\n";

constexpr std::string_view txm_one =
    "\t<p id=\"l_1\">\r\n"
    "\t\t<w id=\"w_1\" n=\"1\">\r\n\t\t\t<form>Le</form>\r\n\t\t\t<interp type=\"#lemma\">le</interp>\r\n"
    "\t\t\t<interp type=\"#pos\">D</interp>\r\n\t\t\t<interp type=\"#flex\">ms</interp>\r\n\t\t</w>\r\n"
    "\t\t<w id=\"w_2\" n=\"2\">\r\n\t\t\t<form>pomme_de_terre</form>\r\n"
    "\t\t\t<interp type=\"#lemma\">pomme_de_terre</interp>\r\n\t\t\t<interp type=\"#pos\">SF</interp>\r\n\t\t</w>\r\n"
    "\t\t<w id=\"w_3\" n=\"3\">\r\n\t\t\t<form>œuvre</form>\r\n"
    "\t\t\t<interp type=\"#lemma\">œuvre</interp>\r\n\t\t\t<interp type=\"#pos\">SF</interp>\r\n\t\t</w>\r\n"
    "\t\t<w id=\"w_4\" n=\"4\">\r\n\t\t\t<form>,</form>\r\n\t\t</w>\r\n"
    "\t</p>\r\n"
    "\t<p id=\"l_2\">\r\n\t</p>\r\n"
    "\t<p id=\"l_3\">\r\n"
    "\t\t<w id=\"w_5\" n=\"1\">\r\n\t\t\t<form>R&amp;D</form>\r\n"
    "\t\t\t<interp type=\"#lemma\">R&amp;D</interp>\r\n\t\t\t<interp type=\"#pos\">SM</interp>\r\n\t\t</w>\r\n"
    "\t\t<w id=\"w_6\" n=\"2\">\r\n\t\t\t<form>du</form>\r\n\t\t\t<interp type=\"#flex\">ms</interp>\r\n\t\t</w>\r\n"
    "\t\t<w id=\"w_7\" n=\"3\">\r\n\t\t\t<form>\"oui\"</form>\r\n"
    "\t\t\t<interp type=\"#lemma\">oui</interp>\r\n\t\t\t<interp type=\"#pos\">J</interp>\r\n\t\t</w>\r\n"
    "\t\t<w id=\"w_8\" n=\"4\">\r\n\t\t\t<form>.</form>\r\n\t\t</w>\r\n"
    "\t</p>\r\n"
    "</article>\r\n</journalIssue>\r\n"_w;

constexpr std::string_view tei_one =
    "\t<p id=\"l_1\">\r\n"
    "\t\t<w id=\"w_1\" w_n=\"1\" form=\"Le\" lemme=\"le_D\" pos=\"D\" flex=\"ms\" > </w>\r\n"
    "\t\t<w id=\"w_2\" w_n=\"2\" form=\"pomme_de_terre\" lemme=\"pomme_de_terre_SF\" pos=\"SF\" > &amp; </w>\r\n"
    "\t\t<w id=\"w_3\" w_n=\"3\" form=\"œuvre\" lemme=\"œuvre_SF\" pos=\"SF\" ></w>\r\n"
    "\t\t<w id=\"w_4\" w_n=\"4\" form=\",\" ></w>\r\n"
    "\t</p>\r\n"
    "\t<p id=\"l_2\">\r\n\t</p>\r\n"
    "\t<p id=\"l_3\">\r\n"
    "\t\t<w id=\"w_5\" w_n=\"1\" form=\"R&amp;D\" lemme=\"R&amp;D_SM\" pos=\"SM\" > 1 &lt; 2 </w>\r\n"
    "\t\t<w id=\"w_6\" w_n=\"2\" form=\"du\" flex=\"ms\" ></w>\r\n"
    "\t\t<w id=\"w_7\" w_n=\"3\" form=\"&quot;oui&quot;\" lemme=\"oui_J\" pos=\"J\" > 5 €&lt;br></w>\r\n"
    "\t\t<w id=\"w_8\" w_n=\"4\" form=\".\" ></w>\r\n"
    "\t</p>\r\n"
    "</article>\r\n</journalIssue>\r\n"_w;

TEST(XmlExport, DocumentInBothLayoutsByteForByte) {
    const ExportedDocument out = exported(document_one);
    EXPECT_EQ(out.txm, std::string(head_one) + std::string(txm_one));
    EXPECT_EQ(out.tei, std::string(head_one) + std::string(tei_one));
    EXPECT_EQ(out.words, 8);
    // libxml2 reads the declared windows-1252: œ and the escapes come back as the characters they stand for.
    EXPECT_EQ(parse_xml(out.txm, "form"), "Le|pomme_de_terre|œuvre|,|R&D|du|\"oui\"|.");
    EXPECT_EQ(parse_xml(out.tei, "w", "form"), "Le|pomme_de_terre|œuvre|,|R&D|du|\"oui\"|.");
    EXPECT_EQ(parse_xml(out.tei, "w"), " | & ||| 1 < 2 || 5 €<br>|");
}

TEST(XmlExport, HeaderAttributes) {
    struct Row {
        std::string_view name, header, journal_issue, article;
    };
    const Row rows[] = {
        {"value holding =", "_ATTR TITRE=a=b >", "<journalIssue journal=\"\" ", "<article titre=\"ab\">"},
        {"empty author and title", "_ATTR AUTEUR= TITRE= >", "<journalIssue journal=\"\" ", "<article titre=\"\">"},
        {"author with blanks", "_ATTR AUTEUR=_Jean__Dupont_ >", "<journalIssue journal=\"\" ",
         "<article auteur=\"Jean Dupont\">"},
        {"first rubric and date win", "_ATTR RUBR=Sport RUBRIQUE=Autre DATE=1 DATE=2 >", "<journalIssue journal=\"\" ",
         "<article rubrique=\"Sport\" date=\"1\">"},
        {"no attribute of the table", "_ATTR N=3 PAGE=2 >", "<journalIssue journal=\"\" ", "<article>"},
        {"no attribute at all", "_ATTR >", "<journalIssue journal=\"\" ", "<article>"},
        {"first source wins", "_ATTR SOURCE=A SOURCE=B >", "<journalIssue journal=\"A\" ", "<article journal=\"A\">"},
        // The press import's header names the journal JOURNAL; SOURCE, wherever it stands, comes first.
        {"journal of the press import", "_ATTR JOURNAL=Le_Monde DATE=2012_04_01 >", "<journalIssue journal=\"Le_Monde\" ",
         "<article journal=\"Le_Monde\" date=\"2012_04_01\">"},
        {"source before journal", "_ATTR JOURNAL=J SOURCE=S >", "<journalIssue journal=\"S\" ", "<article journal=\"S\">"},
        {"quote in a value", "_ATTR SOURCE=L\"X\" >", "<journalIssue journal=\"L&quot;X&quot;\" ",
         "<article journal=\"L&quot;X&quot;\">"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ExportedDocument out = exported(std::string(r.header) + "\r\n<M f=x l=x_SM >\r\n");
        EXPECT_EQ(line_of(out.txm, 0), "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>");
        EXPECT_TRUE(line_of(out.txm, 1).starts_with(r.journal_issue)) << line_of(out.txm, 1);
        EXPECT_EQ(line_of(out.txm, 2), r.article);
        EXPECT_EQ(line_of(out.tei, 2), r.article);
        EXPECT_TRUE(parse_xml(out.txm, "form"));
        EXPECT_TRUE(parse_xml(out.tei, "w"));
    }
}

TEST(XmlExport, DocumentWithoutHeaderEndIsAHeaderAlone) {
    const ExportedDocument out = exported("_ATTR SOURCE=A TITRE=b");
    EXPECT_EQ(line_of(out.txm, 2), "<article journal=\"A\" titre=\"b\">");
    EXPECT_EQ(line_of(out.txm, 3), "</article>");
    EXPECT_TRUE(parse_xml(out.tei, "w"));
}

TEST(XmlExport, CharactersXmlForbidsAreLeftOutAndCdataEndIsEscaped) {
    // The "]]>" of the last gap forms only once the control characters between its signs are left out.
    const std::string document =
        "_ATTR TITRE=t\x02u >\r\n<M f=a\x01" "b\x81" "c\x9D l=x_SM > ]]> \x1F\x8F] ]\x01]\x02>\r\n";
    const ExportedDocument out = exported(document);
    EXPECT_NE(out.txm.find("<article titre=\"tu\">"), std::string::npos);
    EXPECT_NE(out.txm.find("<form>abc</form>"), std::string::npos);
    EXPECT_NE(out.tei.find("form=\"abc\" lemme=\"x_SM\" pos=\"SM\" > ]]&gt; ] ]]&gt;</w>"), std::string::npos);
    EXPECT_EQ(parse_xml(out.txm, "form"), "abc");
    EXPECT_EQ(parse_xml(out.tei, "w"), " ]]> ] ]]>");
}

// --- The command ----------------------------------------------------------------------------------

class XmlExportCommandTest : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        drive('c', true);
        drive('d', false);
        start();
        ASSERT_EQ(press(app_->form1().window, "F2"), Window::KeyOutcome::menu_chosen);
    }
    std::string last_message() const { return dialogs_.messages().empty() ? "" : to_utf8(dialogs_.messages().back()); }
    // The box's line naming the two folders of an export.
    std::string names_folders(std::string_view suffix = "") const {
        return "\r\n" + to_utf8(written_in_folder(app_->form2().services.files, "d:/C",
                                                   {"ARCHIVE_XMLTXM" + std::string(suffix), "ARCHIVE_XMLTEI" + std::string(suffix)}));
    }
};

TEST_F(XmlExportCommandTest, ExportsEveryDocumentOfEveryListedText) {
    write("config/virdalon/settings.txt", "source_export=SRC\nresponsable_export=Moi\n");
    write("drive_d/C/REPERTOIRE.txt", "T1\r\nT2\r\n");
    // T1: text before the first header (not exported), the document above, then a document without SOURCE.
    write("drive_d/C/SORVEN_TT/T1.txt", std::string("perdu\r\n<VRDN") + std::string(document_one) +
                                            "<VRDN_ATTR TITRE=Deux RUBRIQUE=Autre RUBR=Sport >\r\n<M f=x l=x_SM >\r\n");
    write("drive_d/C/SORVEN_TT/T2.txt", "sans document\r\n");
    dialogs_.choose_file("d:/C/REPERTOIRE.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_xmltxm"));
    // The first export names its folders as a second one does.
    EXPECT_EQ(last_message(), "Terminé" + names_folders());

    EXPECT_EQ(disk("drive_d/C/ARCHIVE_XMLTXM/T1_1.txt"), std::string(head_one) + std::string(txm_one));
    EXPECT_EQ(disk("drive_d/C/ARCHIVE_XMLTEI/T1_1.txt"), std::string(head_one) + std::string(tei_one));
    const std::string head_two =
        "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\r\n"
        "<journalIssue journal=\"\" source=\"SRC\" respEd=\"Moi\" dateCreated=\"02/01/2024\">\r\n"
        "<article titre=\"Deux\" rubrique=\"Autre\">\r\n\t<p id=\"l_1\">\r\n";
    EXPECT_EQ(disk("drive_d/C/ARCHIVE_XMLTXM/T1_2.txt"),
              head_two + "\t\t<w id=\"w_1\" n=\"1\">\r\n\t\t\t<form>x</form>\r\n\t\t\t<interp type=\"#lemma\">x</interp>\r\n"
                         "\t\t\t<interp type=\"#pos\">SM</interp>\r\n\t\t</w>\r\n\t</p>\r\n</article>\r\n</journalIssue>\r\n");
    EXPECT_EQ(disk("drive_d/C/ARCHIVE_XMLTEI/T1_2.txt"),
              head_two + "\t\t<w id=\"w_1\" w_n=\"1\" form=\"x\" lemme=\"x_SM\" pos=\"SM\" ></w>\r\n\t</p>\r\n"
                         "</article>\r\n</journalIssue>\r\n");
    int files = 0;
    for (const char* folder : {"ARCHIVE_XMLTXM", "ARCHIVE_XMLTEI"})
        for (const auto& e : fs::directory_iterator(root_ / "drive_d/C" / folder)) {
            SCOPED_TRACE(e.path().string());
            EXPECT_TRUE(parse_xml(disk_content(e.path()), "article"));
            ++files;
        }
    EXPECT_EQ(files, 4);  // T2 holds no document
}

// A name too long for the disk once "_1.txt" is added (as the press import once made them) is named at
// the end and the texts after it are exported. A second export goes beside the first, both folders under
// one suffix, and leaves the first as it was; its box says where it went.
TEST_F(XmlExportCommandTest, NamesATextTooLongAndGoesBesideAnEarlierExport) {
    const std::string longest(251, 'L');  // "<name>.txt" is 255 bytes
    write("config/virdalon/settings.txt", "source_export=SRC\nresponsable_export=Moi\n");
    write("drive_d/C/REPERTOIRE.txt", longest + "\r\nT1\r\n");
    for (const std::string& name : {longest, std::string("T1")})
        write("drive_d/C/SORVEN_TT/" + name + ".txt", "<VRDN_ATTR JOURNAL=J >\r\n<M f=x l=x_SM >\r\n");
    dialogs_.choose_file("d:/C/REPERTOIRE.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_xmltxm"));
    EXPECT_EQ(last_message(), "1 texte que l'export n'a pas pu écrire : " + longest +
                                  " (nom trop long pour un fichier)\r\nDocuments exportés : 1" + names_folders());
    EXPECT_TRUE(parse_xml(disk("drive_d/C/ARCHIVE_XMLTEI/T1_1.txt"), "article"));
    EXPECT_NE(disk("drive_d/C/ARCHIVE_XMLTXM/T1_1.txt").find("<journalIssue journal=\"J\" "), std::string::npos);

    // Only the TEI folder is there: the TXM one was taken away, yet both new folders take "_2".
    fs::remove_all(root_ / "drive_d/C/ARCHIVE_XMLTXM");
    write("drive_d/C/REPERTOIRE.txt", "T1\r\n");
    write("drive_d/C/SORVEN_TT/T1.txt", "<VRDN_ATTR JOURNAL=K >\r\n<M f=x l=x_SM >\r\n");
    const auto before = vd::testing::files_under(root_ / "drive_d/C/ARCHIVE_XMLTEI");
    dialogs_.choose_file("d:/C/REPERTOIRE.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_xmltxm"));
    const std::string shown = to_utf8(shown_path(app_->form2().services.files, "d:/C"));
    EXPECT_EQ(last_message(), "Terminé\r\nFichiers écrits dans " + shown + " : ARCHIVE_XMLTXM_2, ARCHIVE_XMLTEI_2");
    EXPECT_EQ(vd::testing::files_under(root_ / "drive_d/C/ARCHIVE_XMLTEI"), before);
    EXPECT_NE(disk("drive_d/C/ARCHIVE_XMLTXM_2/T1_1.txt").find("<journalIssue journal=\"K\" "), std::string::npos);
    EXPECT_NE(disk("drive_d/C/ARCHIVE_XMLTEI_2/T1_1.txt").find("journal=\"K\" "), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "drive_d/C/ARCHIVE_XMLTXM"));
}

// An ARCHIVE_ folder that is a symbolic link (to another corpus's export, say) is never written through:
// the export goes beside it, and the folder it points to stays empty.
TEST_F(XmlExportCommandTest, ALinkedArchiveFolderIsNeverWrittenThrough) {
    write("config/virdalon/settings.txt", "source_export=SRC\nresponsable_export=Moi\n");
    write("drive_d/C/REPERTOIRE.txt", "T1\r\n");
    write("drive_d/C/SORVEN_TT/T1.txt", "<VRDN_ATTR JOURNAL=J >\r\n<M f=x l=x_SM >\r\n");
    fs::create_directories(root_ / "drive_d/AUTRE");
    for (const char* folder : {"ARCHIVE_XMLTXM", "ARCHIVE_XMLTEI"}) {
        SCOPED_TRACE(folder);
        for (const char* each : {"ARCHIVE_XMLTXM", "ARCHIVE_XMLTEI", "ARCHIVE_XMLTXM_2", "ARCHIVE_XMLTEI_2"})
            fs::remove_all(root_ / "drive_d/C" / each);
        fs::create_directory_symlink(root_ / "drive_d/AUTRE", root_ / "drive_d/C" / folder);
        dialogs_.choose_file("d:/C/REPERTOIRE.txt");
        ASSERT_TRUE(choose(app_->form2().window, "smn_xmltxm"));
        EXPECT_TRUE(last_message().starts_with("Terminé\r\nFichiers écrits dans ")) << last_message();
        EXPECT_TRUE(fs::is_symlink(root_ / "drive_d/C" / folder));
        EXPECT_TRUE(fs::is_empty(root_ / "drive_d/AUTRE"));
        EXPECT_TRUE(parse_xml(disk("drive_d/C/ARCHIVE_XMLTXM_2/T1_1.txt"), "article"));
        EXPECT_TRUE(parse_xml(disk("drive_d/C/ARCHIVE_XMLTEI_2/T1_1.txt"), "article"));
    }
}

// A tagged text of one document of 60 words.
std::string one_document() {
    std::string text = "<VRDN_ATTR JOURNAL=J >\r\n";
    for (int i = 0; i < 60; ++i) text += "<M f=chat l=chat_SM >\r\n";
    return text;
}

// A disk that fills during the export, before the first document, between the two files of one, or
// between two documents of one text: neither folder appears, nothing is left aside, and the failure
// says that the disk is full and that nothing was written.
TEST(XmlExportFullDisk, NeitherFolderAppearsAndTheFailureSaysNothingWasWritten) {
    const std::string text = one_document();
    ExportedDocument one;
    ExportScratch scratch;
    export_document(std::string_view(text).substr(5), ExportSettings{"SRC", "Moi", "02/01/2024"}, one, scratch);
    const auto pages = [](std::size_t bytes) { return (bytes + 4095) / 4096 * 4096; };
    const std::size_t pair = pages(one.txm.size()) + pages(one.tei.size());
    const std::vector<std::string> names{"T1", "T2", "T3"};
    for (const std::size_t room : {std::size_t{0}, pair + pages(one.txm.size()), 2 * pair}) {
        SCOPED_TRACE(room);
        const fs::path disk = vd::testing::test_scratch_folder();
        const std::optional<std::string> outcome = vd::testing::run_on_small_disk(
            disk, room,
            [&] {
                for (const std::string& name : names)
                    vd::testing::write_bytes(disk / "C/SORVEN_TT" / (name + ".txt"), name == "T2" ? text + text : text);
            },
            [&] {
                const FileSystem files{DriveTable()};
                std::string said;
                try {
                    export_xml_txm(files, (disk / "C").string(), names, ExportSettings{"SRC", "Moi", "02/01/2024"});
                    said = "exported";
                } catch (const Failure& failure) {
                    said = failure.what_failed();
                }
                return said + "\n" + vd::testing::paths_under(disk / "C");
            });
        if (!outcome) GTEST_SKIP() << "no memory file system can be mounted here";
        const std::size_t end_of_said = outcome->find('\n');
        // Nothing was written, and the failure says only that: no texts "done" that no folder holds.
        EXPECT_EQ(outcome->substr(0, end_of_said), "\xE9" "criture impossible (disque plein) ; rien n'a \xE9t\xE9 \xE9" "crit");
        EXPECT_EQ(outcome->substr(end_of_said + 1), "SORVEN_TT\nSORVEN_TT/T1.txt\nSORVEN_TT/T2.txt\nSORVEN_TT/T3.txt\n");
    }
}

TEST_F(XmlExportCommandTest, RefusesWithoutSettingsOrTaggedText) {
    write("drive_d/C/REPERTOIRE.txt", "T1\r\n");
    // No settings: the command names the key to set and asks nothing.
    ASSERT_TRUE(choose(app_->form2().window, "smn_xmltxm"));
    // The message names the settings file the test's session reads, in its scratch folder.
    EXPECT_TRUE(last_message().starts_with("Indiquez la source des exports XML par la clé source_export du fichier /"));
    EXPECT_TRUE(last_message().ends_with("/config/virdalon/settings.txt."));
    write("config/virdalon/settings.txt", "source_export=SRC\n");
    ASSERT_TRUE(choose(app_->form2().window, "smn_xmltxm"));
    EXPECT_NE(last_message().find("responsable_export"), std::string::npos);
    // Both set, the tagged text missing: a failure, and no folder made.
    write("config/virdalon/settings.txt", "source_export=SRC\nresponsable_export=Moi\n");
    dialogs_.choose_file("d:/C/REPERTOIRE.txt");
    ASSERT_TRUE(choose(app_->form2().window, "smn_xmltxm"));
    EXPECT_NE(last_message().find("fichier absent"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "drive_d/C/ARCHIVE_XMLTXM"));
    // A session open: refused before anything.
    app_->form2().session_open = true;
    ASSERT_TRUE(choose(app_->form2().window, "smn_xmltxm"));
    EXPECT_NE(last_message().find("Une session est en cours"), std::string::npos);
    app_->form2().session_open = false;
}

}  // namespace
