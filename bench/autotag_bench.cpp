// The automatic pass on a real French corpus: the novels of bench-data/eltec-fra (or the folder named by
// VIRDALON_BENCH_CORPUS), cut into tagged texts by a plain word and punctuation tagger, and a generated
// dictionary of 700,000 forms that holds the corpus's words. Measures the dictionary load, the dictionary
// application and the context pass in memory, and the whole pass on files; every benchmark reports the
// peak resident memory of the process so far.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tagging/autotag/automatic_pass.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string and no exception, so a missing text simply
// adds no tokens. Binary mode keeps the CR LF pairs and the single-byte characters as they are on
// disk.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file when it exists. Binary mode matters because the callers put "\r\n" in
// the bytes themselves.
void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One byte is taken as one character, so the corpus has to be in a single-byte encoding. In UTF-8
// an "é" would be the bytes 195 and 169: the first passes here, the second does not, and the word
// would be cut in the middle.
bool is_word_byte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 140 || c == 156 ||
           c >= 192;
}

// The tag of a sign, as the segmenter writes it.
std::string sign_tag(std::string_view sign) {
    // `blank` puts a space between the tag and the sign's text, which tag_line appends right
    // after. A comma becomes `<PC f=, l=V > ,` and a full stop `<PC f=. l=PT >.`.
    const auto pc = [&](std::string_view code, bool blank) {
        return "<PC f=" + std::string(sign) + " l=" + std::string(code) + (blank ? " > " : " >");
    };
    // Only a run of full stops arrives with more than one byte, since tag_line takes any other
    // sign one byte at a time. It gets the same code as the single byte 133 below.
    if (sign.size() > 1) return pc("S", true);
    // The cast is needed for the labels above 127: where `char` is signed, byte 171 would be
    // negative and fall to the default, which tags a sign as `M`, like a word.
    switch (static_cast<unsigned char>(sign[0])) {
        case '.': return pc("PT", false);
        case ',': return pc("V", true);
        case ';': return pc("PV", false);
        case ':': return pc("DP", false);
        case '!': return pc("E", true);
        case '?': return pc("I", true);
        case '(': return pc("PO", false);
        case ')': return pc("PF", false);
        case '"': case 171: case 187: case 39: case 146: return pc("Q", true);
        case '-': case 150: case 151: return pc("T", true);
        case 133: return pc("S", true);
        default: return "<M f=" + std::string(sign) + " >";
    }
}

// A raw line as a tagged line: words (with their inner hyphens and apostrophes, an elision cut after its
// apostrophe, a post-clitic kept apart with its hyphen) and signs, each written with the blanks before it,
// its tag and its text.
void tag_line(std::string_view line, std::string& out, std::size_t& tokens) {
    // Built once, of views on literals. The lookup compares exact bytes, so a capitalised "Il"
    // after a hyphen is not found and stays joined to the word before it.
    static const std::unordered_set<std::string_view> postclitics = {
        "il", "elle", "on", "je", "tu", "nous", "vous", "ils", "elles", "t", "en", "y", "moi", "toi", "le", "la", "les", "lui", "leur"};
    std::size_t i = 0;
    std::string separator;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == ' ' || c == 160 || c == '\t') {
            // A tab or a byte 160 comes out as a plain space. Blanks are held back until a token
            // follows, so those at the end of a line are dropped and a line of blanks gives
            // nothing.
            separator.push_back(' ');
            ++i;
            continue;
        }
        std::size_t end = i;
        std::string_view token;
        if (is_word_byte(c) || (c == '-' && i + 1 < line.size() && is_word_byte(static_cast<unsigned char>(line[i + 1])) &&
                                (i == 0 || !is_word_byte(static_cast<unsigned char>(line[i - 1]))))) {
            end = i + 1;
            while (end < line.size()) {
                const auto d = static_cast<unsigned char>(line[end]);
                if (is_word_byte(d)) { ++end; continue; }
                // The apostrophe stays with the first part: "l'homme" gives "l'" and then "homme".
                // As the last byte of the line it is left out of the word, and the next round
                // writes it as a sign.
                if ((d == 39 || d == 146) && end + 1 < line.size()) { ++end; break; }  // elision
                if (d == '-' && end + 1 < line.size() && is_word_byte(static_cast<unsigned char>(line[end + 1]))) {
                    std::size_t next = end + 1;
                    while (next < line.size() && is_word_byte(static_cast<unsigned char>(line[next]))) ++next;
                    // The part after the hyphen decides. In "dit-il" it is "il", so the word ends
                    // at "dit" with `end` still on the hyphen; in "porte-monnaie" it is "monnaie",
                    // so `end` jumps past it and the loop looks for a further hyphen or
                    // apostrophe.
                    if (postclitics.count(line.substr(end + 1, next - end - 1))) break;
                    end = next;
                    continue;
                }
                break;
            }
            token = line.substr(i, end - i);
            out += separator;
            out += "<M f=";
            out += token;
            out += " >";
            out += token;
        } else {
            end = i + 1;
            // Full stops in a row make one token, so "..." counts once in `tokens`. Every round
            // takes at least one byte, which is what brings the loop to its end.
            if (c == '.') while (end < line.size() && line[end] == '.') ++end;
            token = line.substr(i, end - i);
            out += separator;
            out += sign_tag(token);
            out += token;
        }
        separator.clear();
        ++tokens;
        i = end;
    }
}

