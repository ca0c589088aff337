#pragma once
// The quit question that the quit items of the three windows ask.

#include "platform/dialogs.h"

namespace vd {

// Asks "Voulez-vous interrompre la session (O/N) ?"; on the answer "O" exactly, ends the
// application (throws ApplicationEnd). Any other answer, an empty one or a cancel changes nothing.
void ask_to_quit(Dialogs& dialogs);

}  // namespace vd
