// The items the lines of a per-text index count under. The first byte: the level (its low two bits),
// bit 2 the ambiguous lemmas kept apart, bit 3 the post-clitics given; the input, cut at a NUL byte, is
// the list utilitaires/postclit2.txt of a scratch resource folder, then index lines (tag, TAB, count),
// each keyed.
//
// Promised: the list loads one form a line; a form "-" and a listed post-clitic counts as the
// post-clitic; the key is the lower-cased form (level 0, as long as the form), the form (level 1), the
// lemma or, kept apart, the lower-cased form, "|" and a lemma holding "/" (level 2), the form of a
// capital initial (level 3); empty when the tag has no such item.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "statistics/collections/lexicon_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/token_tags.h"

using namespace vd;
namespace fs = std::filesystem;

VD_FUZZ_ENTRY(lexicon_keys) {
    static fuzz::ScratchFolder scratch("lexicon_keys");
    static const FileSystem files{DriveTable{}};
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    const auto level = static_cast<NiveauReleve>(choice & 3);
    const auto ambiguous = choice & 4 ? AmbiguousLemmas::apart : AmbiguousLemmas::ordinary;
    const std::string_view list = fuzz::take_piece(input);

    const fs::path kelmo_res = fuzz::fresh_folder(scratch, "kelmo_res");
    fs::create_directories(kelmo_res / "utilitaires");
    fuzz::put_file(kelmo_res / "utilitaires" / "postclit2.txt", list);
    PostClitics postclitics;
    try {
        postclitics = PostClitics::load(files, kelmo_res.string());
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        fuzz::check(false, "the list is there: it loads");
    }
    for (const std::string_view form : fuzz::lines_of(list)) fuzz::check(postclitics.contains(form), "a form a line");
    const PostClitics* given = choice & 8 ? &postclitics : nullptr;

    std::string key;
    for (const std::string_view line : fuzz::lines_of(input)) {
        const ParsedTag tag = ANALYSER_BALISE_FORME_LEMME(line.substr(0, line.find('\t')));
        lexicon_key(tag, level, given, ambiguous, key);
        std::string_view form = tag.forme_balise;
        if (given && form.starts_with('-') && postclitics.contains(form.substr(1))) form.remove_prefix(1);
        const std::string_view lemma = tag.lemme_balise;
        switch (level) {
            case NiveauReleve::lower_forms:
                fuzz::check(key.size() == form.size() && key == fuzz::lowered(form), "the lower-cased form");
                break;
            case NiveauReleve::written_forms: fuzz::check(key == form, "the form"); break;
            case NiveauReleve::lemmas:
                if (ambiguous == AmbiguousLemmas::apart && lemma.find('/') != std::string_view::npos)
                    fuzz::check(key == fuzz::lowered(form) + "|" + std::string(lemma), "an ambiguous lemma kept apart");
                else
                    fuzz::check(key == lemma, "the lemma");
                break;
            case NiveauReleve::proper_nouns:
                fuzz::check(key == (!form.empty() && in_capital_range(static_cast<unsigned char>(form[0]))
                                        ? form
                                        : std::string_view{}),
                            "the form of a capital initial");
                break;
        }
    }
    return 0;
}