// Analyses of a generated dictionary entry, chosen from a hash of the form: one reading mostly, two or
// three ambiguous readings for a quarter of the forms, proper nouns and grammatical words now and then.
std::string analyses_of(std::string_view form, std::size_t h) {
    // The prefix is 0 for a one-byte form. Generated forms have four letters or more, so only
    // words of the corpus can get it.
    const std::string cut = form.size() >= 2 ? "1" : "0";
    // A slash separates readings. Of the 20 cases, 0 to 11 give one reading, 14 and 18 give three
    // and the other six give two. The choice depends on the hash alone, so a form gets the same
    // entry however the set is ordered.
    switch (h % 20) {
        case 0: case 1: case 2: case 3: return "0.SM:s";
        case 4: case 5: case 6: return "0.SF:s";
        case 7: case 8: return cut + "er.V:3s";
        case 9: case 10: return "0.J:ms";
        case 11: return "0.A";
        case 12: return "0.SF:s/" + cut + "er.V:3s";
        case 13: return "0.SM:s/0.J:ms";
        case 14: return "0.SF:p/" + cut + "er.V:2s/" + cut + "er.V:6p";
        case 15: return "0.SM:x/0.J:xs";
        case 16: return ".N/0.SM:s";
        case 17: return "0.P/0.D:ms";
        case 18: return "0.SM:s/0.SF:s/0.J:xs";
        default: return "0.R:xs/" + cut + "ir.V:y1s";
    }
}

// The data that the benchmarks share, built once and then handed out as const: the texts at two
// stages in memory, and under `root` the folders the passes read and write. `names`, `segmented`
// and `dictionary_applied` run in parallel, one index for one text, and restore_corpus relies on
// that.
struct Bench {
    fs::path root;
    std::vector<std::string> names;
    std::vector<std::string> segmented;   // tagged texts as segmentation leaves them
    std::vector<std::string> dictionary_applied;
    std::size_t tokens = 0;
    std::size_t forms = 0;
    // Made late in the constructor, once the folders it maps exist. The benchmarks can still use
    // it through a const Bench, because the constness of a unique_ptr does not extend to the
    // object it holds.
    std::unique_ptr<FileSystem> files;
    FixedClock clock;

