#include "corpus_tools/xml_export.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/result_folder.h"
#include "toolkit/stamped_names.h"
#include "toolkit/list_run.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

// What a byte needs in XML: kept, left out, or replaced (the five special cases are told apart by the
// byte itself).
enum class XmlByte : std::uint8_t { keep, drop, special };

constexpr std::array<XmlByte, 256> xml_bytes = [] {
    std::array<XmlByte, 256> table{};
    for (int c = 0; c < 32; ++c) table[c] = XmlByte::drop;
    table['\t'] = table['\r'] = table['\n'] = XmlByte::keep;
    for (int c : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) table[c] = XmlByte::drop;
    table['&'] = table['<'] = table['>'] = table['"'] = XmlByte::special;
    return table;
}();

// Appends to a string through a cursor, room made in large steps, so that the many short pieces of a
// word's markup are plain copies. finish() gives the string its final size.
class Sink {
public:
    Sink(std::string& out, std::size_t expected) : out_(out) {
        out_.clear();
        out_.resize(expected);
        p_ = out_.data();
        end_ = p_ + out_.size();
    }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    void finish() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }

    template <std::size_t N>
    void put(const char (&text)[N]) {
        room(N - 1);
        std::memcpy(p_, text, N - 1);
        p_ += N - 1;
    }
    void put(std::string_view text) {
        room(text.size());
        std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
    }
    void put(char c) {
        room(1);
        *p_++ = c;
    }
    void append(const char* data, std::size_t n) { put(std::string_view(data, n)); }
    // A whole number from 0, in decimal.
    void number(std::int64_t value) {
        char digits[20];
        char* d = digits + sizeof digits;
        do {
            *--d = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        put(std::string_view(d, static_cast<std::size_t>(digits + sizeof digits - d)));
    }

private:
    void room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) grow(n);
    }
    void grow(std::size_t n) {
        const std::size_t used = static_cast<std::size_t>(p_ - out_.data());
        out_.resize(std::max(out_.size() * 2, used + n + 4096));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    std::string& out_;
    char* p_;
    char* end_;
};

// Whether the two characters written before byte `at` of `value` are "]]": the bytes dropped between
// them are not written, so "]]" and ">" meet in the output across them.
bool after_two_brackets(std::string_view value, std::size_t at) {
    int brackets = 0;
    while (at > 0 && brackets < 2) {
        const char c = value[--at];
        if (xml_bytes[static_cast<unsigned char>(c)] == XmlByte::drop) continue;
        if (c != ']') return false;
        ++brackets;
    }
    return brackets == 2;
}

// Appends `value` as XML character data (`attribute`: as an attribute value between double quotes).
template <typename Out>
void append_escaped(Out& out, std::string_view value, bool attribute) {
    std::size_t run = 0;  // start of the stretch of bytes kept as they are
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        const XmlByte kind = xml_bytes[c];
        if (kind == XmlByte::keep) continue;
        if (kind == XmlByte::special) {
            std::string_view entity;
            if (c == '&') entity = "&amp;";
            else if (c == '<') entity = "&lt;";
            else if (c == '"') entity = attribute ? "&quot;" : "";
            else if (after_two_brackets(value, i)) entity = "&gt;";  // "]]>" ends CDATA
            if (entity.empty()) continue;
            out.append(value.data() + run, i - run);
            out.append(entity.data(), entity.size());
        } else {
            out.append(value.data() + run, i - run);
        }
        run = i + 1;
    }
    out.append(value.data() + run, value.size() - run);
}

template <typename Out>
void append_quoted(Out& out, std::string_view value) {
    out.append("\"", 1);
    append_escaped(out, value, true);
    out.append("\"", 1);
}

// The pieces of a value cut at "_", empty ones dropped, joined by one blank ("_Vie__locale_": "Vie locale").
std::string blanks_for_underscores(std::string_view value, StringSplit& split) {
    DECOUPER_SANS_VIDES(value, "_", split);
    std::string joined;
    for (std::string_view piece : split) {
        if (!joined.empty()) joined += ' ';
        joined += piece;
    }
    return joined;
}

// The header's attributes as the article and the journal issue carry them.
struct ArticleHeader {
    std::string attributes;  // each attribute followed by one blank
    std::string journal;     // the first SOURCE value, else the first JOURNAL value; empty without either
};

