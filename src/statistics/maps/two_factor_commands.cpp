/*
 * Runs the two-factor map from the choice of settings to the display and the clicks on it. The
 * constructor builds the panel and connects its events; PARAP_VAL_2_Click reads the files and
 * hands the map to AFFICHER_CARTE_DEUX_FACTEURS, which loads one label per item. The later
 * handlers work on these labels, numbered 1 to nb_etiquettes_carte, so that count must match the
 * loaded labels at all times. Highlights are kept in the labels' own backgrounds, not in a
 * separate list.
 */
#include "statistics/maps/two_factor_commands.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/statistics_panels.h"
#include "statistics/maps/two_factor_panel.h"
#include "toolkit/user_text.h"

#include <optional>

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";
constexpr std::string_view item_label = "DO2_O2_O1_L1";
constexpr Color list_highlight = rgb(0, 255, 0);
constexpr Color strong_contribution = rgb(192, 0, 192);
constexpr Color contribution = rgb(255, 128, 255);
constexpr Color column_red = rgb(255, 0, 0);

// The whole number of points of the labels' font; Failure for anything else, which would make
// every label unreadable.
int font_size(Window& window) {
    const std::string& text = window.control("PARAP_PO", 0).text();
    const auto size = parse_whole(text);
    if (!size || *size < 1 || *size > 1000) throw Failure(std::string("corps d'affichage non valide : "_w) + text);
    return static_cast<int>(*size);
}

}  // namespace

// The handlers capture `this` and use form_, so this object must stay at its address and, like the
// form, live as long as the window can send events.
TwoFactorMapCommands::TwoFactorMapCommands(Form3Members& form) : form_(form) {
    Window& window = form.window;
    build_two_factor_panel(window);
    form.bind_menu("smn_v2", [this] { smn_v2_Click(); });
    window.on("PARAP_VAL_2", EventKind::click, [this](Event&) { PARAP_VAL_2_Click(); });
    window.on("CO2_O2_L1", EventKind::click, [this](Event&) { CO2_O2_L1_Click(); });
    window.on("CO2_O2_R1", EventKind::mouse_up, [this](Event& e) { CO2_O2_R1_MouseUp(e.index); });
    window.on("DO2_O2_O3_L1", EventKind::click, [this](Event& e) { DO2_O2_O3_L1_Click(e.index); });
    window.on("EO2_O2_O1_O1_L1", EventKind::click, [this](Event&) { EO2_O2_O1_O1_L1_Click(); });
    window.on("CO2_O2_O1", EventKind::mouse_down, [this](Event& e) { CO2_O2_O1_MouseDown(e.button, e.x, e.y); });
    window.on(item_label, EventKind::mouse_down, [this](Event& e) { DO2_O2_O1_L1_MouseDown(e.index, e.button); });
}

// Goes back to the settings: hides the map area and shows the choice area, the reverse of the swap
// at the end of PARAP_VAL_2_Click. The labels of an earlier map stay loaded.
void TwoFactorMapCommands::smn_v2_Click() {
    Window& window = form_.window;
    window.control("AO1").hide();
    // The projection panel stands over the whole window: the map would open under it. It goes as at
    // its own end, so that an analysis awaiting its finalisation keeps its panel.
    close_panel(form_, "AOP");
    window.control("BO2_O2").hide();
    window.control("AO3").hide();
    window.control("AO2").show();
    window.control("BO2_01").show();
}

// Checks the font size before any dialog opens, so a bad value fails before the user has chosen
// files.
void TwoFactorMapCommands::PARAP_VAL_2_Click() {
    Window& window = form_.window;
    Services& services = form_.services;
    // Option 0 stands when none is ticked.
    int option = 0;
    for (int i = 0; i <= 2; ++i)
        if (window.control("O2_FPC_OPT", i).value() == 1) option = i;
    // The mode is kept as text and counted from 1: option 1 becomes "2", which the display tests
    // for.
    form_.mode_projection = format_whole(option + 1);
    const int corps = font_size(window);
    const bool gras = window.control("PARAP_FO").value() == 1;

    // Both files are chosen, read and checked before anything of the earlier map changes, so that a
    // cancel or a malformed file leaves it as it was.
    std::optional<MapCodingTable> table;
    // Options 1 and 2 are modes "2" and "3", the two that look items up in the coding table.
    if (option == 1 || option == 2) {
        const auto coding_path = services.dialogs.open_file("Fichier de codage", text_filter);
        if (!coding_path) return;
        table = read_coding_table(read_user_lines(services.files, *coding_path), *coding_path);
    }
    const auto projection_path = services.dialogs.open_file("AFC à afficher"_w, text_filter);
    if (!projection_path) return;
    const ProjectionMap map = read_projection_map(services.files.read_lines(*projection_path), *projection_path);

    // From here on nothing more is read. Without a new table the earlier `codage` remains, which
    // does no harm because mode "1" does not consult it.
    if (table) codage = std::move(*table);
    fichier_projection = *projection_path;
    AFFICHER_CARTE_DEUX_FACTEURS(map, corps, gras);
    window.control("BO2_01").hide();
    window.control("BO2_O2").show();
}

