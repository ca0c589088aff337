// "Conversion XML-TXM" over a scratch corpus: the input, cut at NUL bytes, gives the settings
// source_export and responsable_export, then one tagged text, exported through the command.
//
// Promised: a pair of files per document (per "<VRDN" of the text), each well formed: markup balanced,
// attributes quoted and not repeated, no "<" in text or values, "&" only as an entity reference, no
// "]]>" in text, no control character but TAB, CR and LF, none of the five bytes Windows-1252 leaves
// undefined; the words counted are the words of the documents.

#include <set>

#include "corpus_tools/xml_export.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.';
}

// Whether `text` (character data or an attribute value) holds only what XML allows unescaped there.
bool plain_data(std::string_view text, bool attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 32 && c != '\t' && c != '\r' && c != '\n') || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 ||
            c == 0x9D || c == '<')
            return false;
        if (attribute && c == '"') return false;
        if (!attribute && c == '>' && i >= 2 && text[i - 1] == ']' && text[i - 2] == ']') return false;
        if (c == '&') {
            const std::string_view rest = text.substr(i);
            if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;") &&
                !rest.starts_with("&quot;") && !rest.starts_with("&apos;"))
                return false;
        }
    }
    return true;
}

// Whether `xml` is a well-formed document of the export's kind: a declaration, then elements.
bool well_formed(std::string_view xml) {
    if (!xml.starts_with("<?xml ")) return false;
    std::size_t at = xml.find("?>");
    if (at == std::string_view::npos) return false;
    at += 2;
    std::vector<std::string_view> open;
    bool root_seen = false;
    while (at < xml.size()) {
        const std::size_t lt = xml.find('<', at);
        const std::string_view text = xml.substr(at, lt == std::string_view::npos ? std::string_view::npos : lt - at);
        if (!plain_data(text, false)) return false;
        if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos) return false;
        if (lt == std::string_view::npos) break;
        at = lt + 1;
        const bool closing = at < xml.size() && xml[at] == '/';
        if (closing) ++at;
        const std::size_t name_start = at;
        while (at < xml.size() && name_char(xml[at])) ++at;
        const std::string_view name = xml.substr(name_start, at - name_start);
        if (name.empty()) return false;
        if (closing) {
            while (at < xml.size() && (xml[at] == ' ' || xml[at] == '\t' || xml[at] == '\r' || xml[at] == '\n')) ++at;
            if (at >= xml.size() || xml[at] != '>' || open.empty() || open.back() != name) return false;
            open.pop_back();
            ++at;
            continue;
        }
        if (open.empty() && root_seen) return false;
        std::set<std::string_view> attributes;
        for (;;) {
            const std::size_t blanks = at;
            while (at < xml.size() && (xml[at] == ' ' || xml[at] == '\t' || xml[at] == '\r' || xml[at] == '\n')) ++at;
            if (at >= xml.size()) return false;
            if (xml[at] == '>' || xml.substr(at).starts_with("/>")) break;
            if (at == blanks) return false;  // attributes are separated by white space
            const std::size_t attribute_start = at;
            while (at < xml.size() && name_char(xml[at])) ++at;
            const std::string_view attribute = xml.substr(attribute_start, at - attribute_start);
            if (attribute.empty() || !attributes.insert(attribute).second) return false;
            if (xml.substr(at, 2) != "=\"") return false;
            at += 2;
            const std::size_t quote = xml.find('"', at);
            if (quote == std::string_view::npos || !plain_data(xml.substr(at, quote - at), true)) return false;
            at = quote + 1;
        }
        root_seen = true;
        if (xml[at] == '/') {
            at += 2;
        } else {
            open.push_back(name);
            ++at;
        }
    }
    return open.empty() && root_seen;
}

}  // namespace

VD_FUZZ_ENTRY(xml_export) {
    static fuzz::ScratchFolder scratch("xml_export");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    ExportSettings settings;
    settings.source = fuzz::take_piece(input);
    settings.responsable = fuzz::take_piece(input);
    settings.date_created = "02/01/2024";
    const fs::path corpus = fuzz::fresh_folder(scratch, "CORPUS");
    fs::create_directories(corpus / "SORVEN_TT");
    fuzz::put_file(corpus / "SORVEN_TT" / "t.txt", input);

    ExportTotals totals;
    try {
        totals = export_xml_txm(files, corpus.string(), {"t"}, settings);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(false, "the text is there: nothing fails");
    }
    std::size_t documents = 0;
    for (std::size_t at = input.find("<VRDN"); at != std::string_view::npos; at = input.find("<VRDN", at + 5)) ++documents;
    fuzz::check(totals.documents == static_cast<std::int64_t>(documents), "a pair of files per document");
    std::int64_t words = 0;
    for (std::size_t d = 1; d <= documents; ++d) {
        const std::string name = "t_" + std::to_string(d) + ".txt";
        const std::string txm = fuzz::file_bytes(corpus / "ARCHIVE_XMLTXM" / name);
        const std::string tei = fuzz::file_bytes(corpus / "ARCHIVE_XMLTEI" / name);
        fuzz::check(well_formed(txm), "the XML-TXM file is well formed");
        fuzz::check(well_formed(tei), "the TEI file is well formed");
        for (std::size_t at = tei.find("<w id="); at != std::string::npos; at = tei.find("<w id=", at + 1)) ++words;
    }
    fuzz::check(totals.words == words, "the words counted are the words written");
    return 0;
}
