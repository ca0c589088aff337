#include "statistics/collections/statistics_panels.h"

#include "statistics/collections/releve_panel.h"

namespace vd {

void open_panel(Form3Members& form, std::string_view panel) {
    Window& window = form.window;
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
