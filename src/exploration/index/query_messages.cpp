/*
 * Builds the French sentences that explain an empty or partial count, from forms and items the
 * caller has already sorted by cause. Those that name forms or items share one joiner, which sets
 * the list between a head and a tail. Nothing here consults the index or keeps state, so choosing
 * the message that applies is the caller's part.
 */
#include "exploration/index/query_messages.h"

#include "platform/text.h"

namespace vd {

namespace {

constexpr std::string_view left_out_kinds = "(nombres, post-clitiques, formes qui ne commencent pas par une lettre)"_w;

// `head`, the items joined by ", ", then `tail`.
std::string listing(std::string_view head, const std::vector<std::string>& items, std::string_view tail) {
    // The head is copied before anything else, so a caller may pass a view of the very string it
    // then assigns the result to. With no items, head and tail simply meet.
    std::string message(head);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) message += ", ";
        message += items[i];
    }
    message += tail;
    return message;
}

}  // namespace

std::string_view no_occurrence_caption() { return "Votre requête n'a aucune occurrence dans le corpus"_w; }

std::string_view no_lemma_message() { return "l'index ne porte aucun lemme : lancez « Réindexer » puis « Indexer »"_w; }

std::string not_indexed_message(const std::vector<std::string>& formes, bool countable, const std::vector<std::string>& lemmes) {
    std::string message = listing("Forme(s) trop fréquente(s), non indexée(s) : "_w, formes, ". L'index n'en relève pas les occurrences"_w);
    // The sentence is still open here: it closes with a full stop, or runs on after a colon with
    // the advice.
    if (!countable) return message + ".";
    const bool one = formes.size() == 1;
    message += one ? " : comptez-la " : " : comptez-les ";
    // With "de" and "de_BX" the advice reads "comptez-la comme lemme, par exemple de_BX, ou dans
    // une séquence."; without lemmas only the sequence is offered.
    if (!lemmes.empty()) {
        message += one ? "comme lemme, par exemple " : "comme lemmes, par exemple ";
        message = listing(message, lemmes, ", ou ");
    }
    message += "dans une séquence."_w;
    return message;
}

std::string not_recorded_message(const std::vector<std::string>& formes) {
    std::string message = listing("Forme(s) non relevée(s) par l'index : "_w, formes, ". L'index ne relève pas ces formes "_w);
    message += left_out_kinds;
    message += '.';
    return message;
}

std::string sequence_not_indexed_message(const std::vector<std::string>& left_out, bool frequent) {
    constexpr std::string_view head = "Aucun mot de la séquence n'est indexé : "_w;
    constexpr std::string_view tail = ". Une séquence doit compter au moins un mot indexé."_w;
    std::string message(head);
    // With nothing left out, frequency is the sole cause given, whatever `frequent` says.
    if (left_out.empty()) {
        message += "ses formes sont trop fréquentes"_w;
    } else {
        message += "l'index ne relève pas "_w;
        // The tail is a single blank, which parts the last item from the bracketed kinds.
        message = listing(message, left_out, " ");
        message += left_out_kinds;
        if (frequent) message += " et les autres formes sont trop fréquentes"_w;
    }
    message += tail;
    return message;
}

std::string partial_sequence_message(std::string_view item, const std::vector<std::string>& formes) {
    std::string message("Compte partiel : aucun mot de la séquence n'a toutes ses formes indexées. Les occurrences où « "_w);
    message += item;
    message += " » s'écrit "_w;
    return listing(message, formes, " (formes trop fréquentes, non indexées) ne sont pas comptées."_w);
}

std::string absent_items_message(const std::vector<std::string>& items) {
    return listing("Saisie incorrecte ou items absents du corpus : "_w, items,
                   ". Les autres mots de la séquence ne sont pas indexés."_w);
}

}  // namespace vd
