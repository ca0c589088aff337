/*
 * Adds to the window's load a step that sizes the map surface, then builds the graticule and the
 * detail view's marks into the shared `planisphere` tables, printing the mark count before and
 * after.
 */
#include "statistics/maps/map_commands.h"

#include "platform/numbers.h"
#include "statistics/maps/graticule.h"

namespace vd {

MapCommands::MapCommands(Form3Members& form) : form_(form) {
    form.on_load([this] { prepare_planisphere(); });
}

void MapCommands::prepare_planisphere() {
    Window& window = form_.window;
    const auto print_mark_count = [&] {
        window.control("O3_ZOOM_PIC").print("CHARZOOM = " + format_whole(planisphere.nb_reperes));
    };
    print_mark_count();
    ControlRef surface = window.control("O3_F_VISUECRAN");
    surface.set_height(11000);
    surface.set_width(18500);
    build_planisphere_graticule(window, planisphere);
    build_detail_marks(window, planisphere);
    print_mark_count();
}

}  // namespace vd