// Rebuilds the map from nothing: unloads the old labels, loads one per item, then fills the two
// lists, the axes, the inertia chart and the captions. It reads form_.mode_projection and
// `codage`, so both must be set before the call.
void TwoFactorMapCommands::AFFICHER_CARTE_DEUX_FACTEURS(const ProjectionMap& map, int corps, bool gras) {
    Window& window = form_.window;
    // The old labels go before the count is reset, since the loop below loads the same numbers
    // again. Label 0 is kept as the model whose font is read below.
    for (std::int32_t i = 1; i <= nb_etiquettes_carte; ++i) window.unload(item_label, i);
    nb_etiquettes_carte = 0;

    const auto count = static_cast<std::int32_t>(map.items.size());
    nb_items = count;
    form_.nb_colonnes = map.nb_colonnes;
    // libelles_carte gets an empty slot 0, so its index is the label number, whereas
    // classes_contribution starts at 0: label 3 has its text at [3] and its classes at [2].
    libelles_carte.assign(1, std::string());
    form_.classes_contribution.clear();
    // Any text other than "2" or "3" counts as mode 1.
    const int mode = form_.mode_projection == "2" ? 2 : form_.mode_projection == "3" ? 3 : 1;

    Font placing = window.control(item_label, 0).font();
    placing.bold = placing.bold || gras;
    std::string columns_text;
    std::string rows_text;
    for (std::int32_t i = 1; i <= count; ++i) {
        const MapItem& item = map.items[static_cast<std::size_t>(i - 1)];
        libelles_carte.push_back(item.libelle);
        form_.classes_contribution.push_back(item.classes);
        // The column items come first in the map, so the number alone tells a column from a row.
        const bool column = i <= map.nb_colonnes;
        (column ? columns_text : rows_text).append(item.libelle).append(crlf);

        // Placed with the design's size (bold when asked); the chosen size and the column rule apply
        // afterwards, and the label, sized to its caption, grows to the right and downward.
        const double width = window.text_width(item.libelle, placing);
        const double height = window.text_height(placing);
        Font shown = placing;
        shown.size = corps;
        std::optional<Color> color;
        // Mode 2 colours by code and mode 3 shows coded items in bold. Column items are bold in
        // all modes but red in mode 1 alone, so that in mode 2 they keep the colour of their code.
        if (mode == 2) color = coding_color(codage, item.libelle);
        if (mode == 3 && coding_matches(codage, item.libelle)) shown.bold = true;
        if (column) {
            shown.bold = true;
            if (mode == 1) color = column_red;
        }
        ControlRef label = window.load(item_label, i);
        // The count rises with each load, not after the loop: if a later step throws, the next
        // display still unloads exactly the labels that exist.
        nb_etiquettes_carte = i;
        label.set_caption(item.libelle);
        label.set_font(shown);
        // The position comes from the placing font's measures, the size from those of the font
        // shown.
        label.move(label_left(item.x, width), label_top(item.y, height), window.text_width(item.libelle, shown),
                   window.text_height(shown));
        if (color) label.set_fore_color(*color);
        label.show();
    }

    window.control("CO2_O2_R1", 0).set_text(columns_text);
    window.control("CO2_O2_R1", 1).set_text(rows_text);

    ControlRef horizontal = window.control("DO2_O2_O1_Z1");
    horizontal.set_line(0, 5000, 10000, 5000);
    horizontal.show();
    ControlRef vertical = window.control("DO2_O2_O1_Z2");
    vertical.set_line(5000, 0, 5000, 10000);
    vertical.show();

    ControlRef chart = window.control("DO2_O2_O2_P1");
    chart.clear();
    const InertiaChart drawing = inertia_chart(map.inertia);
    if (!drawing.lines.empty()) chart.set_current(0, 200);
    for (const std::string& line : drawing.lines) {
        // Returns to the left margin but keeps the height reached by the previous line.
        chart.set_current(1500, chart.current_y());
        chart.print(line);
    }
    for (const InertiaChart::Bar& bar : drawing.bars) chart.draw_box(bar.x1, bar.y1, bar.x2, bar.y2, chart_bar_color, true);

    ControlRef area = window.control("BO2_O2");
    area.set_caption(axes_caption(map));
    area.show();
    chart.show();
    window.control("CO2_O2_L1").set_enabled(true);
    window.control("CO2_O2_O2").show();
    // A map without column items hides the column list, even when an earlier map showed it.
    const bool columns = map.nb_colonnes > 0;
    window.control("CO2_O2_R1", 0).set_visible(columns);
    window.control("CO2_O2_L2", 0).set_visible(columns);
    window.control("CO2_O2_R1", 1).show();
    window.control("CO2_O2_L2", 1).show();
}

