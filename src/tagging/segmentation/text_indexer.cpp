#include "tagging/segmentation/text_indexer.h"

#include <charconv>
#include <limits>

#include "platform/failure.h"
#include "platform/large_memory.h"
#include "platform/text.h"
#include "tagging/segmentation/raw_header.h"
#include "toolkit/line_cutter.h"
#include "toolkit/case_rules.h"
#include "toolkit/rebuilt_tag.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

constexpr std::string_view crlf = "\r\n";

enum class TokenKind { word, punctuation, uncounted };

TokenKind kind_of(std::string_view tag) {
    if (tag.starts_with("<M ") || tag.starts_with("<MC ")) return TokenKind::word;
    if (tag.starts_with("<PC ")) return TokenKind::punctuation;
    return TokenKind::uncounted;  // "<MN "
}

void append_number(std::string& out, std::int64_t n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// Whether some "<" of the token line is followed by text that does not end with ">": a tag followed
// by the token's source text or blanks, or markup left open.
bool holds_text_after_a_tag(std::string_view token_line) {
    std::size_t open = token_line.find('<');
    while (open != std::string_view::npos) {
        const std::size_t next = token_line.find('<', open + 1);
        const std::size_t end = next == std::string_view::npos ? token_line.size() : next;
        if (end == open + 1 || token_line[end - 1] != '>') return true;
        open = next;
    }
    return false;
}

}  // namespace

void IndexFiles::clear() {
    for (std::string* f : {&texte_nu, &texte_min, &lexindex, &repere_lignes, &texte_etiq, &nb_partitions, &metadonnees})
        f->clear();
}

void IndexFiles::reserve_for(std::size_t tagged_bytes) {
    // On a tagged corpus the token lines come to about 1.3 times the tagged text, the plain lines,
    // the lower-cased ones and the lexicon to about a fifth each.
    const std::size_t n = tagged_bytes + 4096;
    reserve_large(texte_etiq, n + n / 2);
    for (std::string* f : {&texte_nu, &texte_min, &lexindex}) reserve_large(*f, n / 4);
    reserve_large(repere_lignes, n / 32);
}

void IndexFiles::reserve_for_raw(std::size_t raw_bytes) {
    // Freshly segmented, a novel's token lines come to about 5.5 times its raw text, its plain and
    // lower-cased lines to about as much as the raw text, its lexicon to a little less.
    const std::size_t n = raw_bytes + 4096;
    reserve_large(texte_etiq, 6 * n);
    for (std::string* f : {&texte_nu, &texte_min, &lexindex}) reserve_large(*f, n + n / 4);
    reserve_large(repere_lignes, n / 16);
}

void TextIndexer::fail(std::string what) const { throw Failure(std::move(what), std::string(path_), line_number_); }

void TextIndexer::index(std::string_view tagged, std::string_view path, IndexFiles& out) {
    begin(path, out);
    out.reserve_for(tagged.size());
    LineCutter lines(tagged);
    for (std::string_view line; lines.next(line);) add_line(line, out);
    end(out);
}

void TextIndexer::begin(std::string_view path, IndexFiles& out) {
    out.clear();
    for (std::string* f : {&out.texte_nu, &out.texte_min, &out.lexindex, &out.repere_lignes, &out.texte_etiq}) {
        *f += SEPARATEUR_TEXTES;
        *f += crlf;
    }
    path_ = path;
    line_number_ = 0;
    nb_mots_texte = 0;
    k_ = 1;
    started_ = false;
    partitions_.reset();
    lexicon_.clear();
}

void TextIndexer::add_line(std::string_view line, IndexFiles& out) {
    // Headers and lines before the first one are not cut.
    if (started_ && !line.empty() && !is_text_header(line)) {
        split_tagged_line(line, line_split_tagging, split_);
        add_line(line, split_, out);
        return;
    }
    ++line_number_;
    if (line.empty()) return;
    refuse_separator(line);
    if (is_text_header(line)) {
        // Written by the header writer's rule, as the segmentation writes it: a header edited by hand
        // (or segmented before that rule) could hold a piece that the index reads as a token tag or as
        // an attribute, and the index would count tokens that NB_PARTITIONS does not.
        const std::size_t start = out.metadonnees.size();
        append_raw_header(out.metadonnees, line);
        if (started_) end_text(out, true);
        started_ = true;
        out.texte_etiq.append(out.metadonnees, start);
        out.texte_etiq += crlf;
        out.metadonnees += crlf;
        return;
    }
    out.texte_etiq += line;
    out.texte_etiq += crlf;
}

void TextIndexer::add_line(std::string_view line, const LineSplit& split, IndexFiles& out) {
    if (!started_ || line.empty() || is_text_header(line)) {
        add_line(line, out);
        return;
    }
    ++line_number_;
    refuse_separator(line);
    index_line(line, split, out);
}

void TextIndexer::refuse_separator(std::string_view line) const {
    // Copied into the index files, it would cut a text in two for every reader of them.
    if (line.find(SEPARATEUR_TEXTES) != std::string_view::npos)
        fail(std::string("ligne contenant le séparateur de textes "_w) + std::string(SEPARATEUR_TEXTES));
}

void TextIndexer::end(IndexFiles& out) { end_text(out, false); }

