/*
 * Turns the arguments into nine result paths and one matrix path, or into a single French error
 * message. One pass stores the values through a table of option names and targets; later checks
 * look for missing arguments, then for paths that would overwrite each other. Only the first error
 * is kept, and each later check runs only while there is none.
 */
#include "facmap/command_line.h"

#include "platform/text.h"

#include <array>
#include <string_view>

namespace vd::facmap {

std::filesystem::path folder_of_path(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return ".";
    // For "/eigen.txt" the folder is "/" itself; cutting before the separator would leave an empty
    // path.
    if (cut == 0) return path.substr(0, 1);
    return path.substr(0, cut);
}

CommandLineReading read_command_line(const std::vector<std::string>& arguments) {
    CommandLine line;
    ResultPaths& r = line.results;
    struct Option {
        std::string_view name;
        std::filesystem::path* target;
    };
    // The targets point into `line`, so storing a value fills the result directly. --eigenvalues
    // must stay first, because index 0 is what sets the result folder.
    const std::array<Option, 9> options = {{
        {"--eigenvalues=", &r.eigenvalues},
        {"--rcoor=", &r.row_coordinates},
        {"--rcontrib=", &r.row_contributions},
        {"--rcos2=", &r.row_cos2},
        {"--rdisto=", &r.row_distances},
        {"--ccoor=", &r.column_coordinates},
        {"--ccontrib=", &r.column_contributions},
        {"--ccos2=", &r.column_cos2},
        {"--cdisto=", &r.column_distances},
    }};
    std::array<bool, 9> given{};
    std::optional<std::string> matrix;
    CommandLineReading reading;
    std::string error;

    // The loop goes on after an error so that a later --eigenvalues can still say where the error
    // file goes.
    for (const std::string& argument : arguments) {
        // The size of the table stands for "no option matched". Each name ends in "=", so none is
        // the beginning of another.
        std::size_t index = options.size();
        for (std::size_t o = 0; o < options.size(); ++o)
            if (std::string_view(argument).starts_with(options[o].name)) index = o;
        if (index < options.size()) {
            const std::string value = argument.substr(options[index].name.size());
            if (given[index] && error.empty()) error = "Argument en double : " + from_utf8(argument);
            if (value.empty() && error.empty()) error = "Chemin vide : " + from_utf8(argument);
            given[index] = true;
            *options[index].target = value;
            if (index == 0 && !value.empty()) reading.result_folder = folder_of_path(value);
        } else if (argument.starts_with("--") || matrix) {
            if (error.empty()) error = "Argument inattendu : " + from_utf8(argument);
        } else if (argument.empty()) {
            if (error.empty()) error = "Chemin de matrice vide.";
        } else {
            matrix = argument;
        }
    }
    for (std::size_t o = 0; o < options.size() && error.empty(); ++o)
        if (!given[o]) error = "Argument manquant : " + std::string(options[o].name);
    // Past this check, an empty error means that the matrix has a value, which the comparison
    // below relies on when it dereferences it.
    if (error.empty() && !matrix) error = "Chemin de la matrice manquant.";
    // A result written over the matrix or over another result would lose data.
    for (std::size_t a = 0; a < options.size() && error.empty(); ++a) {
        // Normalising compares the paths as text, without reading the disk: "R/./eigen.txt" equals
        // "R/eigen.txt".
        const std::filesystem::path pa = options[a].target->lexically_normal();
        if (pa == std::filesystem::path(*matrix).lexically_normal())
            error = std::string("Un fichier de résultats remplacerait la matrice : "_w) +
                    from_utf8(options[a].target->string());
        // Starting at a + 1 compares each pair once and never a path with itself.
        for (std::size_t b = a + 1; b < options.size() && error.empty(); ++b)
            if (pa == options[b].target->lexically_normal())
                error = std::string("Deux fichiers de résultats portent le même nom : "_w) +
                        from_utf8(options[a].target->string());
    }

    if (!error.empty()) {
        reading.error = error + " Usage : facmap --eigenvalues=R/eigen.txt --rcoor=R/corli.txt "
                                "--rcontrib=R/conli.txt --rcos2=R/cosli.txt --rdisto=R/disli.txt "
                                "--ccoor=R/corco.txt --ccontrib=R/conco.txt --ccos2=R/cosco.txt "
                                "--cdisto=R/disco.txt MATRICE";
        return reading;
    }
    line.matrix = *matrix;
    reading.command = std::move(line);
    return reading;
}

}  // namespace vd::facmap