    Bench() {
        const char* from_env = std::getenv("VIRDALON_BENCH_CORPUS");
        const fs::path corpus = from_env ? fs::path(from_env) : fs::path(VIRDALON_SOURCE_DIR "/../shared/bench-data/eltec-fra");
        if (!fs::is_directory(corpus / "ARCHIVE_BRUT"))
            throw std::runtime_error("no corpus folder " + (corpus / "ARCHIVE_BRUT").string());
        // The process number keeps two runs at the same time out of each other's files. The folder
        // is emptied first in case an earlier process with the same number left one behind.
        root = fs::temp_directory_path() / ("virdalon-autotag-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The loaders are given only the drive letter "c", so the folder and file names below it
        // have to be the ones they look for.
        const fs::path resources = root / "c" / "KELMORAN" / "kelmo_res";
        fs::create_directories(resources / "dico" / "sorven");
        fs::create_directories(resources / "utilitaires");
        fs::create_directories(root / "corpus" / "SORVEN_TT");

        // Tagged texts.
        std::vector<std::string_view> lines;
        // A set, so a word met many times gives one dictionary entry, and its size is the count
        // that the generation loop further down tests.
        std::unordered_set<std::string> words;
        std::string mot;
        for (const auto& entry : fs::directory_iterator(corpus / "ARCHIVE_BRUT")) names.push_back(entry.path().stem().string());
        // A directory is listed in no particular order; sorting gives the texts, and with them the
        // work measured, the same order on every machine.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            // `lines` holds views into `raw`, so they are good only within this round of the loop.
            // Every entry of the folder is expected to be a `.txt` file, as only its stem was
            // kept.
            const std::string raw = read_bytes(corpus / "ARCHIVE_BRUT" / (name + ".txt"));
            split_lines(raw, lines);
            std::string tagged;
            // Tagging multiplies the size: a word of n bytes becomes 2n + 7, so "mot" grows from 3
            // to 13. Reserving ahead spares most of the copying as the string grows.
            tagged.reserve(raw.size() * 4);
            for (const std::string_view line : lines) {
                // Attribute lines are copied untagged and add nothing to `tokens`.
                if (line.starts_with("<VRDN_ATTR ")) tagged += line;
                else tag_line(line, tagged, tokens);
                tagged += "\r\n";
            }
            segmented.push_back(std::move(tagged));
        }
        // The corpus's words, lower-cased, then generated forms up to 700,000; one word in 25 is left out.
        LineSplit split;
        for (const std::string& text : segmented) {
            split_tagged_line(text, line_split_tagging, split);
            for (const std::string_view tag : split.tags) {
                if (!tag.starts_with("<M f=")) continue;
                // Takes off the 5 bytes of `<M f=` and the 2 of ` >`: `<M f=mot >` has 10 bytes,
                // which leaves 3. Signs that sign_tag writes with an `M` tag come through here
                // too.
                mot.assign(tag.substr(5, tag.size() - 7));
                MINUSCULISER(mot);
                // Leaving some words out means that the dictionary application also meets forms it
                // cannot find, as it would in real use. The hash makes the choice, so every
                // occurrence of a word is treated alike.
                if (std::hash<std::string>{}(mot) % 25 != 0) words.insert(mot);
            }
        }
        // The loop tests the size of the set and not `n`, because a form made twice adds nothing.
        // A corpus that already has 700,000 words gets no generated form.
        for (std::size_t n = 0; words.size() < 700'000; ++n) {
            std::string form;
            // Writes a scrambled `n` in base 19, 4 to 12 letters long. The index is at most 18 + 2
            // = 20, the last of the 21 letters. For n = 0, v goes 12345, 649, 34, 1 and the
            // indexes are 14, 4, 16, 2, which spell "bugi".
            for (std::size_t v = n * 2654435761u + 12345; form.size() < 4 + n % 9; v /= 19) form.push_back("aeioutrsnlmcdpbvgfhjq"[v % 19 + (v % 3)]);
            words.insert(form);
        }
        // Frequent words get these fixed entries in place of one drawn by analyses_of, so that the
        // context pass has the same readings to settle for them whatever their hash.
        const std::unordered_map<std::string_view, std::string_view> grammatical = {
            {"le", "0.D:ms/0.P:ms"}, {"la", "0.D:fs/0.P:fs/0.SM:x"}, {"les", "0.D:xp/0.P:xp"}, {"de", "0.BX"},
            {"des", "3un.D:xp/3de.BX"}, {"un", "0.D:ms/0.SM:s"}, {"une", "0.D:fs/0.SF:s"}, {"il", "0.P:ms"},
            {"elle", "0.P:fs"}, {"pas", "0.A/0.SM:x"}, {"est", "0.V:3a/0.SM:s"}, {"et", "0.CS"}, {"ne", "0.A"},
            {"à"_w, "0.BX"}, {"a", "1avoir.V:3a"}, {"que", "0.CS/0.P"}, {"qui", "0.P"}, {"se", "0.P"},
            {"en", "0.BX/0.P"}, {"dans", "0.BX"}, {"pour", "0.BX"}, {"son", "0.D:ms/0.SM:s"}, {"sa", "0.D:fs"},
            {"soit", "0.V:3e/0.CS"}, {"être"_w, "0.V:f/0.SM:s"}, {"étaient"_w, "5tre.V:6b"}};
        // One string for each pair of classes, at length * 21 + letter. The largest index is 15 *
        // 21 + 20 = 335, the last of the 336. Class 0 marks a form to be skipped, so row 0 and
        // column 0 stay empty.
        std::vector<std::string> buckets(16 * 21);
        for (const std::string& form : words) {
            const BucketKey key = CLE_ALPHA_LONGUEUR(form);
            if (key.classe_longueur == 0 || key.classe_lettre == 0) continue;
            const auto known = grammatical.find(std::string_view(form));
            std::string& bucket = buckets[static_cast<std::size_t>(key.classe_longueur * 21 + key.classe_lettre)];
            bucket += form;
            bucket += ',';
            bucket += known != grammatical.end() ? std::string(known->second) : analyses_of(form, std::hash<std::string>{}(form));
            bucket += "\r\n";
            // Counted after the skip, so this is the number of entries really written, which can
            // be below 700,000.
            ++forms;
        }
        // All 15 * 20 = 300 files are written, including those of buckets that received no form.
        for (std::int32_t length = 1; length <= 15; ++length)
            for (std::int32_t letter = 1; letter <= 20; ++letter)
                write_bytes(resources / "dico" / "sorven" / FICHIER_SEAU(length, letter),
                            buckets[static_cast<std::size_t>(length * 21 + letter)]);

        // Context lists.
        write_bytes(resources / "utilitaires" / "preverb.txt",
                    "il\t3\t\r\nelle\t3\t\r\non\t3\t\r\nje\t1\t\r\ntu\t2\t\r\nnous\t4\t\r\nvous\t5\t\r\nils\t6\t\r\nelles\t6\t1\r\n");
        write_bytes(resources / "utilitaires" / "prenom.txt",
                    "le\t1\r\nla\t3\r\nles\t7\r\nun\t1\r\nune\t3\r\ndes\t7\r\ndu\t1\r\nce\t1\r\ncette\t3\r\nD\t8\r\nDS\t7\r\nDP\t7\r\n");
        write_bytes(resources / "utilitaires" / "prevernom.txt", "qui\t8\t346\t\r\nque\t8\tUNI\t\r\nP\t8\tUFX\t2\r\n");
        write_bytes(resources / "utilitaires" / "POSTCLIT_DESAMB.txt",
                    "-il\t3\r\n-elle\t3\r\n-on\t3\r\n-je\t1\r\n-tu\t2\r\n-nous\t245\r\n-vous\t245\r\n-ils\t6\r\n-elles\t6\r\n");
        std::string verbs = "VERBE\tC2\tC3\tC4\r\n";
        // Odd numbers have an x in C2, even ones in C3 and C4: verbe1er_V and verbe0er_V show the
        // two kinds of line.
        for (int v = 0; v < 3000; ++v) verbs += "verbe" + std::to_string(v) + "er_V\t" + (v % 2 ? "x\t\t\r\n" : "\tx\tx\r\n");
        write_bytes(resources / "utilitaires" / "CATEGORIES_DE_VERBES_.txt", verbs);

        DriveTable drives;
        drives.map('c', root / "c");
        files = std::make_unique<FileSystem>(drives);

        // Has to come after the buckets are written and `files` is made. The result is kept so
        // that BM_ContextPass can start from it without timing the dictionary; the table itself is
        // freed when the constructor ends.
        DictionaryTable table;
        table.load(*files, "c");
        DictionaryApplication application(table);
        for (const std::string& text : segmented) {
            std::string out;
            application.rewrite_text(text, out);
            dictionary_applied.push_back(std::move(out));
        }
    }
    ~Bench() { fs::remove_all(root); }

