#include "platform/failure.h"

namespace vd {
namespace {
std::string compose(const std::string& what_failed, std::string_view file, long line) {
    std::string text = "Erreur : " + what_failed;
    // Paths show "/" throughout, and a folder is called a folder. A failure that names a line, or that
    // says it is about a file, names a file even when its text speaks of a folder ("chemin hors du
    // dossier de la sauvegarde", at a line of a list).
    std::string shown(file);
    for (char& c : shown)
        if (c == '\\') c = '/';
    // A link refused is named as a link, whatever it stands in the place of.
    const bool link = what_failed.starts_with("lien symbolique");
    const bool folder =
        line <= 0 && !what_failed.starts_with("fichier") && what_failed.find("dossier") != std::string::npos;
    if (!file.empty()) text += (link ? " (lien " : folder ? " (dossier " : " (fichier ") + shown;
    if (!file.empty() && line > 0) text += ", ligne " + std::to_string(line);
    if (!file.empty()) text += ")";
    else if (line > 0) text += " (ligne " + std::to_string(line) + ")";
    return text;
}
}  // namespace

Failure::Failure(std::string what_failed, std::string file, long line)
    : std::runtime_error(compose(what_failed, file, line)),
      what_failed_(std::move(what_failed)), file_(std::move(file)), line_(line) {}

std::string Failure::message() const { return what(); }

std::string Failure::message(std::string_view shown_file) const {
    return file_.empty() ? std::string(what()) : compose(what_failed_, shown_file, line_);
}

}  // namespace vd
