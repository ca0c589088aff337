/*
 * Runs the map tab: it builds the controls, loads a map file into one label and one overview dot
 * per item, and answers clicks, zoom and scrolling. Items are numbered from 1, the columns first
 * and the rows after them, and the same number indexes the labels, the dots, the captions and both
 * position tables. The whole-map positions are computed once at loading; zooming and panning
 * derive from them and going back restores them. Clicking a row item on the map hands its label to
 * the current list of lemmas or forms and to the query field.
 */
#include "exploration/views/factor_map_commands.h"

#include "exploration/views/current_lists.h"
#include "platform/controls/design_table.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"

#include <cmath>
#include <optional>
#include <string>

namespace vd {

namespace {

using enum ControlKind;

// The controls of the map tab beside those of the window design (the tab, the surface AF_F1, the
// pointer line and the two list templates). Places in twips, relative to the container.
constexpr DesignRow map_tab_design[] = {
    {label, "AFC_LB_IT", 0, "AF_F1", 0, 0, 0, 0, "", false},
    {line, "Line1", -1, "AF_F1", 0, 0, 0, 0, "", false},
    {line, "Line2", -1, "AF_F1", 0, 0, 0, 0, "", false},
    {frame, "Frame22", -1, "AF_F1", 150, 240, 1500, 1500, "", false},
    {line, "Line4", -1, "Frame22", 0, 0, 0, 0, "", true},
    {line, "Line5", -1, "Frame22", 0, 0, 0, 0, "", true},
    {line, "Line6", 0, "Frame22", 0, 0, 0, 0, "", true},
    {line, "Line6", 1, "Frame22", 0, 0, 0, 0, "", true},
    {line, "Line6", 2, "Frame22", 0, 0, 0, 0, "", true},
    {line, "Line6", 3, "Frame22", 0, 0, 0, 0, "", true},
    {label, "AFC_LB_ZOOM", 0, "Frame22", 0, 0, 0, 0, ".", false},
    {v_scroll_bar, "VSC4", -1, "AF_F1", 0, 240, 150, 1500, "", false},
    {h_scroll_bar, "HSC1", -1, "AF_F1", 120, 120, 1500, 135, "", false},
    {label, "AFC_LB_INFO", -1, "ONGLET_AFC", 360, 120, 0, 0, "", true},
    {label, "AFC_LB_TIT", 0, "ONGLET_AFC", 10995, 120, 1650, 255, "", false},
    {label, "AFC_LB_TIT", 1, "ONGLET_AFC", 13005, 120, 1695, 255, "", false},
    {v_scroll_bar, "VSC1", -1, "ONGLET_AFC", 10700, 400, 255, 9000, "", false},
    {v_scroll_bar, "VSC2", -1, "ONGLET_AFC", 12700, 400, 255, 9000, "", false},
    {label, "AFC_RAF", -1, "ONGLET_AFC", 9000, 0, 0, 0, "RAFRAICHIR", true},
};

constexpr Color blue = rgb(0, 0, 255);
constexpr Color yellow = rgb(255, 255, 0);
constexpr Color overview_blue = rgb(192, 192, 255);
// Labels shown in each list; a longer list scrolls with its bar.
constexpr std::int32_t list_labels = 50;
// Steps of the pan bars: twenty steps of 450 twips cross the map.
constexpr int pan_steps = 19;
// The item font on the whole map once back from the zoom, and in the zoom.
constexpr double whole_map_points = 8;
constexpr double zoomed_points = 10;

// The one font of this tab; callers vary only the size.
Font arial(double points) { return Font{"Arial", points, true, false, false}; }

// A label that sizes itself to its caption.
void fit(ControlRef label) {
    // Measures the present caption in the present font, so it has to be called again after either
    // one changes.
    label.set_width(label.text_width(label.caption()));
    label.set_height(label.text_height());
}

}  // namespace

FactorMapCommands::FactorMapCommands(Form1Members& form) : form_(form) {
    Window& w = form.window;
    // The controls must exist before the lines below look them up by name and style them.
    build_design(w, map_tab_design);

    // Index 0 only carries the look. The items of a map take the indices from 1 up, which is why
    // clear_tab stops unloading at 1.
    ControlRef item = w.control("AFC_LB_IT", 0);
    item.set_back_color(colors::white);
    item.set_transparent(true);
    item.set_auto_size(true);
    item.set_font(arial(8.25));
    w.control("Frame22").set_back_color(overview_blue);
    // The cross marks the middle of the 1500-twip overview, as Line1 and Line2 mark the middle of
    // the whole map.
    w.control("Line4").set_line(750, 0, 750, 1500);
    w.control("Line5").set_line(0, 750, 1500, 750);
    for (ControlRef cross : {w.control("Line4"), w.control("Line5")}) cross.set_fore_color(colors::white);
    for (int i = 0; i < 4; ++i) w.control("Line6", i).set_fore_color(rgb(255, 128, 0));
    ControlRef dot = w.control("AFC_LB_ZOOM", 0);
    dot.set_back_color(overview_blue);
    // The dot's back is the overview's own colour: drawn transparent, a thousand dots still leave
    // the centre cross and the zoom rectangle to be seen.
    dot.set_transparent(true);
    dot.set_fore_color(colors::white);
    dot.set_auto_size(true);
    dot.set_font(arial(8.25));
    // CHARGER_CARTE moves and shows the dots without fitting them, so the size is settled here.
    fit(dot);
    for (std::string_view bar : {"VSC4", "HSC1"}) {
        ControlRef pan = w.control(bar);
        // Both pan bars run over steps 0 to 19, the range zoomed_coordinate and overview_rectangle
        // are written for.
        pan.set_min(0);
        pan.set_max(pan_steps);
    }
    ControlRef info = w.control("AFC_LB_INFO");
    info.set_back_color(rgb(255, 224, 192));
    info.set_fore_color(rgb(192, 0, 0));
    info.set_auto_size(true);
    info.set_font(arial(9));
    fit(info);
    w.control("AFC_LB_TIT", 0).set_back_color(rgb(255, 128, 128));
    w.control("AFC_LB_TIT", 1).set_back_color(rgb(128, 255, 255));
    for (int i = 0; i <= 1; ++i) w.control("AFC_LB_TIT", i).set_font(arial(8.25));
    ControlRef refresh = w.control("AFC_RAF");
    refresh.set_back_color(rgb(0, 255, 0));
    refresh.set_font(arial(9.75));
    refresh.set_auto_size(true);
    fit(refresh);

    // The handlers capture this, so the object must stay alive at the same address for as long as
    // the window can call them.
    form.bind_menu("smn_cg", [this] { smn_cg_Click(); });
    form.bind_menu("smn_chg", [this] { smn_chg_Click(); });
    form.bind_menu("smn_rfc", [this] { smn_rfc_Click(); });
    w.on("AFC_LB_COL", EventKind::click, [this](Event& e) { AFC_LB_COL_Click(e.index); });
    w.on("AFC_LB_LI", EventKind::click, [this](Event& e) { AFC_LB_LI_Click(e.index); });
    w.on("AFC_LB_IT", EventKind::click, [this](Event& e) { AFC_LB_IT_Click(e.index); });
    w.on("AFC_RAF", EventKind::click, [this](Event&) { AFC_RAF_Click(); });
    w.on("AF_F1", EventKind::mouse_down, [this](Event& e) { AF_F1_MouseDown(e.button, e.shift, e.x, e.y); });
    w.on("HSC1", EventKind::change, [this](Event&) { HSC1_Change(); });
    w.on("VSC4", EventKind::change, [this](Event&) { VSC4_Change(); });
    w.on("VSC1", EventKind::change, [this](Event&) { VSC1_Change(); });
    w.on("VSC2", EventKind::change, [this](Event&) { VSC2_Change(); });
}

// --- Loading ---------------------------------------------------------------------------------------

void FactorMapCommands::clear_tab() {
    // Puts the tab back to its state without a map. The order matters: the labels are unloaded
    // while nb_items_carte still tells how many there are, and the count and tables are emptied
    // before the list bars are moved.
    Window& w = form_.window;
    ControlRef info = w.control("AFC_LB_INFO");
    info.set_caption("");
    fit(info);
    for (std::int32_t k = form_.nb_items_carte; k >= 1; --k) {
        w.unload("AFC_LB_IT", k);
        w.unload("AFC_LB_ZOOM", k);
    }
    // The list entries are a fixed set of 50 that each map reuses, so they are hidden here and not
    // unloaded.
    for (int i = 1; i <= list_labels; ++i) {
        w.control("AFC_LB_COL", i).hide();
        w.control("AFC_LB_LI", i).hide();
    }
    // The item walks of the other views must never meet labels that are gone.
    form_.nb_items_carte = 0;
    form_.tab_items_carte.clear();
    nb_colonnes_carte = 0;
    tab_positions_carte.clear();
    tab_positions_zoom.clear();

    // Every map opens whole, its lists from their first item.
    carte_zoomee = 0;
    w.control("Frame22").hide();
    w.control("HSC1").hide();
    w.control("VSC4").hide();
    decalage_colonnes_carte = 0;
    decalage_lignes_carte = 0;
    // Should moving a bar raise its change, the handler finds a count of 0: VSC1_Change stops at
    // its first entry and VSC2_Change writes empty captions, and neither reads the emptied
    // tab_items_carte.
    w.control("VSC1").set_value(0);
    w.control("VSC2").set_value(0);
}

// Clears the tab before asking for a file, so a cancelled dialog returns false with the former map
// already gone. A file without items still returns true; callers that need items look at
// nb_items_carte.
bool FactorMapCommands::CHARGER_CARTE() {
    clear_tab();
    const std::optional<std::string> path =
        form_.services.dialogs.open_file("AFC à afficher"_w, "Text files (*.TXT)|*.TXT");
    if (!path || path->empty()) return false;
    const MapFile map = read_map_file(form_.services.files.read_lines(*path));

    Window& w = form_.window;
    const auto n = static_cast<std::int32_t>(map.items.size());
    form_.tab_items_carte.reserve(static_cast<std::size_t>(n) + 1);
    // Slot 0 is a filler in all three tables, so that item k, its label and its places share the
    // index k. The item lines of the file count from 0, hence the k - 1 below.
    form_.tab_items_carte.emplace_back();
    tab_positions_carte.assign(1, MapPlace{});
    tab_positions_zoom.assign(static_cast<std::size_t>(n) + 1, {0.0f, 0.0f});
    for (std::int32_t k = 1; k <= n; ++k) {
        const MapItemLine& line = map.items[static_cast<std::size_t>(k) - 1];
        ControlRef label = w.load("AFC_LB_IT", k);
        ControlRef dot = w.load("AFC_LB_ZOOM", k);
        form_.tab_items_carte.push_back(line.label);
        label.set_caption(line.label);
        // The label has to be fitted before it is placed, because whole_map_place centres it by
        // its real width.
        fit(label);
        const MapPlace place = whole_map_place(line.x, line.y, label.width());
        tab_positions_carte.push_back(place);
        label.move(place.left, place.top);
        label.show();
        // The dot follows the label's final left, so a label pushed back from an edge has its dot
        // pushed back too.
        const MapPlace small = overview_place(place);
        dot.move(small.left, small.top);
        dot.show();
        // The items so far exist as labels; keep the count in step for anyone walking them.
        form_.nb_items_carte = k;
    }
    // With 120 leading digit-only labels out of 500 items, c is 120 and r is 380: items 1 to 120
    // are columns, 121 to 500 rows.
    nb_colonnes_carte = column_item_count(map.items);
    const std::int32_t c = nb_colonnes_carte;
    const std::int32_t r = n - c;

    ControlRef info = w.control("AFC_LB_INFO");
    info.set_caption(axis_caption(map.axes));
    fit(info);

    // This loop runs over all the columns since each one needs its look on the map; only the first
    // 50 also get a list entry.
    for (std::int32_t i = 1; i <= c; ++i) {
        if (i <= list_labels) {
            ControlRef entry = w.control("AFC_LB_COL", i);
            entry.set_caption(form_.tab_items_carte[static_cast<std::size_t>(i)]);
            fit(entry);
            entry.show();
        }
        ControlRef item = w.control("AFC_LB_IT", i);
        item.set_font_bold(true);
        item.set_fore_color(blue);
        item.set_back_color(colors::white);
        // Columns are opaque from the start, which is why their highlight changes the back colour
        // alone.
        item.set_transparent(false);
    }
    // Row entry i shows item c + i. The rows keep the look they were loaded with, so only the list
    // needs filling.
    for (std::int32_t i = 1; i <= r && i <= list_labels; ++i) {
        ControlRef entry = w.control("AFC_LB_LI", i);
        entry.set_caption(form_.tab_items_carte[static_cast<std::size_t>(c + i)]);
        fit(entry);
        entry.show();
    }

    ControlRef horizontal = w.control("Line1");
    // The two axes cross at the middle of the surface, 5000 twips from each edge.
    horizontal.set_line(0, map_side / 2, map_side, map_side / 2);
    horizontal.show();
    ControlRef vertical = w.control("Line2");
    vertical.set_line(map_side / 2, 0, map_side / 2, map_side);
    vertical.show();

    const std::pair<std::string_view, std::int32_t> lists[] = {{"VSC1", c}, {"VSC2", r}};
    for (const auto& list : lists) {
        ControlRef bar = w.control(list.first);
        bar.hide();
        // The bar counts hidden items: 120 columns give a maximum of 70, where the entries show
        // items 71 to 120. With exactly 50 everything is in view and the bar stays hidden.
        if (list.second > list_labels) {
            bar.set_height(9000);
            bar.set_min(0);
            bar.set_max(list.second - list_labels);
            bar.show();
        }
    }

    ControlRef rows_title = w.control("AFC_LB_TIT", 1);
    rows_title.set_caption(count_text(r, "ligne", "lignes"));
    rows_title.show();
    ControlRef columns_title = w.control("AFC_LB_TIT", 0);
    if (c > 0) {
        columns_title.set_caption(count_text(c, "colonne", "colonnes"));
        columns_title.show();
    } else {
        // A map without columns leaves the title of the last map's columns unseen.
        columns_title.hide();
    }
    w.control("AF_F1").show();
    return true;
}

// Hides the other tabs before showing the map, since tabs shown together would cover one another.
// It changes which tab is seen and loads nothing.
void FactorMapCommands::show_map_tab(bool hide_full_text) {
    Window& w = form_.window;
    w.control("ONGLET_STAT").hide();
    w.control("ONGLET_CONC").hide();
    w.control("ONGLET_DICO").hide();
    if (hide_full_text) w.control("ONGLET_PLEINTEXTE").hide();
    // Fitted again with the text metrics of the moment (a front end installs its own after start).
    fit(w.control("AFC_RAF"));
    w.control("ONGLET_AFC").show();
}

void FactorMapCommands::smn_cg_Click() {
    // The tab comes up before the file dialog, and it stays up, empty, if the user cancels. A map
    // already loaded is shown again as it was, zoom and highlights included.
    show_map_tab(true);
    if (form_.nb_items_carte == 0) CHARGER_CARTE();
}

void FactorMapCommands::smn_chg_Click() {
    // Loading comes before the change of tab, so a cancelled dialog leaves the user on the tab
    // that was showing.
    if (!CHARGER_CARTE()) return;
    // The full-text tab is hidden too: two tabs shown at once would lie one over the other.
    show_map_tab(true);
    // A first file that gave no item opens the dialog once more; cancelling that one leaves the
    // two menu entries below as they were.
    if (form_.nb_items_carte == 0 && !CHARGER_CARTE()) return;
    form_.window.menu("smn_cg").set_enabled(true);
    form_.window.menu("smn_rfc").set_enabled(true);
}

// Takes the highlights off while keeping the columns opaque: only items after nb_colonnes_carte
// become transparent again. The back colour must return to white because toggle_highlight reads it
// as the highlight state.
void FactorMapCommands::smn_rfc_Click() {
    Window& w = form_.window;
    for (std::int32_t k = 1; k <= form_.nb_items_carte; ++k) {
        ControlRef item = w.control("AFC_LB_IT", k);
        item.set_back_color(colors::white);
        if (k > nb_colonnes_carte) item.set_transparent(true);
    }
}

// --- Highlights and the item click ------------------------------------------------------------------

void FactorMapCommands::toggle_highlight(std::int32_t j, bool set_back_style) {
    // The back colour is the only record of a highlight: white means off, anything else on, so a
    // second click undoes the first. set_back_style is true for rows, which are transparent when
    // plain and would not show the yellow otherwise.
    Window& w = form_.window;
    ControlRef item = w.control("AFC_LB_IT", j);
    if (item.back_color() == colors::white) {
        if (set_back_style) item.set_transparent(false);
        item.set_back_color(yellow);
        ControlRef pointer = w.control("Line3");
        // The pointer runs from the top left corner to the label's present place, zoomed or not.
        // Switching a highlight off does not move it.
        pointer.set_line(0, 0, item.left(), item.top());
        pointer.show();
    } else {
        item.set_back_color(colors::white);
        if (set_back_style) item.set_transparent(true);
    }
}

void FactorMapCommands::AFC_LB_COL_Click(int Index) {
    // The entry clicked is a position in the visible list; the bar's offset turns it into an item.
    // With the bar at 70, entry 3 is item 73.
    const std::int32_t j = Index + decalage_colonnes_carte;
    if (j < 1 || j > nb_colonnes_carte) return;
    toggle_highlight(j, false);
}

void FactorMapCommands::AFC_LB_LI_Click(int Index) {
    // Rows follow the columns, so both the offset and the column count are added: 120 columns,
    // offset 10 and entry 2 give item 132. The test below refuses anything that falls among the
    // columns or past the last item.
    const std::int32_t j = Index + decalage_lignes_carte + nb_colonnes_carte;
    if (j <= nb_colonnes_carte || j > form_.nb_items_carte) return;
    toggle_highlight(j, true);
}

void FactorMapCommands::AFC_LB_IT_Click(int Index) {
    // Column items do nothing when clicked on the map; only rows carry a form or a lemma to query.
    if (Index <= nb_colonnes_carte || Index > form_.nb_items_carte) return;
    Window& w = form_.window;
    const std::string label = w.control("AFC_LB_IT", Index).caption();
    // The label alone decides: "aller_VER" goes to the lemmas and their field, "aller" to the
    // forms. Each branch also enables the two menu entries that go with its list.
    if (is_lemma_label(label)) {
        add_list_item(form_.liste_lemmes_en_cours, label);
        form_.window.menu("smn_lled").set_enabled(true);
        form_.window.menu("smn_llx").set_enabled(true);
        // Writing the field raises its change, which selects its option in the query panel.
        w.control("CFP_lemme").set_text(label);
    } else {
        add_list_item(form_.liste_formes_en_cours, label);
        form_.window.menu("smn_lfed").set_enabled(true);
        form_.window.menu("smn_lfx").set_enabled(true);
        w.control("CFP_simple").set_text(label);
    }
}

// Takes the highlights off like smn_rfc_Click, but makes the column labels transparent as well.
void FactorMapCommands::AFC_RAF_Click() {
    Window& w = form_.window;
    for (std::int32_t k = 1; k <= form_.nb_items_carte; ++k) {
        ControlRef item = w.control("AFC_LB_IT", k);
        item.set_back_color(colors::white);
        item.set_transparent(true);
    }
}

// --- Zoom and panning -----------------------------------------------------------------------------

void FactorMapCommands::place_zoomed(std::int32_t k, std::optional<int> h, std::optional<int> v) {
    // An axis given as nullopt keeps its place, which lets each bar move one direction only. The
    // new place is computed from the whole-map one and not from the last zoomed one, so panning
    // back and forth adds up no error: a whole left of 4700 is at 3900 for step 9, at 1200 for
    // step 10, and at 3900 again.
    const MapPlace& whole = tab_positions_carte[static_cast<std::size_t>(k)];
    std::array<float, 2>& zoomed = tab_positions_zoom[static_cast<std::size_t>(k)];
    ControlRef item = form_.window.control("AFC_LB_IT", k);
    if (h) {
        zoomed[0] = zoomed_coordinate(whole.left, *h);
        item.set_left(zoomed[0]);
    }
    if (v) {
        zoomed[1] = zoomed_coordinate(whole.top, *v);
        item.set_top(zoomed[1]);
    }
}

void FactorMapCommands::draw_overview_rectangle() {
    Window& w = form_.window;
    // Reads both bars, so either change handler can redraw the full rectangle. The sides come in
    // the order top, bottom, left, right and go to Line6 0 to 3.
    const std::vector<OverviewLine> sides = overview_rectangle(w.control("HSC1").value(), w.control("VSC4").value());
    for (int i = 0; i < 4; ++i) {
        const OverviewLine& s = sides[static_cast<std::size_t>(i)];
        w.control("Line6", i).set_line(s.x1, s.y1, s.x2, s.y2);
    }
}

void FactorMapCommands::AF_F1_MouseDown(int Button, int Shift, double X, double Y) {
    (void)Shift;
    // The right button switches between the whole map and the zoom; other buttons do nothing here.
    if (Button != mouse_buttons::right) return;
    Window& w = form_.window;
    ControlRef h_bar = w.control("HSC1");
    ControlRef v_bar = w.control("VSC4");
    const std::int32_t n = form_.nb_items_carte;
    if (carte_zoomee == 0) {
        // A press near the right or bottom edge asks for step 20, which the bars do not have: the
        // zoom then shows the last region.
        v_bar.set_value(static_cast<int>(std::floor(Y / 500)));
        // A press at X 4700 gives step 9, whose view starts at 4050 and covers about 1667 twips of
        // the map, so the pressed point is inside it.
        h_bar.set_value(static_cast<int>(std::floor(X / 500)));
        // The steps are read back from the bars, not taken from the division, so that the items,
        // the bars and the rectangle agree on the step in use.
        const int h = h_bar.value();
        const int v = v_bar.value();
        for (std::int32_t k = 1; k <= n; ++k) {
            // Both axes are set here whatever the bars did, so the placing does not depend on a
            // change event having been raised.
            place_zoomed(k, h, v);
            ControlRef item = w.control("AFC_LB_IT", k);
            // The font is changed before fit, which measures with it.
            item.set_font_size(zoomed_points);
            item.set_font_bold(true);
            fit(item);
        }
        carte_zoomee = 1;
        v_bar.show();
        h_bar.show();
        w.control("Line1").hide();
        w.control("Line2").hide();
        draw_overview_rectangle();
        w.control("Frame22").show();
    } else {
        // Going back needs no arithmetic: panning wrote only to tab_positions_zoom, so
        // tab_positions_carte still holds the places from loading. The labels are resized for the
        // 8-point font but keep those places and are not centred anew.
        carte_zoomee = 0;
        for (std::int32_t k = 1; k <= n; ++k) {
            ControlRef item = w.control("AFC_LB_IT", k);
            const MapPlace& whole = tab_positions_carte[static_cast<std::size_t>(k)];
            item.move(whole.left, whole.top);
            item.set_font_size(whole_map_points);
            item.set_font_bold(true);
            fit(item);
        }
        v_bar.hide();
        h_bar.hide();
        w.control("Line1").show();
        w.control("Line2").show();
        w.control("Frame22").hide();
    }
}

void FactorMapCommands::HSC1_Change() {
    const int h = form_.window.control("HSC1").value();
    // Only the left of each item moves; the top keeps the step of the other bar.
    for (std::int32_t k = 1; k <= form_.nb_items_carte; ++k) place_zoomed(k, h, std::nullopt);
    draw_overview_rectangle();
}

void FactorMapCommands::VSC4_Change() {
    const int v = form_.window.control("VSC4").value();
    // The counterpart of HSC1_Change: only the top moves, and the rectangle is redrawn from both
    // bars.
    for (std::int32_t k = 1; k <= form_.nb_items_carte; ++k) place_zoomed(k, std::nullopt, v);
    draw_overview_rectangle();
}

// --- List scrolling -------------------------------------------------------------------------------

void FactorMapCommands::VSC1_Change() {
    Window& w = form_.window;
    // The offset is kept because AFC_LB_COL_Click needs it to turn an entry into an item. The
    // labels on the map do not move; only the captions of the 50 entries change.
    decalage_colonnes_carte = w.control("VSC1").value();
    for (std::int32_t i = 1; i <= list_labels; ++i) {
        const std::int32_t k = decalage_colonnes_carte + i;
        // Also ends the loop at once when no map is loaded, before tab_items_carte is read.
        if (k > form_.nb_items_carte) break;
        const std::string& label = form_.tab_items_carte[static_cast<std::size_t>(k)];
        if (label.empty()) continue;
        ControlRef entry = w.control("AFC_LB_COL", i);
        entry.set_caption(label);
        fit(entry);
    }
}

void FactorMapCommands::VSC2_Change() {
    Window& w = form_.window;
    decalage_lignes_carte = w.control("VSC2").value();
    for (std::int32_t i = 1; i <= list_labels; ++i) {
        // Row entry i stands for the item after all the columns and the rows scrolled past. At the
        // bar's maximum, r - 50, entry 50 is the last item of the map.
        const std::int32_t k = nb_colonnes_carte + decalage_lignes_carte + i;
        ControlRef entry = w.control("AFC_LB_LI", i);
        // The bound is tested before the table is read, and an entry past the end gets an empty
        // caption. The explicit string_view avoids copying the label.
        entry.set_caption(k <= form_.nb_items_carte ? std::string_view(form_.tab_items_carte[static_cast<std::size_t>(k)])
                                                    : std::string_view());
        fit(entry);
    }
}

}  // namespace vd
