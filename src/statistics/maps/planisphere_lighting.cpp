// The commands that light planisphere items by giving their labels a coloured background:
// "ECLAIRAGE" (a text, stretch by stretch), "COLORATION" (row items by one or two metadata), a
// click in an item list, and "RAFRAICHIR GRAPHE".

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/maps/graticule.h"
#include "statistics/maps/planisphere_commands.h"
#include "toolkit/closed_question.h"
#include "toolkit/string_split.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

constexpr Color lit = rgb(255, 128, 128);  // &H8080FF
constexpr Color green = rgb(0, 255, 0);    // &HFF00
constexpr std::string_view wrong_input = "Saisie erronée. Recommencez."_w;
constexpr std::string_view not_accessible = "Cette métadonnée n'est pas accessible dans votre fichier"_w;

}  // namespace

// Mode 2 regroups the tags of the whole text, mode 1 keeps a line as one stretch and any other
// mode cuts a line at its sentence ends, so that there a sentence never runs over a line end. In
// mode 2 `words` must be at least 1, because it is a divisor below; set_up_lighting checks this.
// Five tags with words = 2 give stretches of 2, 2 and 1 tags.
std::vector<std::string> lighting_stretches(std::string_view text, int mode, std::int32_t words) {
    std::vector<std::string> stretches;
    if (mode == 2) {
        LineSplit tags;
        DECOUPER_BALISES(text, tags);
        const auto k = static_cast<std::size_t>(words);
        // The first stretch is opened before the loop so that back() has something to return; a
        // text without tags therefore gives one empty stretch, not an empty list.
        stretches.emplace_back();
        for (std::size_t i = 0; i < tags.count(); ++i) {
            // Tag 0 is left out because its stretch is already open. With k = 3, tags 0 to 2 fill
            // the first stretch and tag 3 opens the second.
            if (i > 0 && i % k == 0) stretches.emplace_back();
            stretches.back() += tags.tag(i);
            // The blank keeps neighbouring tags apart, since light_stretch splits the stretch into
            // tags again.
            stretches.back() += ' ';
        }
        return stretches;
    }
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    StringSplit pieces;
    for (const std::string_view line : lines) {
        if (mode == 1) {
            stretches.emplace_back(line);
            continue;
        }
        DECOUPER_CHAINE(line, " f=. ", pieces);
        for (const std::string_view piece : pieces) stretches.emplace_back(piece);
    }
    return stretches;
}

// Ties the metadata to the displayed rows by position: line n after the header must begin with
// row_labels[n - 1], so codes[i] belongs to row i without any search later. A file with fewer
// lines than rows is accepted and gives a shorter table; one line too many, or a label out of
// order, throws.
ColouringMetadata read_metadata_table(std::string_view bytes, std::string_view path,
                                  const std::vector<std::string_view>& row_labels) {
    ColouringMetadata table;
    std::vector<std::string_view> lines;
    split_lines(bytes, lines);
    StringSplit fields;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        DECOUPER_CHAINE(lines[n], "\t", fields);
        if (n == 0) {
            // Field 0 of the header stands over the labels, so names[m] describes field m + 1 of
            // the lines below.
            for (std::size_t f = 1; f < fields.size(); ++f) table.names.emplace_back(fields[f]);
            continue;
        }
        // The count is tested first, so that a surplus line never indexes past the end of
        // row_labels.
        if (n > row_labels.size() || fields[0] != row_labels[n - 1])
            throw Failure(std::string("ligne de métadonnées qui ne nomme pas la ligne "_w) + format_whole(static_cast<long long>(n)) +
                              std::string(" du planisphère"_w),
                          std::string(path), static_cast<long>(n + 1));
        // The codes start at 0, which is what a short line or an empty field leaves, and
        // O3_COLOR_Click gives no colour for 0. Fields beyond the named ones are ignored.
        std::vector<int>& codes = table.codes.emplace_back(table.names.size(), 0);
        for (std::size_t f = 1; f < fields.size() && f <= table.names.size(); ++f) {
            if (fields[f].empty()) continue;
            const auto code = parse_whole(fields[f]);
            // The range is checked before the cast, which would otherwise change a large number
            // silently.
            if (!code || *code < INT32_MIN || *code > INT32_MAX)
                throw Failure(std::string("code de métadonnée illisible"_w), std::string(path), static_cast<long>(n + 1));
            codes[f - 1] = static_cast<int>(*code);
        }
    }
    return table;
}

