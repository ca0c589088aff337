// The inputs of the distances between texts and of the vocabulary variety. The first byte chooses:
// 0 two lexicons for the Jaccard and Labbé distances; 1 two tagged texts for the kzn distance; 2 two
// tagged texts read in turn, as two entries of a list, for the variety per 1000 tokens. Two repeat
// bytes follow (each text is its piece written 1 to 64 times, so that short inputs make windows of
// 1000 tokens), then the two texts cut at a NUL byte.
//
// Promised: a reader gives a profile or fails naming its file; a distance is a finite number or
// nothing for the cases that have none (an empty lexicon, a null denominator, a text of 250 tokens or
// fewer), equal to the window-by-window and bucket-by-bucket computations on small texts; the variety
// records the windows of 1000 tokens that its three series close, each counting its distinct forms.

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "statistics/analyses/distance_kzn.h"
#include "statistics/analyses/distance_lexicons.h"
#include "statistics/analyses/variety.h"
#include "tests/statistics/analyses/distance_reference.h"

#include <cmath>
#include <set>
#include <unordered_set>

using namespace vd;
namespace fs = std::filesystem;

namespace {

std::string repeated(std::string_view piece, unsigned times) {
    std::string text;
    for (unsigned k = 0; k < times; ++k) text.append(piece);
    return text;
}

// Whether a lexicon's lines hold every item once, a blank line aside.
bool distinct_items(std::string_view text) {
    std::set<std::string_view> seen;
    for (const std::string_view line : fuzz::lines_of(text))
        if (!line.empty() && !seen.insert(line.substr(0, line.find('\t'))).second) return false;
    return true;
}

void lexicons(std::string_view text1, std::string_view text2) {
    ItemIds ids;
    LexiconProfile jaccard[2], labbe[2];
    const std::string_view texts[2] = {text1, text2};
    try {
        for (int k = 0; k < 2; ++k) {
            jaccard[k] = read_lexicon_profile(texts[k], k == 0 ? "lexique1.txt" : "lexique2.txt", ids, false);
            labbe[k] = read_lexicon_profile(texts[k], k == 0 ? "lexique1.txt" : "lexique2.txt", ids, true);
        }
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return;
    }
    DistanceScratch scratch;
    scratch.fit(ids.size());
    const bool small = text1.size() + text2.size() < 4096;

    const auto j12 = DISTANCE_JACCARD(jaccard[0], jaccard[1], scratch);
    const auto j21 = DISTANCE_JACCARD(jaccard[1], jaccard[0], scratch);
    fuzz::check(j12.has_value() == (jaccard[0].nb_items > 0 && jaccard[1].nb_items > 0), "Jaccard is defined unless a lexicon is empty");
    if (j12) {
        fuzz::check(std::isfinite(j12->distance_textes) && j12->effectifs[0] == jaccard[0].nb_items &&
                        j12->effectifs[1] == jaccard[1].nb_items,
                    "Jaccard gives a number and the sizes V1, V2");
        if (distinct_items(text1) && distinct_items(text2))
            fuzz::check(j12->distance_textes >= 0 && j12->distance_textes <= 2 && j21 &&
                            j21->distance_textes == j12->distance_textes,
                        "Jaccard of lexicons of distinct items lies in 0..2, both ways alike");
        if (small) fuzz::check(j12->distance_textes == reference::jaccard(text1, text2), "Jaccard as bucket by bucket");
    }

    const auto l12 = DISTANCE_LABBE(labbe[0], labbe[1], scratch);
    if (labbe[0].nb_occurrences == 0 || labbe[1].nb_occurrences == 0)
        fuzz::check(!l12, "Labbe is not defined for a text of no occurrence");
    if (!l12) return;
    fuzz::check(std::isfinite(l12->distance_textes) && l12->effectifs[0] == labbe[0].nb_occurrences &&
                    l12->effectifs[1] == labbe[1].nb_occurrences,
                "Labbe gives a number and the sizes N1, N2");
    if (labbe[0].nb_occurrences != labbe[1].nb_occurrences) {
        const auto l21 = DISTANCE_LABBE(labbe[1], labbe[0], scratch);
        fuzz::check(l21 && l21->distance_textes == l12->distance_textes, "Labbe is the same both ways");
    }
    if (small) fuzz::check(l12->distance_textes == reference::labbe(text1, text2), "Labbe as bucket by bucket");
}

void kzn(std::string_view text1, std::string_view text2) {
    ItemIds ids;
    std::vector<std::uint32_t> forms;
    KznProfile profiles[2];
    const std::string_view texts[2] = {text1, text2};
    std::int64_t tokens[2] = {};
    try {
        for (int k = 0; k < 2; ++k) {
            read_word_forms(texts[k], k == 0 ? "texte1.txt" : "texte2.txt", ids, forms);
            tokens[k] = static_cast<std::int64_t>(forms.size());
            profiles[k] = kzn_profile(forms, ids.size());
        }
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return;
    }
    for (int k = 0; k < 2; ++k)
        fuzz::check(profiles[k].nb_tokens == tokens[k] && profiles[k].nb_windows == kzn_windows(tokens[k]),
                    "a profile counts the tokens and their windows");
    if (profiles[0].nb_windows == 0 || profiles[1].nb_windows == 0) return;  // refused by the command
    const KznDistance d = DISTANCE_KZN(profiles[0], profiles[1]);
    fuzz::check(std::isfinite(d.distance_textes) && d.distance_textes >= 0 && d.distance_textes <= 1000,
                "a kzn distance counts tokens of a window");
    fuzz::check(d.vocabulaire_moyen_1 >= 1 && d.vocabulaire_moyen_1 <= 1000 && d.vocabulaire_moyen_2 >= 1 &&
                    d.vocabulaire_moyen_2 <= 1000,
                "a window holds 1 to 1000 distinct forms");
    fuzz::check(d.effectifs[0] == tokens[0] && d.effectifs[1] == tokens[1], "the sizes are the token counts");
    // Window by window costs a bucket scan per token: small texts only.
    if (tokens[0] <= 1300 && tokens[1] <= 1300) {
        const reference::Kzn expected = reference::kzn(text1, text2);
        fuzz::check(d.distance_textes == expected.distance && d.vocabulaire_moyen_1 == expected.vm1 &&
                        d.vocabulaire_moyen_2 == expected.vm2,
                    "kzn as window by window");
    }
}

void variety(const fs::path& corpus, std::string_view text1, std::string_view text2) {
    fs::create_directories(corpus / "SORVEN_TT");
    fuzz::put_file(corpus / "SORVEN_TT" / "a.txt", text1);
    fuzz::put_file(corpus / "SORVEN_TT" / "b.txt", text2);
    static const FileSystem files{DriveTable{}};
    const VarietyWindows windows = variety_per_1000(files, corpus.string(), {"a", "b"});
    // The stream of forms, as the windows take it.
    std::vector<std::string> forms = reference::word_forms(text1);
    for (std::string& form : reference::word_forms(text2)) forms.push_back(std::move(form));
    const auto total = static_cast<std::int64_t>(forms.size());
    fuzz::check(windows.total() == total, "every word token counts");
    // A window closes after token t when t is a multiple of 1000 (series A) or, past the first 1000
    // tokens, 333 or 667 more than one (series C and B); it holds tokens t - 999 to t.
    std::size_t w = 0;
    for (std::int64_t t = 1000; t <= total; ++t) {
        if (t % 1000 != 0 && t % 1000 != 333 && t % 1000 != 667) continue;
        fuzz::check(w < windows.window_counts().size(), "every window closed is recorded");
        std::unordered_set<std::string_view> distinct;
        for (std::int64_t u = t - 1000; u < t; ++u) distinct.insert(forms[static_cast<std::size_t>(u)]);
        fuzz::check(windows.window_counts()[w] == static_cast<std::int32_t>(distinct.size()), "a window counts its distinct forms");
        ++w;
    }
    fuzz::check(w == windows.window_counts().size(), "no window is recorded twice");
    const std::optional<long long> mean = windows.mean();
    fuzz::check(mean.has_value() == (total >= 1000), "a mean once a window has closed");
    if (mean) fuzz::check(*mean >= 1 && *mean <= 1000, "the mean lies in 1..1000");
}

}  // namespace

VD_FUZZ_ENTRY(distances) {
    static fuzz::ScratchFolder scratch("distances");
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input) % 3;
    const unsigned times1 = 1 + fuzz::take_byte(input) % 64;
    const unsigned times2 = 1 + fuzz::take_byte(input) % 64;
    const std::string text1 = repeated(fuzz::next_piece(input), choice == 0 ? 1 : times1);
    const std::string text2 = repeated(fuzz::next_piece(input), choice == 0 ? 1 : times2);
    if (choice == 0) lexicons(text1, text2);
    else if (choice == 1) kzn(text1, text2);
    else variety(fuzz::fresh_folder(scratch, "corpus"), text1, text2);
    return 0;
}
