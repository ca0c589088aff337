#include "statistics/collections/statistics_panels.h"

#include "statistics/collections/releve_panel.h"

namespace vd {

namespace {

// A finished run's progress bar stays drawn until another panel opens: it would otherwise lie across
// that panel. It goes blank, for the next run to draw from nothing.
void put_away_progress_box(Window& window) {
    if (!window.find("BO1_P1")) return;
    ControlRef box = window.control("BO1_P1");
    box.clear();
    box.hide();
}

}  // namespace

void open_panel(Form3Members& form, std::string_view panel) {
    Window& window = form.window;
    put_away_progress_box(window);
    for (const std::string_view other : statistics_panels) {
        if (other == panel || !window.find(other)) continue;
        if (other == "BO1_O3") put_away_inertia_graph(window);
        else window.control(other).hide();
    }
    window.control(panel).show();
}

void close_panel(Form3Members& form, std::string_view panel) {
    form.window.control(panel).hide();
    if (form.afc_non_finalisee && panel != "BO1_O3") form.window.control("BO1_O3").show();
}

}  // namespace vd