ArticleHeader read_header(std::string_view header, StringSplit& split) {
    // Cut at "=", then join again a piece holding no blank to the one after it: such a piece is part of
    // a value that held an "=" ("TITRE=a=b" gives the title "ab").
    DECOUPER_CHAINE(header, "=", split);
    std::vector<std::string> pieces(split.begin(), split.end());
    for (std::size_t k = 1; k + 1 < pieces.size();) {
        if (pieces[k].find(' ') == std::string::npos) {
            pieces[k] += pieces[k + 1];
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        } else {
            ++k;
        }
    }

    const auto attribute_name = [&](std::size_t k) {
        std::string_view name = pieces[k];
        if (const std::size_t blank = name.find(' '); blank != std::string_view::npos) name.remove_prefix(blank + 1);
        return name;
    };
    // The press import names the journal JOURNAL: a header without SOURCE takes its journal from there.
    std::string_view journal_name = "JOURNAL";
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k)
        if (attribute_name(k) == "SOURCE") journal_name = "SOURCE";

    ArticleHeader out;
    // A name met again, or RUBR and RUBRIQUE together, would give a repeated attribute: the first wins.
    bool journal = false, titre = false, auteur = false, rubrique = false, date = false;
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
        const std::string_view name = attribute_name(k);
        std::string_view value = pieces[k + 1];
        value = value.substr(0, value.find(' '));
        if (name == journal_name && !journal) {
            journal = true;
            out.journal = value;
            out.attributes += "journal=";
            append_quoted(out.attributes, value);
        } else if (name == "TITRE" && !titre) {
            titre = true;
            out.attributes += "titre=";
            append_quoted(out.attributes, blanks_for_underscores(value, split));
        } else if (name == "AUTEUR" && !auteur && !value.empty()) {
            auteur = true;
            out.attributes += "auteur=";
            append_quoted(out.attributes, blanks_for_underscores(value, split));
        } else if ((name == "RUBR" || name == "RUBRIQUE") && !rubrique) {
            rubrique = true;
            out.attributes += "rubrique=";
            append_quoted(out.attributes, value);
        } else if (name == "DATE" && !date) {
            date = true;
            out.attributes += "date=";
            append_quoted(out.attributes, value);
        } else {
            continue;
        }
        out.attributes += ' ';
    }
    return out;
}

}  // namespace

void export_document(std::string_view document, const ExportSettings& settings, ExportedDocument& out,
                     ExportScratch& scratch) {
    out.words = 0;
    const std::size_t header_end = document.find('>');
    const std::string_view header = document.substr(0, header_end);
    const std::string_view body =
        header_end == std::string_view::npos ? std::string_view{} : document.substr(header_end + 1);

    const ArticleHeader article = read_header(header, scratch.header);
    std::string head = "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\r\n<journalIssue journal=";
    append_quoted(head, article.journal);
    head += " source=";
    append_quoted(head, settings.source);
    head += " respEd=";
    append_quoted(head, settings.responsable);
    head += " dateCreated=";
    append_quoted(head, settings.date_created);
    head += ">\r\n<article";
    if (!article.attributes.empty()) {
        head += ' ';
        head.append(article.attributes, 0, article.attributes.size() - 1);
    }
    head += ">\r\n";

    // A tagged document grows about five times in the XML-TXM layout and under three times in the TEI
    // one: room made once spares the copies of a growing buffer.
    Sink txm(out.txm, head.size() + document.size() * 6 + 1024);
    Sink tei(out.tei, head.size() + document.size() * 3 + 1024);
    txm.put(head);
    tei.put(head);

    std::int64_t d = 0;  // word number in the document
    std::int64_t n = 0;  // paragraph number
    DECOUPER_CHAINE(body, "\r\n", scratch.lines);
    for (std::string_view line : scratch.lines) {
        if (line.ends_with("<BR>")) line.remove_suffix(4);
        if (line.empty()) continue;
        ++n;
        for (Sink* file : {&txm, &tei}) {
            file->put("\t<p id=\"l_");
            file->number(n);
            file->put("\">\r\n");
        }

        DECOUPER_LIGNE_BALISEE(line, scratch.tokens, line_split_tagging);
        std::int64_t p = 0;  // word position in the paragraph
        for (std::size_t t = 0; t < scratch.tokens.count(); ++t) {
            const ParsedTag tag = ANALYSER_BALISE(scratch.tokens.tag(t));
            if (tag.forme_balise.empty()) continue;
            ++d;
            ++p;
            const std::string_view l = tag.lemme_balise;
            const std::size_t last_underscore = l.rfind('_');
            const bool lemmatised =
                !l.empty() && l.find('/') == std::string_view::npos && last_underscore != std::string_view::npos;

            txm.put("\t\t<w id=\"w_");
            txm.number(d);
            txm.put("\" n=\"");
            txm.number(p);
            txm.put("\">\r\n\t\t\t<form>");
            append_escaped(txm, tag.forme_balise, false);
            txm.put("</form>\r\n");
            if (lemmatised) {
                txm.put("\t\t\t<interp type=\"#lemma\">");
                append_escaped(txm, l.substr(0, last_underscore), false);
                txm.put("</interp>\r\n\t\t\t<interp type=\"#pos\">");
                append_escaped(txm, l.substr(last_underscore + 1), false);
                txm.put("</interp>\r\n");
            }
            if (!tag.code_x.empty()) {
                txm.put("\t\t\t<interp type=\"#flex\">");
                append_escaped(txm, tag.code_x, false);
                txm.put("</interp>\r\n");
            }
            txm.put("\t\t</w>\r\n");

            tei.put("\t\t<w id=\"w_");
            tei.number(d);
            tei.put("\" w_n=\"");
            tei.number(p);
            tei.put("\" form=");
            append_quoted(tei, tag.forme_balise);
            if (lemmatised) {
                tei.put(" lemme=");
                append_quoted(tei, l);
                tei.put(" pos=");
                append_quoted(tei, l.substr(last_underscore + 1));
            }
            if (!tag.code_x.empty()) {
                tei.put(" flex=");
                append_quoted(tei, tag.code_x);
            }
            tei.put(" >");
            append_escaped(tei, scratch.tokens.gap(t + 1), false);
            tei.put("</w>\r\n");
        }
        txm.put("\t</p>\r\n");
        tei.put("\t</p>\r\n");
    }
    txm.put("</article>\r\n</journalIssue>\r\n");
    tei.put("</article>\r\n</journalIssue>\r\n");
    txm.finish();
    tei.finish();
    out.words = d;
}


