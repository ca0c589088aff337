#pragma once
// The panel ONGLET_COMP of the compound identification session, and the box Text1 where a batch
// is confirmed, as a design table built with the tagging window.

#include "platform/controls/design_table.h"

#include <span>

namespace vd {

std::span<const DesignRow> compound_identification_panel();

}  // namespace vd
