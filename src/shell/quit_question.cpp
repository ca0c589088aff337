#include "shell/quit_question.h"

#include "platform/failure.h"

namespace vd {

void ask_to_quit(Dialogs& dialogs) {
    const auto answer = dialogs.input("Voulez-vous interrompre la session (O/N) ?", "INTERROMPRE ?", "O");
    if (answer && *answer == "O") throw ApplicationEnd{};
}

}  // namespace vd
