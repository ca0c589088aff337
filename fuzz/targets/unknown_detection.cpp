// The detection of unknown forms over a scratch corpus and resource folder. The first byte: bit 0 the
// concordances asked, bit 1 every resource (not the dictionary alone); a second byte gives the lowest
// count (0 to 15) and the shortest form (its high four bits). The input, cut at NUL bytes, gives a
// bucket of the simple-form dictionary (chosen by a third byte), the corpus lexicon (form, TAB, count),
// then the text's index file SORVEN_TT/LEXINDEX/t.txt and its tagged text SORVEN_TT/TEXTE_ETIQ/t.txt.
// The detection is then written.
//
// Promised: a lexicon line of a form long enough without TAB, or whose count is no number, fails naming
// the lexicon and the line; a dictionary line without "," fails naming its bucket. Otherwise each listed
// form is a form of the lexicon, long and frequent enough, its lower-cased spelling listed once, in the
// proper-noun list exactly when capitalised; each concordance line has
// a left part of 50 characters ending with the form and a blank and a right part of at most 50; the
// lists written name every form with its count.

#include <set>

#include "fuzz/fuzz_support.h"
#include "fuzz/resource_folder.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "tagging/unknowns/unknown_detection.h"
#include "toolkit/case_rules.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// The pieces of `text` that end with CR LF (a stray CR or LF inside a line stays in it).
std::vector<std::string_view> crlf_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace

VD_FUZZ_ENTRY(unknown_detection) {
    static fuzz::ScratchFolder scratch("unknown_detection");
    static const FileSystem files{DriveTable{}};
    static const fuzz::ResourceFolder resources(scratch, {});
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    const unsigned limits = fuzz::take_byte(input);
    DetectionOptions options;
    options.concordances = choice & 1;
    options.all_resources = choice & 2;
    options.seuil = static_cast<std::int32_t>(limits & 15);
    options.longueur_minimale = static_cast<std::int16_t>(limits >> 4);
    const std::string bucket = bucket_path(resource_paths::simple_forms, bucket_of_file(fuzz::take_byte(input) % nb_bucket_files));
    const std::string_view dictionary = fuzz::take_piece(input);
    const std::string_view lexicon = fuzz::take_piece(input);
    const std::string_view index = fuzz::take_piece(input);
    const std::string_view tagged = input;

    resources.write(bucket, dictionary);
    const fs::path corpus = fuzz::fresh_folder(scratch, "CORPUS");
    fs::create_directories(corpus / "SORVEN_TT" / "LEXINDEX");
    fs::create_directories(corpus / "SORVEN_TT" / "TEXTE_ETIQ");
    fuzz::put_file(corpus / "lexique.txt", lexicon);
    fuzz::put_file(corpus / "SORVEN_TT" / "LEXINDEX" / "t.txt", index);
    fuzz::put_file(corpus / "SORVEN_TT" / "TEXTE_ETIQ" / "t.txt", tagged);
    const std::string lexicon_path = (corpus / "lexique.txt").string();

    std::vector<ListedForm> forms;
    try {
        forms = find_unknown_forms(files, resources.prefix(), corpus.string(), {"t"}, lexicon_path, options);
        write_detection(files, (corpus / "MANQUANTS").string(), forms, options.concordances);
    } catch (const Failure& f) {
        resources.write(bucket, "");
        fuzz::check_failure(f);
        if (same_name(f.file(), resources.path(bucket))) return 0;  // a dictionary line without ","
        fuzz::check(f.file() == lexicon_path && f.line() >= 1, "only the lexicon or the dictionary fails");
        const std::string_view line = fuzz::failed_line(f, lexicon);
        const std::size_t tab = line.find('\t');
        fuzz::check(line.substr(0, tab).size() >= static_cast<std::size_t>(options.longueur_minimale) &&
                        (tab == std::string_view::npos || !parse_number(line.substr(tab + 1))),
                    "a long enough form without TAB or count");
        return 0;
    }
    resources.write(bucket, "");

    std::set<std::string_view> lexicon_forms;
    for (const std::string_view line : fuzz::lines_of(lexicon)) lexicon_forms.insert(line.substr(0, line.find('\t')));
    std::set<std::string> listed;
    std::string liste_fc, liste_np;
    for (const ListedForm& form : forms) {
        fuzz::check(lexicon_forms.contains(form.forme), "a form of the lexicon");
        fuzz::check(form.forme.size() >= static_cast<std::size_t>(options.longueur_minimale), "long enough");
        const auto count = parse_number(form.effectif);
        fuzz::check(count && *count > options.seuil - 1, "frequent enough");
        const std::string mot = fuzz::lowered(form.forme);
        fuzz::check(form.mot == mot && listed.insert(mot).second, "its lower-cased spelling, listed once");
        fuzz::check(form.nom_propre == (ANALYSER_CASSE(form.forme) == 1), "the proper nouns are the capitalised forms");
        (form.nom_propre ? liste_np : liste_fc) += form.mot + "\t" + form.effectif + "\r\n";
        const std::vector<std::string_view> lines = crlf_lines(form.concordance);
        fuzz::check(options.concordances || lines.empty(), "concordances only when asked");
        fuzz::check(static_cast<std::int32_t>(lines.size()) == form.nb_occurrences_cas, "a line an occurrence");
        const std::string ending = form.forme + " ";
        for (const std::string_view line : lines)
            fuzz::check(line.size() >= 50 && line.size() <= 100 &&
                            (ending.size() > 50 ? ending.ends_with(line.substr(0, 50)) : line.substr(0, 50).ends_with(ending)),
                        "a left part of 50 characters ending with the form, a right part of at most 50");
    }
    fuzz::check(fuzz::file_bytes(corpus / "MANQUANTS" / "LISTE_FC.txt") == liste_fc &&
                    fuzz::file_bytes(corpus / "MANQUANTS" / "LISTE_NP.txt") == liste_np,
                "the lists name every form with its count");
    return 0;
}
