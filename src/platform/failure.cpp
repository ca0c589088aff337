#include "platform/failure.h"

namespace vd {
namespace {
std::string compose(const std::string& what_failed, const std::string& file, long line) {
    std::string text = "Erreur : " + what_failed;
    // Paths show "/" throughout, and a folder is called a folder.
    std::string shown = file;
    for (char& c : shown)
        if (c == '\\') c = '/';
    const bool folder = what_failed.find("dossier") != std::string::npos;
    if (!file.empty()) text += (folder ? " (dossier " : " (fichier ") + shown;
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

}  // namespace vd
