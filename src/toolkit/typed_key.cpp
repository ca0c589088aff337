#include "toolkit/typed_key.h"

namespace vd {

namespace {

// How much of a refused name its message shows.
constexpr std::size_t shown_name_bytes = 40;

}  // namespace

std::optional<std::string> ask_key(Dialogs& dialogs, std::string_view prompt, std::string_view title,
                                   std::string_view default_answer) {
    std::optional<std::string> key = dialogs.input(prompt, title, default_answer);
    if (!key) return key;
    // A blank typed is the blank the texts hold between words, whichever blank the keyboard made.
    *key = plain_blanks(*key);
    // A key of blanks is found wherever a blank is: it is no key either.
    if (!trim_blanks(*key).empty()) return key;
    dialogs.message(message_cle_vide);
    return std::nullopt;
}

std::optional<std::string> long_name_refusal(std::string_view name, std::size_t room) {
    const std::size_t limit = room < max_name_bytes ? max_name_bytes - room : 0;
    if (utf8_size(name) <= limit) return std::nullopt;
    std::string message("Le nom « "_w);
    message += name.substr(0, shown_name_bytes);
    message += std::string("... » est trop long pour un dossier ou un fichier ("_w);
    message += std::to_string(limit);
    message += std::string(" octets au plus) : rien n'a été écrit."_w);
    return message;
}

bool name_fits(Dialogs& dialogs, std::string_view name, std::size_t room) {
    const std::optional<std::string> refusal = long_name_refusal(name, room);
    if (refusal) dialogs.message(*refusal);
    return !refusal;
}

}  // namespace vd
