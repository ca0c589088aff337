// The whole-line upkeep of the simple-form dictionary over a small dictionary that holds, beside good
// lines and an empty one, a line its loader refuses. The first byte chooses the command: ready-made
// lines, a second dictionary (the rest of the input is the text of one of its bucket files, the second
// byte choosing which) or a list of lines to remove; the rest is that command's input. Whatever the
// input, the dictionary loader reads back every line written, a tag carries it (fuzz/tag_round_trip.h),
// and every line is accounted for.

#include "dictionaries/whole_line_upkeep.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/tag_round_trip.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/dictionary_line.h"

#include <vector>

using namespace vd;

namespace {

// Good lines, an empty line kept in place, and a line that the loader refuses.
constexpr std::string_view start_lines[] = {"chat,.SM:s", "", "chats,1.SM:p", "chat,9.SM:s", "porte,.SF:s/r.V:1a",
                                            "anticonstitutionnel,.J:ms"};
constexpr std::int64_t start_refused = 1;

BucketTexts start_dictionary() {
    BucketTexts texts(nb_bucket_files);
    std::string_view last_form = "chat";
    for (std::string_view line : start_lines) {
        // The empty line goes with the line before it.
        if (!line.empty()) last_form = form_before_comma(line);
        texts[bucket_file_index(CLE_ALPHA_LONGUEUR(last_form))] += std::string(line) + "\r\n";
    }
    return texts;
}

std::int64_t count_lines(std::string_view text) { return static_cast<std::int64_t>(fuzz::non_empty_lines(text)); }

// Every line written is read by the loader and carried by a tag; returns the non-empty lines written.
std::int64_t check_written(const BucketTexts& texts) {
    fuzz::check(texts.size() == nb_bucket_files, "every bucket file is written");
    std::int64_t lines = 0;
    for (const std::string& text : texts) {
        std::vector<std::string_view> split;
        split_lines(text, split);
        for (std::string_view line : split) {
            fuzz::check(dictionary_line_fault(line) == DictionaryFault::none,
                        "the dictionary loader reads back every line written");
            fuzz::check_dictionary_line_in_tag(line);
            lines += line.empty() ? 0 : 1;
        }
    }
    return lines;
}

// Each refused line is whole; returns how many there are.
std::int64_t refused_lines(const std::string& refused) {
    fuzz::check(refused.empty() || refused.ends_with("\r\n"), "every refused line is whole");
    return count_lines(refused);
}

}  // namespace

VD_FUZZ_ENTRY(whole_line_upkeep) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned command = fuzz::take_byte(input) % 3;
    const BucketTexts dico = start_dictionary();
    std::int64_t before = 0;
    for (const std::string& text : dico) before += count_lines(text);
    const std::int64_t before_good = before - start_refused;

    if (command == 0) {
        const ReadyLinesResult r = integrate_ready_lines(dico, input);
        fuzz::check(r.compteur_lignes == count_lines(input), "every non-empty line is a proposition");
        const std::int64_t written = check_written(r.buckets);
        fuzz::check(written == before_good + r.ajouts, "the good lines stay and the lines added are written");
        fuzz::check(refused_lines(r.lignes_refusees) == r.compteur_lignes - r.ajouts + start_refused,
                    "every proposition not added is refused, and so is the line the loader refuses");
    } else if (command == 1) {
        const unsigned file = fuzz::take_byte(input);
        BucketTexts second(nb_bucket_files);
        second[file % nb_bucket_files] = std::string(input);
        const SecondDictionaryResult r = merge_second_dictionary(dico, second);
        const std::int64_t written = check_written(r.buckets);
        fuzz::check(written == before_good + r.ajouts, "the good lines stay and the lines added are written");
        fuzz::check(r.ajouts + refused_lines(r.lignes_refusees) <= count_lines(input) + start_refused,
                    "no more lines added or refused than offered");
        fuzz::check(r.complement_pbs.empty() || r.complement_pbs.ends_with("\r\n"), "the log holds whole lines");
    } else {
        const LineRemovalResult r = remove_listed_lines(dico, input);
        const std::int64_t written = check_written(r.buckets);
        fuzz::check(written + r.suppressions_faites + refused_lines(r.lignes_refusees) == before,
                    "every line of the dictionary is kept, removed or refused");
        fuzz::check(count_lines(r.suppressions) == r.suppressions_faites, "each removal is logged");
    }
    return 0;
}
