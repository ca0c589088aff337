/*
 * Runs the planisphere panel: a validated projection file becomes numbered points in the shared
 * tables, with one map label per point, and the later commands restyle, turn or enlarge what those
 * tables hold. Point i and label i of O3_VISU_LB1 go together, the fixed graticule first, then the
 * file's columns, then its rows. The detail view is rebuilt from the same points at each centring,
 * with its own label numbers. A display must therefore have filled the tables before
 * contributions, rotation or detail have items to work on, and leaving the detail view drops its
 * item labels.
 */
#include "statistics/maps/planisphere_commands.h"

#include "platform/controls/design_table.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/statistics_panels.h"
#include "statistics/maps/graticule.h"
#include "statistics/maps/planisphere_detail.h"
#include "statistics/maps/planisphere_projection.h"
#include "toolkit/user_text.h"

#include <cmath>
#include <cstdlib>

namespace vd {

namespace {

using enum ControlKind;

// Each row gives kind, name, index in a control array (-1 when the control stands alone),
// container, left, top, width, height, caption and initial visibility. Positions count from the
// container: a list at 50, 250 sized 2700 by 1750 ends at 2750, 2000, just inside its 2800 by 2050
// frame. The indices of O3_FPC_OPT are cast to PlanisphereColouring by AFFICHER_PLANISPHERE, so
// reordering those options changes the colouring they select.
constexpr DesignRow planisphere_panel_rows[] = {
    // Parameters of a display.
    {frame, "O3_F_PARAM", -1, "AO3", 1200, 240, 2532, 3855, "Paramètres"_w, false},
    {frame, "O3_FPC", -1, "O3_F_PARAM", 120, 240, 2292, 1335, "Colorations", true},
    {option_button, "O3_FPC_OPT", 0, "O3_FPC", 120, 240, 2052, 255, "Aucune", true},
    {option_button, "O3_FPC_OPT", 1, "O3_FPC", 120, 495, 2052, 255, "4 Couleurs", true},
    {option_button, "O3_FPC_OPT", 2, "O3_FPC", 120, 750, 2052, 255, "2 couleurs", true},
    {option_button, "O3_FPC_OPT", 3, "O3_FPC", 120, 1005, 2052, 255, "2 couleurs graduées"_w, true},
    {frame, "O3_FPCOL", -1, "O3_F_PARAM", 120, 1680, 2292, 780, "Colonnes", true},
    {option_button, "O3_FPCOL_OPT", 0, "O3_FPCOL", 120, 240, 2052, 255, "Saillantes", true},
    {option_button, "O3_FPCOL_OPT", 1, "O3_FPCOL", 120, 495, 2052, 255, "Comme lignes", true},
    {frame, "O3_FPO", -1, "O3_F_PARAM", 120, 2560, 2292, 660, "Police d'affichage", true},
    {label, "O3_F_PARAM_LB", -1, "O3_FPO", 120, 300, 700, 255, "Corps", true},
    {text_box, "O3_PARAPO", 1, "O3_FPO", 900, 255, 600, 285, "6", true},
    {label, "PARAP_VAL_3", -1, "O3_F_PARAM", 120, 3360, 2292, 375, "VALIDATION", true},
    // The planisphere: the lighting button, the lines, the chart, the two item lists and the popup.
    {command_button, "Command1", -1, "O3_F_VISUCADRE", 5400, 0, 1335, 255, "ECLAIRAGE", true},
    {line, "O3_Line1", 0, "O3_F_VISUECRAN", 0, 0, 0, 0, "", true},
    {picture_box, "O3_PX_INERTIES", -1, "O3_F_VISUECRAN", 0, 0, 2000, 1500, "", false},
    // The two lists end above the bottom of the window as a desktop shows it (its title bar takes
    // its share of the 11500 twips), each a little inside the map surface's edge, so that their own
    // edges do not merge with it.
    {frame, "O3_FX", 0, "O3_F_VISUECRAN", 60, 8300, 2800, 2050, "COLONNES", true},
    {frame, "O3_FX", 1, "O3_F_VISUECRAN", 15640, 8300, 2800, 2050, "LIGNES", true},
    {rich_text, "O3_RTBX", 0, "O3_F_VISUECRAN", 50, 250, 2700, 1750, "", true},
    {rich_text, "O3_RTBX", 1, "O3_F_VISUECRAN", 50, 250, 2700, 1750, "", true},
    {text_box, "O3F_TB", -1, "O3_F_VISUECRAN", 0, 0, 1455, 250, "", false},
    // The dashboard.
    {command_button, "O3_RFC", 0, "O3_TABORD", 60, 0, 2100, 255, "RAFRAICHIR GRAPHE", true},
    {label, "O3_COLOR", -1, "O3_TABORD", 2250, 0, 1440, 255, "COLORATION", true},
    {frame, "O3_F_CONTRIB", -1, "O3_TABORD", 60, 300, 2340, 660, "Contributions", false},
    {label, "O3_CONTRIB_LB", 0, "O3_F_CONTRIB", 1560, 120, 200, 330, "1", true},
    {label, "O3_CONTRIB_LB", 1, "O3_F_CONTRIB", 1800, 120, 200, 330, "2", true},
    {label, "O3_CONTRIB_LB", 2, "O3_F_CONTRIB", 2040, 120, 200, 330, "3", true},
    {frame, "O3_FVC_ROT", -1, "O3_TABORD", 2460, 300, 1260, 660, "ROTATION", true},
    {label, "O3_FVC_ROT_LB", 0, "O3_FVC_ROT", 360, 270, 540, 255, "90°"_w, true},
    // The detail view.
    {label, "O3_F_ZOOM_LB", -1, "O3_F_ZOOMCADRE", 14500, 2000, 1200, 300, "MASQUER", true},
    {rich_text, "O3_ZOOM_RTB", -1, "O3_F_ZOOMCADRE", 14500, 2500, 3000, 6000, "", false},
    {text_box, "O3F_ZOOMTB", -1, "O3_F_ZOOMECRAN", 0, 0, 1455, 250, "", false},
};

constexpr Color yellow = rgb(255, 255, 0);
constexpr Color strong_mark = rgb(255, 128, 255);    // &HFF80FF
constexpr Color moderate_mark = rgb(255, 192, 255);  // &HFFC0FF
// Points up to planisphere_fixed_points belong to the graticule; loops over the file's items start
// here, so that they leave its labels alone.
constexpr std::int32_t first_item = planisphere_fixed_points + 1;
constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

// Builds the rows first, since the later lines look the controls up by name to set what the rows
// do not carry: default options, fonts, colours and the parents of the two lists.
void set_up_design(Window& w) {
    build_design(w, planisphere_panel_rows);
    w.control("O3_FPC_OPT", 0).set_value(1);
    w.control("O3_FPCOL_OPT", 0).set_value(1);
    // Each list sits in its own frame of the array O3_FX.
    for (int i = 0; i <= 1; ++i) w.control("O3_RTBX", i).set_parent(w.control("O3_FX", i).id());
    // Stays disabled until AFFICHER_PLANISPHERE has completed a display.
    w.control("O3_RFC", 0).set_enabled(false);
    ControlRef colour = w.control("O3_COLOR");
    colour.set_font({"Times New Roman", 10.5});
    colour.set_font_bold(true);
    colour.set_fore_color(colors::white);
    colour.set_back_color(rgb(0, 0, 255));
    colour.set_alignment(2);
    for (int i = 0; i <= 2; ++i) {
        ControlRef axis = w.control("O3_CONTRIB_LB", i);
        axis.set_font({"Arial", 12});
        axis.set_font_bold(true);
        axis.set_fore_color(rgb(255, 0, 0));
        axis.set_back_color(colors::white);
    }
    w.control("O3_PX_INERTIES").set_font({"Times New Roman", 8.25});
    w.control("O3_PX_INERTIES").set_back_color(colors::white);
    for (const char* name : {"O3F_TB", "O3F_ZOOMTB"}) {
        ControlRef box = w.control(name);
        box.set_back_color(yellow);
        box.set_multi_line(true);
    }
    ControlRef equator = w.control("O3_Line1", 0);
    equator.set_line(250, 4705, 18250, 4705);
    // The detail view's count box and band list are kept up to date but never shown.
    w.control("O3_ZOOM_PIC").hide();
}

}  // namespace

// The handlers capture `this`, so this object must stay in place for as long as the window can
// deliver events; the deleted copy operations go with that. set_up_design comes first because the
// bindings name controls it creates. For control arrays the handler passes on e.index, which tells
// which label or list was hit.
PlanisphereCommands::PlanisphereCommands(Form3Members& form, PlanisphereTables& tables)
    : form_(form), tables_(tables), window_(form.window) {
    set_up_design(window_);
    Window& w = window_;
    form.bind_menu("smn_v3", [this] { smn_v3_Click(); });
    w.on("PARAP_VAL_3", EventKind::click, [this](Event&) { PARAP_VAL_3_Click(); });
    w.on("O3_CONTRIB_LB", EventKind::click, [this](Event& e) { O3_CONTRIB_LB_Click(e.index); });
    w.on("O3_VISU_LB1", EventKind::double_click, [this](Event& e) { O3_VISU_LB1_DblClick(e.index); });
    w.on("O3_ZOOM_LB1", EventKind::double_click, [this](Event& e) { O3_ZOOM_LB1_DblClick(e.index); });
    w.on("O3_F_ZOOM_LB", EventKind::click, [this](Event&) { O3_F_ZOOM_LB_Click(); });
    w.on("O3_FVC_ROT_LB", EventKind::click, [this](Event& e) { O3_FVC_ROT_LB_Click(e.index); });
    w.on("O3_VISU_LB1", EventKind::mouse_up, [this](Event& e) { O3_VISU_LB1_MouseUp(e.index, e.button); });
    w.on("O3_ZOOM_LB1", EventKind::mouse_up, [this](Event& e) { O3_ZOOM_LB1_MouseUp(e.index, e.button); });
    // The popups have no closing button: moving the pointer over one hides it.
    w.on("O3F_TB", EventKind::mouse_move, [this](Event&) { window_.control("O3F_TB").hide(); });
    w.on("O3F_ZOOMTB", EventKind::mouse_move, [this](Event&) { window_.control("O3F_ZOOMTB").hide(); });
    w.on("Command1", EventKind::click, [this](Event&) { Command1_Click(); });
    w.on("O3_COLOR", EventKind::click, [this](Event&) { O3_COLOR_Click(); });
    w.on("O3_RTBX", EventKind::click, [this](Event& e) { O3_RTBX_Click(e.index); });
    w.on("O3_RFC", EventKind::click, [this](Event&) { O3_RFC_Click(); });
}

// Closes the detail view before hiding the map, because O3_F_ZOOM_LB_Click shows O3_F_VISUCADRE
// again; in the opposite order the map would be left visible behind the parameters.
void PlanisphereCommands::smn_v3_Click() {
    if (window_.control("O3_F_ZOOMCADRE").visible()) O3_F_ZOOM_LB_Click();
    window_.control("AO1").hide();
    // The projection panel stands over the whole window: the map would open under it. It goes as at
    // its own end, so that an analysis awaiting its finalisation keeps its panel.
    close_panel(form_, "AOP");
    window_.control("AO2").hide();
    window_.control("O3_F_VISUCADRE").hide();
    window_.control("AO3").show();
    window_.control("O3_F_PARAM").show();
}

void PlanisphereCommands::PARAP_VAL_3_Click() {
    // A cancelled dialog ends here with the parameter frame still open, so the user can validate
    // again.
    if (!AFFICHER_PLANISPHERE()) return;
    window_.control("O3_F_VISUCADRE").show();
    window_.control("O3_TABORD").show();
}

// Everything that can be refused is settled first: the font size, then the two files, each read
// whole. The first change to the window is the hiding of O3_F_PARAM, so a Failure thrown by the
// reading leaves the earlier map, its tables and displayed_file as they were.
bool PlanisphereCommands::AFFICHER_PLANISPHERE() {
    Window& w = window_;
    Dialogs& dialogs = form_.services.dialogs;
    const FileSystem& files = form_.services.files;

    const std::string& corps = w.control("O3_PARAPO", 1).text();
    const auto t = parse_whole(corps);
    // Text that is no whole number and sizes outside 1 to 10000 stop the command before a dialog
    // opens.
    if (!t || *t < 1 || *t > 10000) throw Failure(std::string("corps de police invalide : "_w) + corps);

    auto colouring = PlanisphereColouring::none;
    // Option k stands for the enumerator of value k: with option 2 set, the colouring is the one
    // numbered 2. Option 0 needs no test, since `none` is the starting value.
    for (int k = 1; k <= 3; ++k)
        if (w.control("O3_FPC_OPT", k).value() == 1) colouring = static_cast<PlanisphereColouring>(k);
    CodingTable coding;
    if (colouring != PlanisphereColouring::none) {
        const auto path = dialogs.open_file("Fichier de codage", text_filter);
        if (!path) return false;
        coding = read_coding_file(read_user_text(files, *path), *path);
    }
    const auto path = dialogs.open_file("AFC à afficher"_w, text_filter);
    if (!path) return false;
    const PlanisphereFile file = read_planisphere_file(files.read_file(*path), *path);
    w.control("O3_F_PARAM").hide();
    displayed_file = *path;

    if (w.control("O3_F_ZOOMCADRE").visible()) O3_F_ZOOM_LB_Click();
    // The earlier items and the two pole lines must go while nb_points still holds their upper
    // bound; it is reset further down. Their indices are then free to be loaded again. On a first
    // display the flag is 0 and there is nothing to unload.
    if (planisphere_affichee == 1) {
        for (std::int32_t i = first_item; i <= tables_.nb_points; ++i) w.unload("O3_VISU_LB1", i);
        w.unload("O3_Line1", 1);
        w.unload("O3_Line1", 2);
    }
    // A rotation turns the axis labels too; a new display names the meridians afresh.
    place_axis_labels(w, tables_);
    w.control("O3_F_VISUECRAN").show();
    w.control("O3_Line1", 0).set_line(250, 4705, 18250, 4705);
    for (int k = 1; k <= 2; ++k) {
        ControlRef pole = w.load("O3_Line1", k);
        // The first line lies at 305 and the second at 305 + 9000 = 9305.
        const double y = 305 + (k - 1) * 9000;
        pole.set_line(4300, y, 14200, y);
        pole.show();
    }

    // Forgets the earlier items but keeps the graticule, so that the next points are numbered from
    // first_item again.
    tables_.nb_points = planisphere_fixed_points;
    nb_colonnes_planisphere = file.columns;
    first_point_of_label_.clear();
    for (const PlanisphereItem& item : file.items) {
        const std::int32_t i = tables_.add_point(item.longitude, item.latitude, item.label, item.radius, item.contributions);
        // When several items share a label, try_emplace keeps the first, hence the lowest, point:
        // a label added as points 90 and 95 stays mapped to 90.
        first_point_of_label_.try_emplace(item.label, i);
        ControlRef label = w.load("O3_VISU_LB1", i);
        label.set_caption(item.label);
        // The fit must precede the placing, because the left edge is worked out from the label's
        // width and the top from half its height.
        fit_label_to_caption(label);
        label.show();
        const PlanispherePosition at = PROJECTION_PLANISPHERE(item.longitude, item.latitude);
        label.set_left(round_twips(planisphere_label_left(at.x, label.width())));
        label.set_top(round_twips(at.y - label.height() / 2));
    }
    const std::int32_t c = nb_colonnes_planisphere;
    // The file's first c items are columns and the remaining ones rows. The reader refuses a file
    // with fewer items than announced columns, so this difference is not negative.
    nb_lignes_planisphere = tables_.nb_points - planisphere_fixed_points - c;
    // The mean is an equal share of 1: 4 columns give 0.25 and 16 rows give 0.0625. An empty group
    // would divide by zero; its mean keeps its earlier value, which no item then reads.
    if (c > 0) contribution_moyenne_colonnes = 1.0 / c;
    if (nb_lignes_planisphere > 0) contribution_moyenne_lignes = 1.0 / nb_lignes_planisphere;

    std::string columns_text;
    std::string rows_text;
    for (std::int32_t i = first_item; i <= tables_.nb_points; ++i) {
        // Points up to planisphere_fixed_points + c go to the column list and later ones to the
        // row list, one per line in point order, so a line's rank in a list gives the item's rank
        // in its group.
        std::string& list = i <= planisphere_fixed_points + c ? columns_text : rows_text;
        list += tables_.points_libelles[static_cast<std::size_t>(i)];
        list += crlf;
    }
    w.control("O3_RTBX", 0).set_text(columns_text);
    w.control("O3_RTBX", 1).set_text(rows_text);

    STYLER_ETIQUETTES_PLANISPHERE(w, tables_, c, static_cast<int>(*t), colouring, coding);
    TRACER_INERTIES_PLANISPHERE(w, file.inertias);

    w.control("O3_F_VISUCADRE").show();
    w.control("O3_PX_INERTIES").show();
    w.control("O3_F_CONTRIB").show();
    w.control("O3_RFC", 0).set_enabled(true);
    // From here on the next display knows that it has item labels and pole lines to unload.
    planisphere_affichee = 1;
    return true;
}

// Marks the items that weigh most on the chosen axis, measuring columns and rows each against the
// mean of their own group. With 4 columns the mean is 0.25: a contribution above 0.75 gets the
// strong colour, one above 0.375 the moderate one. Each label is first made transparent, which
// removes the background of an earlier axis or colouring.
void PlanisphereCommands::O3_CONTRIB_LB_Click(int index) {
    if (index < 0 || index > 2) return;
    const std::int32_t last_column = planisphere_fixed_points + nb_colonnes_planisphere;
    for (std::int32_t i = first_item; i <= tables_.nb_points; ++i) {
        ControlRef label = window_.control("O3_VISU_LB1", i);
        label.set_transparent(true);
        const double mean = i <= last_column ? contribution_moyenne_colonnes : contribution_moyenne_lignes;
        const double c = tables_.points_contributions[static_cast<std::size_t>(i)][static_cast<std::size_t>(index)];
        if (c > 3 * mean) {
            label.set_transparent(false);
            label.set_back_color(strong_mark);
        } else if (c > 1.5 * mean) {
            label.set_transparent(false);
            label.set_back_color(moderate_mark);
        }
    }
}

// ---- Detail view and rotation --------------------------------------------------------------------

void PlanisphereCommands::unload_detail_items() {
    // Unloads only the item labels, since the fixed marks come from the window's load and serve
    // every view. The count then falls back to the fixed marks, so a second call in a row unloads
    // nothing.
    for (std::int32_t j = detail_fixed_marks + 1; j <= tables_.nb_reperes; ++j) window_.unload("O3_ZOOM_LB1", j);
    tables_.nb_reperes = detail_fixed_marks;
}

// Works in three passes: refill the label table from the source coordinates, project every entry
// on the centre, then load labels for the items in the band and move or hide the fixed marks.
// Nothing is kept from the previous view except, when list_band is false, the text of O3_ZOOM_RTB.
void PlanisphereCommands::build_detail(double lambda0, double phi0, bool list_band) {
    Window& w = window_;
    PlanisphereTables& t = tables_;
    unload_detail_items();
    const std::int32_t items = t.nb_points - planisphere_fixed_points;
    // Entries are numbered from 1, so one more is needed for the unused entry 0.
    const auto size = static_cast<std::size_t>(detail_fixed_marks + items) + 1;
    t.reperes_coord.resize(size);
    t.reperes_ecran.resize(size);
    t.reperes_libelles.resize(size);
    // PROJECTION_DETAIL overwrites the longitude in [1] with the turned one, so the coordinates
    // are copied afresh from reperes_xy each time; otherwise the turns of successive views would
    // add up.
    for (std::int32_t j = 1; j <= detail_fixed_marks; ++j) {
        auto& coord = t.reperes_coord[static_cast<std::size_t>(j)];
        coord = {};
        coord[1] = t.reperes_xy[static_cast<std::size_t>(j)][1];
        coord[2] = t.reperes_xy[static_cast<std::size_t>(j)][2];
    }
    for (std::int32_t k = 1; k <= items; ++k) {
        const auto entry = static_cast<std::size_t>(detail_fixed_marks + k);
        const auto point = static_cast<std::size_t>(planisphere_fixed_points + k);
        t.reperes_coord[entry] = {};
        // Taken from the points as they now stand, so a rotation made on the map carries over to
        // the detail view.
        t.reperes_coord[entry][1] = t.points_coord[point][0];
        t.reperes_coord[entry][2] = t.points_coord[point][1];
        t.reperes_libelles[entry] = t.points_libelles[point];
    }
    for (std::size_t j = 1; j < size; ++j) {
        const auto place = PROJECTION_DETAIL(t.reperes_coord[j], lambda0, phi0);
        // A zero left edge marks an entry outside the band; the two loops below test it.
        t.reperes_ecran[j] = place ? std::array<std::int32_t, 3>{0, place->left, place->top} : std::array<std::int32_t, 3>{};
    }

    std::string band;
    for (std::int32_t k = 1; k <= items; ++k) {
        const auto entry = static_cast<std::size_t>(detail_fixed_marks + k);
        if (t.reperes_ecran[entry][1] == 0) continue;
        // Labels are numbered without gaps while entries follow the items: if the second of three
        // items is out of view, the third gets label detail_fixed_marks + 2 but keeps entry
        // detail_fixed_marks + 3. A label number therefore cannot be used as an entry number.
        ++t.nb_reperes;
        ControlRef label = w.load("O3_ZOOM_LB1", t.nb_reperes);
        const ControlRef source = w.control("O3_VISU_LB1", planisphere_fixed_points + k);
        label.set_auto_size(true);
        label.set_caption(t.reperes_libelles[entry]);
        label.move(t.reperes_ecran[entry][1], t.reperes_ecran[entry][2]);
        // Colours, background and font size are those of the item's map label at this moment; a
        // later change on the map shows here only after the next build.
        label.set_fore_color(source.fore_color());
        label.set_transparent(source.transparent());
        label.set_back_color(source.back_color());
        label.set_font_size(source.font().size);
        // Fitted once the caption and the font size are final.
        fit_label_to_caption(label);
        label.show();
        if (list_band) {
            band += t.reperes_libelles[entry];
            band += crlf;
        }
    }
    for (std::int32_t j = 1; j <= detail_fixed_marks; ++j) {
        ControlRef mark = w.control("O3_ZOOM_LB1", j);
        const auto& place = t.reperes_ecran[static_cast<std::size_t>(j)];
        if (place[1] != 0) {
            mark.move(place[1], place[2]);
            mark.show();
        } else {
            mark.hide();
        }
    }
    if (list_band) w.control("O3_ZOOM_RTB").set_text(band);
}

void PlanisphereCommands::O3_VISU_LB1_DblClick(int index) {
    double lambda0 = 0;
    double phi0 = 0;
    // A double click on a graticule label matches no item and opens the view on longitude 0,
    // latitude 0.
    if (index > planisphere_fixed_points && index <= tables_.nb_points) {
        lambda0 = tables_.points_coord[static_cast<std::size_t>(index)][0];
        phi0 = tables_.points_coord[static_cast<std::size_t>(index)][1];
    }
    ControlRef frame = window_.control("O3_F_ZOOMCADRE");
    frame.move(0, 0, 20000, 20000);
    window_.control("O3F_ZOOMTB").hide();
    // Built while the frame is still to be shown, and the map is hidden only afterwards.
    build_detail(lambda0, phi0, true);
    frame.show();
    window_.control("O3_F_VISUCADRE").hide();
    window_.control("O3_TABORD").hide();
}

void PlanisphereCommands::O3_ZOOM_LB1_DblClick(int index) {
    // Copied before build_detail unloads the item labels, the clicked one included.
    const std::string caption = window_.control("O3_ZOOM_LB1", index).caption();
    double lambda0 = 0;
    double phi0 = 0;
    // Label numbers do not follow the items, so the item is found by its caption. The search runs
    // down from the last point, so among equal labels the highest-numbered one becomes the centre;
    // a caption matching no item centres on 0, 0.
    for (std::int32_t i = tables_.nb_points; i >= first_item; --i) {
        if (tables_.points_libelles[static_cast<std::size_t>(i)] != caption) continue;
        lambda0 = tables_.points_coord[static_cast<std::size_t>(i)][0];
        phi0 = tables_.points_coord[static_cast<std::size_t>(i)][1];
        break;
    }
    window_.control("O3F_ZOOMTB").hide();
    ControlRef count = window_.control("O3_ZOOM_PIC");
    count.print(format_whole(tables_.nb_reperes));
    // The band list keeps the text it got when the view was opened from the map.
    build_detail(lambda0, phi0, false);
    count.print(format_whole(tables_.nb_reperes));
}

void PlanisphereCommands::O3_F_ZOOM_LB_Click() {
    unload_detail_items();
    window_.control("O3F_ZOOMTB").hide();
    window_.control("O3_F_ZOOMCADRE").hide();
    window_.control("O3_F_VISUCADRE").show();
    window_.control("O3_TABORD").show();
}

// Turns the map by index + 1 quarter turns, so index 0 adds 90 degrees. The new longitudes are
// written back to the points, so successive clicks add up and the next detail view starts from
// them.
void PlanisphereCommands::O3_FVC_ROT_LB_Click(int index) {
    ControlRef surface = window_.control("O3_F_VISUECRAN");
    ControlRef frame = window_.control("O3_F_VISUCADRE");
    surface.hide();
    frame.hide();
    for (std::int32_t i = 1; i <= tables_.nb_points; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // Labels reading "." keep both their place and their longitude.
        if (tables_.points_libelles[n] == ".") continue;
        std::int32_t lambda = tables_.points_coord[n][0] + (index + 1) * 90;
        // A longitude of 300 becomes 390 and then 30, while 270 becomes 360 and stays 360, the
        // test being strict.
        if (lambda > 360) lambda -= 360;
        tables_.points_coord[n][0] = lambda;
        ControlRef label = window_.control("O3_VISU_LB1", i);
        const PlanispherePosition at = PROJECTION_PLANISPHERE(lambda, tables_.points_coord[n][1]);
        // Only the left edge moves, as the turn leaves the latitude unchanged.
        label.set_left(round_twips(planisphere_label_left(at.x, label.width())));
    }
    surface.show();
    frame.show();
}

// ---- Crowded-label popups ------------------------------------------------------------------------

void PlanisphereCommands::list_crowded(std::string_view array, std::int32_t first, std::int32_t last, int index,
                                       double top_limit, double left_limit, std::string_view box_name) {
    // Lists the labels of first..last that lie near the clicked one: tops less than 200 twips
    // apart and left edges closer than the clicked label's width. For a label at top 5000, left
    // 3000 and 600 wide, one at 5150, 3500 is listed and one at 5250, 3500 is not. An item label
    // that is clicked meets its own test and is listed too.
    const ControlRef clicked = window_.control(array, index);
    const double top = clicked.top();
    const double left = clicked.left();
    const double width = clicked.width();
    std::int32_t nb_lignes = 0;
    std::string texte_sortie;
    for (std::int32_t k = first; k <= last; ++k) {
        const ControlRef label = window_.control(array, k);
        if (std::abs(top - label.top()) < 200 && std::abs(left - label.left()) < width) {
            ++nb_lignes;
            texte_sortie += label.caption();
            texte_sortie += crlf;
        }
    }
    // With no item nearby, as may happen beside a fixed mark, the box is left as it was.
    if (nb_lignes == 0) return;
    ControlRef box = window_.control(box_name);
    box.show();
    // Allows 250 twips a line, so three captions give a height of 750.
    box.set_height(250.0 * nb_lignes);
    // Opens the box towards the middle of the surface: with a limit of 6000, a label at top 5000
    // puts it at 5500 and one at 7000 puts it at 6500.
    box.set_top(top < top_limit ? top + 500 : top - 500);
    box.set_left(left < left_limit ? left + 500 : left - 500);
    box.set_text(texte_sortie);
}

void PlanisphereCommands::O3_VISU_LB1_MouseUp(int index, int button) {
    if (button != mouse_buttons::right) return;
    list_crowded("O3_VISU_LB1", first_item, tables_.nb_points, index, 6000, 10000, "O3F_TB");
}

void PlanisphereCommands::O3_ZOOM_LB1_MouseUp(int index, int button) {
    if (button != mouse_buttons::right) return;
    // The range ends at nb_reperes, the number of the last label build_detail loaded; the limits
    // are smaller than the map's because the viewing square is smaller.
    list_crowded("O3_ZOOM_LB1", detail_fixed_marks + 1, tables_.nb_reperes, index, 4000, 7000, "O3F_ZOOMTB");
}

}  // namespace vd
