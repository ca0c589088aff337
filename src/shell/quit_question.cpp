/*
 * Puts the quit question through ask_closed and, on "O", leaves by exception, so control does not
 * return to the caller.
 */
#include "shell/quit_question.h"

#include "platform/failure.h"
#include "toolkit/closed_question.h"

namespace vd {

void ask_to_quit(Dialogs& dialogs) {
    const auto answer = ask_closed(dialogs, {"Voulez-vous interrompre la session (O/N) ?", "INTERROMPRE ?", "O", answers_o_n});
    if (answer && *answer == "O") throw ApplicationEnd{};
}

}  // namespace vd