ExportTotals export_xml_txm(const FileSystem& files, std::string_view corpus, const std::vector<std::string>& tab_liste,
                            const ExportSettings& settings,
                            const std::function<void(std::size_t, std::size_t)>& progress) {
    require_list_names(tab_liste, corpus);
    const std::string tagged = std::string(corpus) + "/SORVEN_TT";
    require_listed_texts(files, tagged, tab_liste);
    ExportTotals totals;
    // An earlier export stays as it is: this one goes beside it, both folders under one suffix.
    const std::string txm_before = std::string(corpus) + "/ARCHIVE_XMLTXM";
    const std::string tei_before = std::string(corpus) + "/ARCHIVE_XMLTEI";
    const std::string suffix = unused_stamp(files, "", {{txm_before, ""}, {tei_before, ""}});
    totals.txm_folder = txm_before + suffix;
    totals.tei_folder = tei_before + suffix;
    // The two folders are written aside and appear together once every document is in them: a full disk
    // or a failure leaves neither, and no empty folder.
    ResultFolder txm(files, totals.txm_folder);
    ResultFolder tei(files, totals.tei_folder);

    ExportScratch scratch;
    ExportedDocument document;
    StringSplit documents;
    std::string text;
    std::string file_name;
    // Every file goes aside and the two folders appear at the end, so a failure part way leaves nothing
    // written: it is said as such, not with texts "done" that no folder holds.
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        const std::string& name = tab_liste[i];
        files.read_file_into(tagged + "/" + name + ".txt", text);
        totals.bytes_read += static_cast<std::int64_t>(text.size());
        // Text before the first "<VRDN" belongs to no document.
        DECOUPER_CHAINE(text, "<VRDN", documents);
        const auto file_name_of = [&](std::size_t d) {
            file_name = name;
            file_name += '_';
            append_whole(file_name, static_cast<long long>(d));
            file_name += ".txt";
            return std::string_view(file_name);
        };
        if (documents.size() > 1 && utf8_size(file_name_of(documents.size() - 1)) > max_name_bytes) {
            // Checked before any of its files: the text is left out whole, named at the end, and the
            // others are exported.
            totals.unwritten.push_back({name, "nom trop long pour un fichier"});
        } else {
            for (std::size_t d = 1; d < documents.size(); ++d) {
                export_document(documents[d], settings, document, scratch);
                file_name_of(d);
                txm.write(file_name, document.txm);
                tei.write(file_name, document.tei);
                ++totals.documents;
                totals.words += document.words;
                totals.bytes_written += static_cast<std::int64_t>(document.txm.size() + document.tei.size());
            }
        }
        if (progress) progress(i + 1, tab_liste.size());
    }
    txm.commit();
    try {
        tei.commit();
    } catch (const Failure&) {
        // The TXM folder without its TEI twin would pass for a whole export: it goes, and the failure
        // (which says that nothing was written) stands.
        files.remove_folder(totals.txm_folder);
        throw;
    }
    if (totals.documents == 0) {
        totals.txm_folder.clear();
        totals.tei_folder.clear();
    }
    return totals;
}

}  // namespace vd
