/*
 * Runs FILTRER_ACCORDS on small context tables built in memory and compares the readings it keeps,
 * joined by "/", with the expected list. Order and repeats therefore count as much as the readings
 * themselves. The first test settles which table entry a context selects; the next two fix what
 * each noun or verb code of an entry lets through; the last adds the verb classes that an entry
 * can rule out. Resources must be filled before the filter runs, and tests that vary the entry
 * build them anew for each row.
 */
#include "tagging/autotag/agreement_filter.h"

#include <gtest/gtest.h>

#include "platform/text.h"

using namespace vd;

namespace {

// The readings of `lvalue` for `form` that the filter keeps after `context`, joined by "/".
std::string kept_after(const ContextResources& resources, std::string_view context, std::string_view form,
                       std::string_view lvalue) {
    Readings readings;
    // An EXPECT and not an ASSERT, because the ASSERT macros can be used only in functions
    // returning void.
    EXPECT_TRUE(readings.assign(form, lvalue));
    std::vector<std::string> kept;
    FILTRER_ACCORDS(context, readings, resources, kept);
    std::string joined;
    for (const std::string& reading : kept) {
        // No separator is written before the first reading, so an empty string means that nothing
        // was kept.
        if (!joined.empty()) joined.push_back('/');
        joined.append(reading);
    }
    return joined;
}

// The numbers 1, 2 and 3 tell the three context tables apart. Each line of a table is an entry, a
// TAB and its codes; an empty text leaves that table without entries.
ContextResources resources_of(std::string_view preverb, std::string_view prenom, std::string_view prevernom,
                              std::string_view verbs = {}) {
    ContextResources resources;
    resources.add_context_entries(preverb, 1, "preverb.txt");
    resources.add_context_entries(prenom, 2, "prenom.txt");
    resources.add_context_entries(prevernom, 3, "prevernom.txt");
    resources.add_verb_classes(verbs, "CATEGORIES_DE_VERBES_.txt");
    return resources;
}

// Codes SMs SMp SMx SFs SFx SWs SWp Jms Jxs Jmx Jxp Rxs Rxx Rfp V3 A.
constexpr std::string_view nominal_readings =
    "0.SM:s/0.SM:p/0.SM:x/0.SF:s/0.SF:x/0.SW:s/0.SW:p/0.J:ms/0.J:xs/0.J:mx/0.J:xp/0.R:xs/0.R:xx/0.R:fp/1er.V:3s/0.A";

// Codes V1 V2 V3 V4 V5 V6 V7 V8 V9 V0 Vf Vx Vy1s SMs.
constexpr std::string_view verbal_readings =
    "0.V:1s/0.V:2s/0.V:3s/0.V:4p/0.V:5p/0.V:6p/0.V:7s/0.V:8s/0.V:9s/0.V:0s/0.V:f/0.V:x/0.V:y1s/0.SM:s";

// In the first test the code field holds the context itself; in the noun and verb tests it holds
// the code given to the entry.
struct Row {
    std::string_view code;
    std::string_view kept;
};

}  // namespace

