// The automatic pass and the compound marking over one tagged text, with a small dictionary, small
// context lists and a small compound dictionary. The first byte: bit 0 set, the input is a raw text that
// is segmented first (over empty word tables), so that the pass sees what the road gives it; clear, the
// input is a tagged text as a user may have edited it. The pass made line by line gives what its two
// steps give over the whole text; the marking keeps every sign, and marking its output again changes
// nothing.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tagging/autotag/ambiguity_index.h"
#include "tagging/autotag/automatic_pass.h"
#include "tagging/autotag/compound_marking.h"
#include "tagging/segmentation/segmenter.h"

using namespace vd;

namespace {

struct Tables {
    DictionaryTable dictionary;
    ContextResources context;
    CompoundTable compounds;
    SegmentationTables segmentation;

    Tables() {
        for (const std::string_view line :
             {"chat,0.SM:s\r\n", "ferme,0.SF:s/1r.V:3s/0.J:fs\r\n", "la,0.DFS/0.P:fs\r\n", "le,0.DMS/0.P:ms\r\n",
              "matou,0x_y.SM:s\r\n", "loup,0z.SM:s/0.SF:s/1r.V:3s\r\n", "paris,0.N\r\n", "terre,0.SF:s\r\n",
              "il,0.P:ms\r\n", "porte,0.SF:s/1r.V:3s\r\n"}) {
            const std::string_view form = line.substr(0, line.find(','));
            dictionary.add_bucket_text(CLE_ALPHA_LONGUEUR(form), std::string(line), "fuzz.txt");
        }
        context.add_context_entries("il\t3\t\r\nelle\t3\t\r\n", 1, "preverb.txt");
        context.add_context_entries("D\t3\r\nla\t3\r\nle\t3\r\n", 2, "prenom.txt");
        context.add_context_entries("se\t3\t1\t\r\n", 3, "prevernom.txt");
        context.add_postclitics("-il\t3\r\n-elle\t3\r\n", "POSTCLIT_DESAMB.txt");
        context.add_verb_classes("VERBE\tC2\tC3\tC4\r\nfermer\tx\t\tx\r\n", "CATEGORIES_DE_VERBES_.txt");
        long n = 0;
        for (const std::string_view line : {"pomme de terre,.SF:s", "a b c,y.J", "a b,x.J", "saint jean,.N",
                                            "porte monnaie,.SM:s", "en fait,.A", "b c,z.J", "la ferme,.SF:s"})
            compounds.add_line(line, "fuzz.txt", ++n);
    }
};

std::size_t signs_in(std::string_view text) {
    static constexpr LineSplitRule signs{tag_pc, true};
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    LineSplit split;
    std::size_t n = 0;
    for (const std::string_view line : lines) {
        split_tagged_line(line, signs, split);
        n += split.count();
    }
    return n;
}

}  // namespace

VD_FUZZ_ENTRY(automatic_pass) {
    static const Tables tables;
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    std::string text;
    if (choice & 1) {
        try {
            segment_text(input, "fuzz.txt", tables.segmentation, text);
        } catch (const Failure&) {
            return 0;
        }
    } else {
        text.assign(input);
    }

    DictionaryApplication dictionary(tables.dictionary);
    AmbiguityLog log;
    ContextPass context(tables.context, log);
    std::string applied, two_steps;
    dictionary.rewrite_text(text, applied);
    context.rewrite_text(applied, two_steps);

    DictionaryApplication dictionary1(tables.dictionary);
    AmbiguityLog log1;
    ContextPass context1(tables.context, log1);
    OnePassBuffers buffers;
    std::string one_pass;
    rewrite_text_in_one_pass(dictionary1, context1, text, buffers, one_pass);
    fuzz::check(one_pass == two_steps, "the pass line by line gives what its two steps give");
    const DictionaryCounts& d = dictionary.counts();
    const DictionaryCounts& d1 = dictionary1.counts();
    fuzz::check(d.nb_etiquetages_univoques == d1.nb_etiquetages_univoques &&
                    d.nb_etiquetages_pluriels == d1.nb_etiquetages_pluriels &&
                    d.nb_formes_non_identifiees == d1.nb_formes_non_identifiees,
                "the dictionary counts are those of its own step");
    const ContextCounts& c = context.counts();
    const ContextCounts& c1 = context1.counts();
    fuzz::check(c.nb_positions == c1.nb_positions && c.nb_cas_soumis == c1.nb_cas_soumis &&
                    c.nb_identifications == c1.nb_identifications && c.nb_simplifications == c1.nb_simplifications,
                "the context counts are those of its own step");
    AmbiguityIndex index, index1;
    log.replay(index, 0);
    log1.replay(index1, 0);
    fuzz::check(index.nb_keys() == index1.nb_keys() && index.nb_classes() == index1.nb_classes(),
                "the ambiguous words are those of the two steps");
    // The reports that the review reads: one line a case, in the same order in each.
    const AmbiguityReports reports = index.make_reports();
    const auto lines_of = [](std::string_view report) {
        fuzz::check(report.empty() || report.ends_with("\r\n"), "every report line ends with CR LF");
        std::vector<std::string_view> lines;
        split_lines(report, lines);
        return lines.size();
    };
    fuzz::check(lines_of(reports.index_ms) == lines_of(reports.f_etat), "a status line for each case");

    CompoundMarker marker(tables.compounds);
    std::string marked;
    marker.mark_text(two_steps, marked);
    fuzz::check(signs_in(marked) == signs_in(two_steps), "the marking keeps every sign");
    fuzz::check(marked.empty() || marked.ends_with("\r\n"), "every marked line ends with CR LF");
    CompoundMarker again_marker(tables.compounds);
    std::string again;
    again_marker.mark_text(marked, again);
    fuzz::check(again == marked, "marking the marked text again changes nothing");
    fuzz::check(again_marker.counts().composes_trouves <= marker.counts().composes_trouves,
                "no compound is found that the first marking did not find");
    return 0;
}