void PlanisphereCommands::make_transparent(std::int32_t first, std::int32_t last) {
    for (std::int32_t i = first; i <= last; ++i) window_.control("O3_VISU_LB1", i).set_transparent(true);
}

// Returns true only when a new list of stretches is in place. A cancelled dialog or a wrong word
// count returns false before `troncons` is assigned, and Command1_Click then leaves lighting off.
bool PlanisphereCommands::set_up_lighting() {
    Dialogs& dialogs = form_.services.dialogs;
    const auto path = dialogs.open_file("Texte ?", "Text files (*.TXT)|*.TXT");
    if (!path) return false;
    const std::string text = form_.services.files.read_file(*path);
    // 0: a stretch a sentence, 1: a stretch a line, 2: a stretch so many words.
    static constexpr std::string_view modes[] = {"0", "1", "2"};
    const auto mode_answer = ask_closed(dialogs, {"Mode de subdivision ?", {}, {}, modes});
    if (!mode_answer) return false;
    const int mode = mode_answer->front() - '0';
    std::int32_t words = 0;
    if (mode == 2) {
        const auto answer = dialogs.input("nombre de mots par subdivision ?");
        if (!answer) return false;
        const auto k = parse_whole(*answer);
        // Zero would divide by zero in lighting_stretches, and a number above INT32_MAX would not
        // survive the cast below.
        if (!k || *k < 1 || *k > INT32_MAX) {
            dialogs.message(wrong_input);
            return false;
        }
        words = static_cast<std::int32_t>(*k);
    }
    troncons = lighting_stretches(text, mode, words);
    return true;
}

// Adds the stretch's labels to whatever is already lit; the caller clears first. The index gives
// one point number per label text, so of several points with the same label a single one is lit.
void PlanisphereCommands::light_stretch(std::string_view stretch) {
    LineSplit tags;
    DECOUPER_BALISES(stretch, tags);
    for (std::size_t i = 0; i < tags.count(); ++i) {
        const ParsedTag tag = ANALYSER_BALISE_FORME_LEMME(tags.tag(i));
        const auto found = first_point_of_label_.find(std::string(tag.forme_balise));
        // A form that labels no point is passed over, and so is a number above nb_points, which is
        // not a point of the present map.
        if (found == first_point_of_label_.end() || found->second > tables_.nb_points) continue;
        ControlRef label = window_.control("O3_VISU_LB1", found->second);
        label.set_transparent(false);
        label.set_back_color(lit);
    }
}

// One button drives the whole run. The first click loads a text and lights nothing, the following
// ones light a stretch each, and one more ends the run. With three stretches, click 1 asks for the
// text, clicks 2 to 4 light, click 5 reports the end and clears, and click 6 asks for a text
// again.
void PlanisphereCommands::Command1_Click() {
    if (!eclairage_actif) {
        if (!set_up_lighting()) return;
        eclairage_actif = true;
        troncon_courant = 0;
        return;
    }
    const auto nb_decoupe = static_cast<std::int32_t>(troncons.size());
    // troncon_courant counts the stretches already shown, so equality means that the last one has
    // been seen. An empty list ends here on the second click.
    if (troncon_courant >= nb_decoupe) {
        eclairage_actif = false;
        form_.services.dialogs.message("Fini " + format_whole(nb_decoupe) + "   " + format_whole(troncon_courant));
        make_transparent(1, tables_.nb_points);
        return;
    }
    make_transparent(1, tables_.nb_points);
    ++troncon_courant;
    // The counter has just been raised and is now a number from 1, hence the step back to an
    // index.
    light_stretch(troncons[static_cast<std::size_t>(troncon_courant - 1)]);
}

