#pragma once
// What a user types for a command to search with or to name its results by: a key that must not be
// empty, and a name that must fit in one entry of a folder.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vd {

// What a command says of an empty key before it stops without writing anything.
inline constexpr std::string_view message_cle_vide = "Vous n'avez saisi aucune clé : rien n'a été écrit."_w;

// The answer of an input box that asks for a key, as typed but for its blanks: each typed blank (a tab,
// a no-break space) is a plain blank (platform/text.h is_typed_blank). Nothing when the user cancels
// (no message) or types nothing but blanks: such a key would be found everywhere (every text, every
// header, every line), so the command stops after showing message_cle_vide.
std::optional<std::string> ask_key(Dialogs& dialogs, std::string_view prompt, std::string_view title = {},
                                   std::string_view default_answer = {});

// Why `name` (one path component, Windows-1252) cannot name a folder or a file once the command has
// added up to `room` bytes to it ("_2", a time stamp, ".txt"): "Le nom « ... » est trop long ...",
// with the name's start and the limit left to it. Nothing when it fits.
std::optional<std::string> long_name_refusal(std::string_view name, std::size_t room = 0);

// Whether `name` fits as long_name_refusal tells; if not, its message is shown and the command stops.
bool name_fits(Dialogs& dialogs, std::string_view name, std::size_t room = 0);

}  // namespace vd
