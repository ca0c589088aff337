#pragma once
// The factor maps of the statistics window: the planisphere tables, whose fixed part (the graticule
// and the marks of the detail view) the window's load builds.

#include "members/form3_members.h"
#include "statistics/maps/planisphere_tables.h"

namespace vd {

class MapCommands {
public:
    // Adds the building of the planisphere's fixed part to the window's load.
    explicit MapCommands(Form3Members& form);
    MapCommands(const MapCommands&) = delete;
    MapCommands& operator=(const MapCommands&) = delete;

    PlanisphereTables planisphere;

private:
    // The load's share: the map surface sized, the graticule and the detail marks built, the count
    // of marks printed in O3_ZOOM_PIC before and after.
    void prepare_planisphere();

    Form3Members& form_;
};

}  // namespace vd
