#pragma once
// The quit question that the quit items of the three windows ask.

#include "platform/dialogs.h"

namespace vd {

// Asks "Voulez-vous interrompre la session (O/N) ?" (a closed question); on "O", ends the application
// (throws ApplicationEnd). "N" or a cancel changes nothing.
void ask_to_quit(Dialogs& dialogs);

}  // namespace vd