// Reads and checks the table before asking anything, then paints the row items in two passes.
// Nothing on the map changes until both names are known, so a cancel or an unreadable table leaves
// the colours as they were.
void PlanisphereCommands::O3_COLOR_Click() {
    Dialogs& dialogs = form_.services.dialogs;
    const std::int32_t c = nb_colonnes_planisphere;
    std::vector<std::string_view> rows;
    // Row items follow the fixed points and the c column items. With 915 fixed points and c = 4
    // the first row is point 920, which is rows[0] and later codes[0].
    for (std::int32_t i = planisphere_fixed_points + c + 1; i <= tables_.nb_points; ++i)
        rows.emplace_back(tables_.points_libelles[static_cast<std::size_t>(i)]);
    const std::string path = std::string(folder_of(displayed_file)) + "/" + std::string(metadata_file_name);
    const ColouringMetadata table = read_metadata_table(read_user_text(form_.services.files, path), path, rows);

    bool error = false;
    // A metadata name typed with blanks around it names the same column.
    const auto find_name = [&](std::string_view typed) -> std::ptrdiff_t {
        const std::string_view name = trim_typed_blanks(typed);
        for (std::size_t m = 0; m < table.names.size(); ++m)
            if (table.names[m] == name) return static_cast<std::ptrdiff_t>(m);
        dialogs.message(not_accessible);
        error = true;
        return -1;
    };
    const auto first = dialogs.input("Saisir le nom de la métadonnée pertinente n°1 "_w);
    if (!first) return;
    const std::ptrdiff_t m1 = find_name(*first);
    const auto second_wanted = ask_closed(dialogs, {"Voulez-vous saisir une 2ème métadonnée (O/N) ?"_w, "", "N", answers_o_n});
    if (!second_wanted) return;
    std::ptrdiff_t m2 = -1;
    const bool two = *second_wanted == "O";
    if (two) {
        const auto second = dialogs.input("Saisir le nom de la métadonnée pertinente n°2 "_w);
        if (!second) return;
        m2 = find_name(*second);
    }
    // An unknown name does not stop the dialogue at once; the second question still comes. The
    // return here must stay ahead of the loops, because m1 or m2 may be -1 and would become a huge
    // index.
    if (error) {
        dialogs.message(wrong_input);
        return;
    }
    // The first pass resets the rows that have a metadata line, then lights codes 2 and 1. It has
    // to run before the second pass, which reads its result from the labels.
    for (std::size_t i = 0; i < table.codes.size(); ++i) {
        ControlRef label = window_.control("O3_VISU_LB1", planisphere_fixed_points + c + static_cast<std::int32_t>(i) + 1);
        label.set_transparent(true);
        const int code1 = table.codes[i][static_cast<std::size_t>(m1)];
        if (code1 == 2 || code1 == 1) {
            label.set_transparent(false);
            label.set_back_color(code1 == 2 ? rgb(0, 255, 255) : rgb(192, 255, 255));
        }
    }
    if (!two) return;
    for (std::size_t i = 0; i < table.codes.size(); ++i) {
        ControlRef label = window_.control("O3_VISU_LB1", planisphere_fixed_points + c + static_cast<std::int32_t>(i) + 1);
        const int code2 = table.codes[i][static_cast<std::size_t>(m2)];
        if (code2 != 1 && code2 != 2) continue;
        // A label still transparent got no colour from the first metadata, so the second one's own
        // colour applies; otherwise a shared colour marks both. Codes 0 then 2 give rgb(255, 128,
        // 128), codes 1 then 2 give rgb(255, 128, 255).
        if (label.transparent()) {
            label.set_transparent(false);
            label.set_back_color(code2 == 2 ? rgb(255, 128, 128) : rgb(255, 192, 192));
        } else {
            label.set_back_color(rgb(255, 128, 255));
        }
    }
}

// The item number is 1 plus the line ends before the caret. In the row list, with 915 fixed
// points, c = 5 and two line ends before the caret, n is 3 and the label is 923. Labels lit
// earlier stay lit.
void PlanisphereCommands::O3_RTBX_Click(int index) {
    const ControlRef list = window_.control("O3_RTBX", index);
    const std::string_view before = std::string_view(list.text()).substr(0, list.sel_start());
    std::int32_t n = 1;
    for (std::size_t p = before.find(crlf); p != std::string_view::npos; p = before.find(crlf, p + 2)) ++n;
    const std::int32_t c = nb_colonnes_planisphere;
    const std::int32_t count = index == 0 ? c : nb_lignes_planisphere;
    // A click past the last item (the empty line after the final line end) lights nothing.
    if (n > count) return;
    const std::int32_t p = planisphere_fixed_points + (index == 0 ? 0 : c) + n;
    ControlRef label = window_.control("O3_VISU_LB1", p);
    label.set_transparent(false);
    label.set_back_color(green);
}

// Clears the column items too, although the display made them opaque. A lighting run keeps its
// place: the next Command1_Click goes on with the following stretch.
void PlanisphereCommands::O3_RFC_Click() { make_transparent(1, tables_.nb_points); }

}  // namespace vd
