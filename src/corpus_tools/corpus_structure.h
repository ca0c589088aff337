#pragma once
// How a segmented press corpus spreads over its sources and years ("Structure"). Its texts are named
// as the press-database import names its raw texts: source "_" year "_" month "_" day, the source
// itself possibly holding "_" (Le_Courrier_de_Valnor_2012_05_16).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "members/window_members.h"
#include "platform/files.h"

namespace vd {

// The source and the year of a press text name.
struct PressName {
    std::string_view source;     // what stands before the third "_" from the end
    std::string_view year_text;  // the piece between the third and the second "_" from the end
    std::int64_t year = 0;
};

// Reads every name of `list.tab_liste` as a press name, in list order. Throws Failure naming the
// first name with fewer than four "_" pieces or whose year piece is not a whole number (digits only),
// with the list file and its line. Views into the list's names.
std::vector<PressName> read_press_names(const ListMembers& list);

// Years of the columns of the source x year tables.
inline constexpr std::int64_t first_table_year = 1993;
inline constexpr std::int64_t last_table_year = 2013;

// The texts and the words of some entries.
struct TextsAndWords {
    std::int64_t texts = 0;
    std::int64_t words = 0;
};

struct StructureTotals {
    std::int64_t words = 0;
    std::int64_t texts = 0;
    std::string folder;  // the STRUCTURE_<stamp> folder written
    // The years outside first_table_year..last_table_year, which the two tables leave out, and whether
    // some entry lies in those years.
    std::map<std::int64_t, TextsAndWords> outside;
    bool some_in_range = false;
};

// For each name of the list, counts its texts (the lines of SORVEN_TT/NB_PARTITIONS/<name>.txt) and
// its word occurrences (the second fields of SORVEN_TT/LEXINDEX/<name>.txt), then writes
// STRUCTURE.txt, STRUCTURE_ART.txt (words) and STRUCTURE_VOC.txt (texts) into the new folder
// CORPUS/STRUCTURE_<texte_horodatage>. Every name and every index file is read before the folder is
// made, so a failure leaves nothing behind.
StructureTotals write_structure_tables(const FileSystem& files, const ListMembers& list,
                                       std::string_view texte_horodatage);

// The lines that the box of "Structure" adds after what it wrote, each after a line end: the years that the
// two tables leave out, with their articles and words; nothing when every year lies in the tables.
std::string structure_years_note(const StructureTotals& totals);

// The number of lines of a text: every CR LF, lone CR or lone LF ends one, and text after the last
// line end makes one more; an empty text has none.
std::int64_t count_lines(std::string_view text);

}  // namespace vd