// The count of the text that ends and its lexicon; with `separator`, the separator that opens the
// next text's blocks, and the counters back to the start of a text.
void TextIndexer::end_text(IndexFiles& out, bool separator) {
    append_number(out.nb_partitions, nb_mots_texte);
    if (separator) out.nb_partitions += crlf;
    lexicon_.write_and_clear(out.lexindex);
    if (!separator) return;
    nb_mots_texte = 0;
    k_ = 1;
    for (std::string* f : {&out.lexindex, &out.texte_nu, &out.texte_min, &out.repere_lignes, &out.texte_etiq}) {
        *f += SEPARATEUR_TEXTES;
        *f += crlf;
    }
    partitions_.reset();
}

void TextIndexer::index_line(std::string_view line, const LineSplit& split, IndexFiles& out) {
    // A line without tokens is its gap 0 whole. Markup alone ("<br>") leaves no trace; markup followed
    // by text is written as an empty plain line.
    if (split.count() == 0 && !holds_text_after_a_tag(line)) return;

    // The token line and the plain line are built in place, at the end of their files.
    std::string& token_line = out.texte_etiq;
    std::string& plain = out.texte_nu;
    const std::size_t plain_start = plain.size();
    token_line += split.gap(0);
    PlainTag plain_tag;
    const bool line_has_tab = line.find('\t') != std::string_view::npos;
    // The lexicon's table is large and read at random: its slot for the next tag is fetched while this
    // one is handled.
    std::uint32_t next_hash = split.count() > 0 ? PerTextLexicon::hash_of(split.tags[0]) : 0;
    for (std::size_t i = 0; i < split.count(); ++i) {
        std::string_view tag = split.tags[i];
        std::uint32_t tag_hash = next_hash;
        if (i + 1 < split.count()) {
            next_hash = PerTextLexicon::hash_of(split.tags[i + 1]);
            lexicon_.prefetch(next_hash);
        }
        std::string_view forme;
        const std::string_view gap = split.gap(i + 1);
        if (k_ > std::numeric_limits<std::int32_t>::max()) fail(std::string("décalage k hors limites"_w));
        if (read_plain_tag(tag, plain_tag)) {
            // The tag is written back as it stands, its offset after its kind; the rest of the tag and
            // the gap after it, which follow each other in the line, go in one piece.
            forme = plain_tag.forme;
            char offset[32] = {'k', '='};
            char* end = std::to_chars(offset + 2, offset + sizeof offset - 1, k_).ptr;
            *end++ = ' ';
            token_line.append(tag.data(), plain_tag.kind_size);
            token_line.append(offset, end);
            const bool gap_follows = tag.data() + tag.size() == gap.data();
            token_line.append(tag.data() + plain_tag.kind_size,
                              tag.size() - plain_tag.kind_size + (gap_follows ? gap.size() : 0));
            if (!gap_follows) token_line += gap;
        } else {
            ParsedTag parsed = ANALYSER_BALISE(tag);
            // A tag that holds an offset already (a token line taken back as input) is entered, and
            // rebuilt, as the tag it was before its offset was added.
            if (tag.find(" k=") != std::string_view::npos) {
                replaced_tag_.clear();
                append_rebuilt_tag(replaced_tag_, tag, parsed);
                tag = replaced_tag_;
                tag_hash = PerTextLexicon::hash_of(tag);
                parsed = ANALYSER_BALISE(tag);
            }
            forme = parsed.forme_balise;
            append_rebuilt_tag(token_line, tag, parsed, k_);
            token_line += gap;
        }

        k_ += static_cast<std::int64_t>(forme.size());
        plain += forme;
        if (gap.find(' ') != std::string_view::npos) {
            ++k_;
            plain += ' ';
        }
        const TokenKind kind = kind_of(tag);
        const bool counted = kind != TokenKind::uncounted;
        if (counted) {
            if (!partitions_.count())
                fail("plus de " + std::to_string(partitions_.limit()) + std::string(" jetons comptés dans un texte"_w));
            ++nb_mots_texte;
            if (kind == TokenKind::word) {
                // The lexicon's lines are TAG TAB FREQ TAB CODES: a tab inside a tag (a tagged text
                // edited by hand) would make a line that no reader of them can take.
                if (line_has_tab && tag.find('\t') != std::string_view::npos)
                    fail(std::string("balise de mot contenant une tabulation"));
                try {
                    lexicon_.enter(tag, forme, partitions_.code(), tag_hash);
                } catch (const Failure& f) {
                    fail(f.what_failed());  // the lexicon's limit, said with the text and its line
                }
            }
        }
        // A word cut at a line break keeps its hyphen glued to what follows.
        const bool glued = counted && forme.ends_with('-');
        const bool line_break = gap.find('<') != std::string_view::npos &&
                                (gap.find("<br>") != std::string_view::npos || gap.find("<BR>") != std::string_view::npos);
        if (line_break && !glued) {
            ++k_;
            plain += ' ';
        }
    }
    token_line += crlf;
    k_ += 2;
    lower_line_.assign(plain, plain_start);
    plain += crlf;
    MINUSCULISER(lower_line_);
    out.texte_min += lower_line_;
    out.texte_min += crlf;
    append_number(out.repere_lignes, nb_mots_texte);
    out.repere_lignes += crlf;
}

}  // namespace vd
