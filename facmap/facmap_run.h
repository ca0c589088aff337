#pragma once
// One run of facmap, from its arguments to its result files. On success the nine files are in
// place and any error file left by an earlier run is removed. On failure no result file is
// written; the reason, one line in French, goes to "facmap_erreur.txt" in the folder of the
// eigenvalue file (when that argument was readable), and comes back in `message`.
// The eigenvalue file of an earlier run is removed first, so that it never stands beside results
// of another run.

#include <string>
#include <vector>

namespace vd::facmap {

inline constexpr int exit_matrix = 1;     // the matrix cannot be read or analysed
inline constexpr int exit_usage = 2;      // the command line is wrong
inline constexpr int exit_writing = 3;    // a result file cannot be written

struct RunOutcome {
    int exit_code = 0;
    std::string message;  // Windows-1252; empty on success
};

// `arguments` excludes the program name.
RunOutcome run_facmap(const std::vector<std::string>& arguments);

inline constexpr const char* error_file_name = "facmap_erreur.txt";

}  // namespace vd::facmap