    // Puts the segmented texts back over what a pass has written, so that each round of
    // BM_WholePass starts from the same input. Other files in the folder are left alone.
    void restore_corpus() const {
        for (std::size_t i = 0; i < names.size(); ++i)
            write_bytes(root / "corpus" / "SORVEN_TT" / (names[i] + ".txt"), segmented[i]);
    }
};

// The prepared corpus, made on first use; nullptr, the benchmark skipped with the reason, when it cannot
// be made.
const Bench* prepared(benchmark::State& state) {
    static std::string failure;
    // A static initialiser runs once, so the first benchmark pays for the preparation and a
    // failure is not tried again: later benchmarks are skipped with the same message. `failure` is
    // declared first because the lambda fills it. At exit the instance is destroyed and its folder
    // removed.
    static const std::unique_ptr<const Bench> instance = [] {
        try {
            return std::make_unique<const Bench>();
        } catch (const std::exception& e) {
            failure = e.what();
            return std::unique_ptr<const Bench>();
        }
    }();
    if (!instance) state.SkipWithError(failure.c_str());
    return instance.get();
}

// To be called after the timing loop, when iterations() is final. `items` is the work of one
// iteration; ru_maxrss is in kB on Linux, hence the division.
void report(benchmark::State& state, std::size_t items) {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items));
}