TEST(AgreementFilter, LongestTailOfTheContextDecides) {
    const ContextResources resources = resources_of("", "le\t1\r\ntout le\t2\r\n", "");
    const std::string_view lvalue = "0.SM:s/0.SM:p/0.A/1er.V:3s";
    // "D tout le" has no entry as a whole, but its tail "tout le" does, and that wins over the
    // shorter "le": code 2 keeps the plural. With B in front, 0.A is kept as well and comes first,
    // although it follows the nouns in lvalue.
    const Row rows[] = {
        {"le", "0.SM:s"},
        {"tout le", "0.SM:p"},
        {"D tout le", "0.SM:p"},
        {"B tout le", "0.A/0.SM:p"},   // a preposition code opens the context
        {"l'", "0.SM:s"},              // an entry ending in "e" also stands elided
        {"LE", ""},                    // entries are looked up case-sensitively
        {"D", ""},
        {"de", "0.A"},
        {"à"_w, "0.A"},
        {"D de", ""},                  // only a whole context "de" is a preposition
        {"BX", "0.A"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(kept_after(resources, r.code, "porte", lvalue), r.kept);
    }
}

TEST(AgreementFilter, NounAgreementByCode) {
    // An x in a reading is replaced by the value the code asks for, and repeats are not removed:
    // under 1, SM:s and SM:x both come out as SM:s. Under 4, SF:p can come only from SF:x, as the
    // input has no SF:p. Code 8 passes the nominal readings unchanged, and a code not known, such
    // as 9 or 1a, keeps nothing.
    const Row rows[] = {
        {"1", "0.SM:s/0.SM:s/0.SW:s/0.J:ms/0.J:ms/0.R:ms"},
        {"2", "0.SM:p/0.SM:p/0.SW:p/0.J:mp"},
        {"3", "0.SF:s/0.SF:s/0.SW:s/0.J:fs/0.R:fs"},
        {"4", "0.SF:p/0.SW:p/0.J:fp/0.R:fp"},
        {"5", "0.SM:s/0.SM:s/0.SF:s/0.SF:s/0.SW:s/0.J:ms/0.J:xs/0.J:ms/0.R:xs/0.R:xs"},
        {"6", "0.SM:s/0.SM:s/0.SF:s/0.SF:s/0.SW:s/0.J:ms/0.J:xs/0.J:ms/0.R:xs/0.R:xs"},
        {"7", "0.SM:p/0.SM:p/0.SF:p/0.SW:p/0.J:mp/0.J:xp/0.R:xp/0.R:fp"},
        {"8", "0.SM:s/0.SM:p/0.SM:x/0.SF:s/0.SF:x/0.SW:s/0.SW:p/0.J:ms/0.J:xs/0.J:mx/0.J:xp/0.R:xs/0.R:xx/0.R:fp"},
        {"01", "0.SM:s/0.SM:s/0.SW:s/0.J:ms/0.J:ms/0.R:ms"},
        {"9", ""},
        {"1a", ""},
        {"", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const ContextResources resources = resources_of("", "le\t" + std::string(r.code), "");
        EXPECT_EQ(kept_after(resources, "le", "porte", nominal_readings), r.kept);
    }
}

TEST(AgreementFilter, VerbFormsByCode) {
    // Codes are not the sum of their digits: 3 alone keeps V:8s, but 346 drops it and keeps V:9s.
    // Likewise 3F keeps the same as 3, without V:f, whereas 36FX does keep V:f. Case matters: X
    // keeps V:x and x keeps nothing. The noun at the end of the input is dropped by every row.
    const Row rows[] = {
        {"1", "0.V:1s/0.V:7s/0.V:8s/0.V:9s"},
        {"2", "0.V:2s/0.V:7s"},
        {"3", "0.V:3s/0.V:8s/0.V:9s"},
        {"4", "0.V:4p"},
        {"5", "0.V:5p"},
        {"6", "0.V:6p"},
        {"346", "0.V:3s/0.V:4p/0.V:6p/0.V:9s"},
        {"356", "0.V:3s/0.V:5p/0.V:6p/0.V:9s"},
        {"3456", "0.V:3s/0.V:4p/0.V:5p/0.V:6p/0.V:9s"},
        {"0346", "0.V:3s/0.V:4p/0.V:6p/0.V:9s"},
        {"368X", "0.V:3s/0.V:6p/0.V:9s/0.V:f/0.V:x"},
        {"36FX", "0.V:3s/0.V:6p/0.V:f/0.V:x"},
        {"F", "0.V:f"},
        {"FX", "0.V:f/0.V:x"},
        {"U", "0.V:1s/0.V:3s/0.V:4p/0.V:5p/0.V:6p/0.V:7s/0.V:8s/0.V:9s/0.V:0s"},
        {"X", "0.V:x"},
        {"Y", "0.V:y1s"},
        {"UNI", "0.V:1s/0.V:2s/0.V:3s/0.V:4p/0.V:5p/0.V:6p/0.V:7s/0.V:8s/0.V:9s/0.V:0s/0.V:f/0.V:x/0.V:y1s"},
        {"3F", "0.V:3s/0.V:8s/0.V:9s"},
        {"6F", "0.V:6p"},
        {"UFX", "0.V:1s/0.V:2s/0.V:3s/0.V:4p/0.V:5p/0.V:6p/0.V:7s/0.V:8s/0.V:9s/0.V:0s/0.V:f/0.V:x"},
        {"x", ""},
        {"7", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        // The entry goes into the first table, the one for verbs; the same code in the second
        // table would be read as a noun code.
        const ContextResources resources = resources_of("il\t" + std::string(r.code) + "\t", "", "");
        EXPECT_EQ(kept_after(resources, "il", "porte", verbal_readings), r.kept);
    }
}

TEST(AgreementFilter, VerbClassesExcludedByTheEntry) {
    struct ClassRow {
        std::string_view name;
        std::string_view excluded;  // C of the entry
        std::string_view verbs;     // lines of the verb list after its header
        std::string_view lvalue;
        std::string_view kept;
    };
    // The entry "le" comes before a feminine singular noun (A = 3) or a verb of form 3 or x (B = 3 or X).
    const ClassRow rows[] = {
        {"verb not listed", "1", "", "0.SF:s/1er.V:3s", "0.SF:s/1er.V:3s"},
        {"class 1 allowed under 1", "1", "porter_V\tx\t\t", "0.SF:s/1er.V:3s", "0.SF:s/1er.V:3s"},
        {"class 2 excluded under 1", "1", "porter_V\t\tx\t", "0.SF:s/1er.V:3s", "0.SF:s"},
        {"class 3 excluded under 1", "1", "porter_V\t\t\tx", "0.SF:s/1er.V:3s", "0.SF:s"},
        {"class 7 excluded under 1", "1", "porter_V\t\tx\tx", "0.SF:s/1er.V:3s", "0.SF:s"},
        {"class 4 allowed under 1", "1", "porter_V\tx\tx\tx", "0.SF:s/1er.V:3s", "0.SF:s/1er.V:3s"},
        {"class 1 excluded under 2", "2", "porter_V\tx\t\t", "0.SF:s/1er.V:3s", "0.SF:s"},
        {"class 6 excluded under 2", "2", "porter_V\tx\t\tx", "0.SF:s/1er.V:3s", "0.SF:s"},
        {"class 5 excluded under 3", "3", "porter_V\tx\tx\t", "0.SF:s/1er.V:3s", "0.SF:s"},
        {"a code holding x passes under 3", "3", "porter_V\tx\tx\t", "0.SF:s/1er.V:x", "0.SF:s/1er.V:x"},
        {"no class required", "", "porter_V\t\tx\t", "0.SF:s/1er.V:3s", "0.SF:s/1er.V:3s"},
        {"first line of a verb wins", "1", "porter_V\tx\t\t\r\nporter_V\t\tx\t", "0.SF:s/1er.V:3s", "0.SF:s/1er.V:3s"},
        {"the last verb reading decides: allowed", "1", "porter_V\t\tx\t", "1er.V:3s/0.SF:s/0.V:3s",
         "0.SF:s/1er.V:3s/0.V:3s"},
        {"the last verb reading decides: excluded", "1", "porter_V\t\tx\t", "0.V:3s/0.SF:s/1er.V:3s", "0.SF:s"},
    };
    // The reading 1er.V turns "porte" into "porter" by replacing its last letter with "er", which
    // matches porter_V in the list; 0.V leaves "porte", which is not listed and so passes. In the
    // last two rows the final verb reading settles the matter for both.
    for (const ClassRow& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string verbs = "VERBE\tC2\tC3\tC4\r\n" + std::string(r.verbs);
        // The row with a V:x reading needs X here, since code 3 does not let that form through and
        // the class would not be what is tested.
        const std::string_view b = r.lvalue.find(":x") != std::string_view::npos ? "X" : "3";
        // The three fields after "le" are A, B and C; an empty C requires no class.
        const ContextResources with_b = resources_of("", "", "le\t3\t" + std::string(b) + "\t" + std::string(r.excluded), verbs);
        EXPECT_EQ(kept_after(with_b, "le", "porte", r.lvalue), r.kept);
    }
}