void TwoFactorMapCommands::CO2_O2_L1_Click() {
    Window& window = form_.window;
    for (std::int32_t i = 1; i <= nb_etiquettes_carte; ++i) window.control(item_label, i).set_transparent(true);
}

// list_item turns the caret position into an item number, and gives nothing when no item was hit.
// Highlights add up over several clicks until CO2_O2_L1_Click or a choice of axis clears them.
void TwoFactorMapCommands::CO2_O2_R1_MouseUp(int index) {
    Window& window = form_.window;
    ControlRef list = window.control("CO2_O2_R1", index);
    const auto k = list_item(list.text(), list.sel_start(), index, form_.nb_colonnes, nb_etiquettes_carte);
    if (!k) return;
    ControlRef label = window.control(item_label, *k);
    label.set_transparent(false);
    label.set_back_color(list_highlight);
}

// Index 0 marks the contributions to the first axis, any other index those to the second.
void TwoFactorMapCommands::DO2_O2_O3_L1_Click(int index) {
    Window& window = form_.window;
    const auto axis = static_cast<std::size_t>(index == 0 ? 0 : 1);
    for (std::int32_t i = 1; i <= nb_etiquettes_carte; ++i) {
        ControlRef label = window.control(item_label, i);
        // A projection made since the display may have left fewer classes: the others count as 0.
        const auto at = static_cast<std::size_t>(i - 1);
        const float grade = at < form_.classes_contribution.size() ? form_.classes_contribution[at][axis] : 0.0f;
        // Clearing comes first, so that a label lit for the other axis or from a list does not
        // stay lit when its grade is neither 1 nor 2.
        label.set_transparent(true);
        if (grade == 2) {
            label.set_transparent(false);
            label.set_back_color(strong_contribution);
        } else if (grade == 1) {
            label.set_transparent(false);
            label.set_back_color(contribution);
        }
    }
}

// Hides all that open_detail_square shows: the box, the four sides and the connector. The map's
// labels are not touched.
void TwoFactorMapCommands::EO2_O2_O1_O1_L1_Click() {
    Window& window = form_.window;
    window.control("DO2_O2_O1_P1").hide();
    for (int i = 0; i <= 3; ++i) window.control("DO2_O2_O1_Z4", i).hide();
    window.control("DO2_O2_O1_Z3").hide();
}

void TwoFactorMapCommands::CO2_O2_O1_MouseDown(int button, double x, double y) {
    if (button != mouse_buttons::right) return;
    open_detail_square(x, y);
}

// The label's top left corner serves as the point, so the square is the same wherever in the label
// the click fell.
void TwoFactorMapCommands::DO2_O2_O1_L1_MouseDown(int index, int button) {
    if (button != mouse_buttons::right) return;
    ControlRef label = form_.window.control(item_label, index);
    open_detail_square(label.left(), label.top());
}

// Enlarges the surroundings of a point: the captions of the labels inside the square are printed
// in a box with their distances multiplied by detail_spread. The bounds are stored first, because
// the drawing below uses them.
void TwoFactorMapCommands::open_detail_square(double cx, double cy) {
    Window& window = form_.window;
    const DetailSquare square = detail_square(cx, cy);
    carre_x_min = square.carre_x_min;
    carre_y_min = square.carre_y_min;
    carre_x_max = square.carre_x_max;
    carre_y_max = square.carre_y_max;

    ControlRef box = window.control("DO2_O2_O1_P1");
    // Without this the captions of the previous square would stay in the box.
    box.clear();
    const std::int32_t n = nb_etiquettes_carte;
    for (std::int32_t i = 1; i <= n; ++i) {
        const ControlRef label = window.control(item_label, i);
        // The top left corner alone decides, so a long caption that merely reaches into the square
        // is left out.
        if (!square.holds(label.left(), label.top())) continue;
        // Distances are taken from the square's own corner: a label lying exactly on it prints at
        // (0, 0).
        box.set_current((label.left() - carre_x_min) * detail_spread, (label.top() - carre_y_min) * detail_spread);
        box.print(label.caption());
    }
    box.move(square.box_left, square.box_top);
    ControlRef connector = window.control("DO2_O2_O1_Z3");
    connector.set_line(square.connector_x1, square.connector_y1, square.connector_x2, square.connector_y2);
    box.show();
    connector.show();
    // The two vertical sides come first, then the two horizontal ones; the row number is the index
    // of the line control.
    const double sides[4][4] = {
        {double(carre_x_min), double(carre_y_min), double(carre_x_min), double(carre_y_max)},
        {double(carre_x_max), double(carre_y_min), double(carre_x_max), double(carre_y_max)},
        {double(carre_x_max), double(carre_y_min), double(carre_x_min), double(carre_y_min)},
        {double(carre_x_max), double(carre_y_max), double(carre_x_min), double(carre_y_max)},
    };
    for (int s = 0; s < 4; ++s) {
        ControlRef side = window.control("DO2_O2_O1_Z4", s);
        side.set_line(sides[s][0], sides[s][1], sides[s][2], sides[s][3]);
        side.show();
    }
}

}  // namespace vd