void BM_DictionaryLoad(benchmark::State& state) {
    const Bench* prepared_bench = prepared(state);
    if (!prepared_bench) return;
    const Bench& b = *prepared_bench;
    for (auto _ : state) {
        // Inside the loop, so that every iteration fills an empty table. Freeing it is therefore
        // timed as well.
        DictionaryTable table;
        table.load(*b.files, "c");
        benchmark::DoNotOptimize(table.size());
    }
    state.counters["forms"] = static_cast<double>(b.forms);
    report(state, b.forms);
}
BENCHMARK(BM_DictionaryLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DictionaryApplication(benchmark::State& state) {
    const Bench* prepared_bench = prepared(state);
    if (!prepared_bench) return;
    const Bench& b = *prepared_bench;
    DictionaryTable table;
    // Loaded before the loop, while the clock is not yet running.
    table.load(*b.files, "c");
    DictionaryApplication application(table);
    std::string out;
    for (auto _ : state) {
        for (const std::string& text : b.segmented) {
            // clear() keeps the capacity, so once the buffer has held the longest text it seldom
            // has to allocate again.
            out.clear();
            application.rewrite_text(text, out);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["tokens"] = static_cast<double>(b.tokens);
    report(state, b.tokens);
    state.SetLabel("items are tokens, after loading");
}
BENCHMARK(BM_DictionaryApplication)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContextPass(benchmark::State& state) {
    const Bench* prepared_bench = prepared(state);
    if (!prepared_bench) return;
    const Bench& b = *prepared_bench;
    ContextResources resources;
    resources.load(*b.files, "c");
    std::string out;
    std::int64_t cases = 0;
    for (auto _ : state) {
        // A new index and pass for each iteration; kept across iterations, they would gather the
        // same ambiguities again and the reports would grow. The reports are made only once every
        // text has gone through.
        AmbiguityIndex index;
        ContextPass pass(resources, index);
        for (const std::string& text : b.dictionary_applied) {
            out.clear();
            pass.rewrite_text(text, out);
        }
        const AmbiguityReports reports = index.make_reports();
        benchmark::DoNotOptimize(reports.index_ms.data());
        // Assigned and not added up: the input is the same each time, so the last iteration's
        // count stands for one pass.
        cases = pass.counts().nb_cas_soumis;
    }
    state.counters["ambiguous"] = static_cast<double>(cases);
    report(state, b.tokens);
    state.SetLabel("items are tokens, reports included");
}
BENCHMARK(BM_ContextPass)->Unit(benchmark::kMillisecond)->Iterations(3);

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unreadable.
double status_kb(std::string_view field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // In "VmRSS:   1234 kB" the number is read from just after the field name and one more byte;
    // strtod passes over the blanks and stops at the unit. The name works with or without its
    // colon.
    while (std::getline(in, line))
        if (line.starts_with(field)) return std::strtod(line.c_str() + field.size() + 1, nullptr);
    return 0;
}

void BM_WholePass(benchmark::State& state) {
    const Bench* prepared_bench = prepared(state);
    if (!prepared_bench) return;
    const Bench& b = *prepared_bench;
    PassDisplay display;
    const std::string corpus = (b.root / "corpus").string();
    double pass_peak_kb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.restore_corpus();
        // Gives freed memory back and resets the peak resident size, so that the peak below is the pass's own.
        ::malloc_trim(0);
        // The temporary stream is closed at the end of the statement, so the reset has taken place
        // before `before` is read on the next line.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = status_kb("VmRSS:");
        state.ResumeTiming();
        benchmark::DoNotOptimize(run_automatic_pass(*b.files, b.clock, "c", corpus, b.names, display));
        state.PauseTiming();
        // Keeps the highest of the iterations. With 400,000 kB resident before and a peak of
        // 650,000, the pass counts for 250,000 kB, shown as about 244 MB. It is read with the
        // clock stopped.
        pass_peak_kb = std::max(pass_peak_kb, status_kb("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["pass_peak_MB"] = pass_peak_kb / 1024.0;
    report(state, b.tokens);
    state.SetLabel("items are tokens; loads, backups, files and reports included");
}
BENCHMARK(BM_WholePass)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
