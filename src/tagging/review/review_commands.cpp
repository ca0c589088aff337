#include "tagging/review/review_commands.h"

#include "platform/text.h"

namespace vd {

ReviewCommands::ReviewCommands(Form2Members& form) : form_(form) {
    form.on_load([this] { form_.dispatcher.add_pending_save([this] { return compound_review_question(); }); });
}

EndVote ReviewCommands::compound_review_question() {
    if (form_.mode_revision != "levcon_comp") return EndVote::proceed;
    const auto answer = form_.services.dialogs.input(
        "Voulez-vous vraiment (O/N) interrompre cette session après avoir sauvegardé vos données ?"_w,
        "INTERROMPRE ?", "O");
    if (!answer || *answer != "O") return EndVote::cancel;
    ENREGISTRER_CORPUS_REVISE(form_, table);
    return EndVote::proceed;
}

}  // namespace vd
