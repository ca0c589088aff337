#pragma once
// The finalisation of facmap's results: the nine files rewritten in place with the factors by
// decreasing eigenvalue and decimal commas, and the data of the graph of decreasing inertia.

#include "platform/controls/window.h"
#include "platform/files.h"
#include "toolkit/string_split.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The nine result files in the order they are rewritten.
inline constexpr std::string_view afc_result_files[] = {"eigen.txt", "conco.txt", "conli.txt", "corco.txt", "corli.txt",
                                                        "cosco.txt", "cosli.txt", "disco.txt", "disli.txt"};

struct InertiaGraph {
    std::size_t nb_facteurs = 0;       // lines of the eigenvalue file
    std::vector<float> pourcentages;   // percentages of inertia of the first 25 factors, in rank order
    float trace = 0;                   // sum of the eigenvalues of all factors
    std::vector<std::string> stats;    // the lines of STATS.txt
};

struct AfcFinalisation {
    // facmap has not finished or has failed: the message; nothing was rewritten.
    std::optional<std::string> refusal;
    InertiaGraph graph;
};

// The rank order of the factors of an eigenvalue file: 0-based line numbers (after the header) by
// decreasing eigenvalue, equal values in file order. Throws Failure naming `path` for a line whose
// eigenvalue is not a number.
std::vector<std::size_t> factor_order(std::string_view eigen_text, std::string_view path);

// Rewrites an item file: header unchanged, then each line as its label followed by the values of the
// factors in rank order, the first "." of each value turned into ","; lines joined by CR LF, the last
// without one. Throws Failure naming `path` and the line for a line without one value per factor.
std::string rewrite_item_file(std::string_view text, const std::vector<std::size_t>& order, std::string_view path);
// The same into `out`, cleared first (its capacity is kept from one file to the next).
void rewrite_item_file(std::string_view text, const std::vector<std::size_t>& order, std::string_view path,
                       std::string& out);
// Rewrites the eigenvalue file: header unchanged, lines in rank order with every "." turned into ",".
std::string rewrite_eigen_file(std::string_view text, const std::vector<std::size_t>& order);

// The same rewriting for a file handed over block by block, as facmap writes it: every line ending with
// CR LF but the last, which may end with the file. Each call appends to `out` the rewriting of the
// lines the block completes, so that a file of tens of megabytes is never held whole. Any other line
// end makes take() or finish() return false: the caller then rewrites the whole text with
// rewrite_item_file, and what `out` received is to be dropped. Throws as rewrite_item_file does.
class ItemFileRewriter {
public:
    ItemFileRewriter(const std::vector<std::size_t>& order, std::string_view path) : order_(order), path_(path) {}
    bool take(std::string_view block, std::string& out);
    // At the end of the file: the last line, when no line end follows it.
    bool finish(std::string& out);

private:
    // `line`: a whole line with its CR LF, or the file's last line without a line end.
    bool rewrite(std::string_view line, bool ended, std::string& out);
    const std::vector<std::size_t>& order_;
    std::string path_;
    std::string pending_;     // the start of a line that a later block ends
    std::size_t lines_ = 0;   // the lines rewritten so far, the header among them
    StringSplit fields_;
};

// Finalises the results in `folder` (ending with a separator). Every file is read and checked before
// the first is written back; each is read once (one whose line ends are not facmap's, again whole).
// The item files are rewritten on up to `threads` threads.
AfcFinalisation FINALISER_RESULTATS_AFC(const FileSystem& files, std::string_view folder, unsigned threads = 1);

// Draws the graph and prints the statistics on the picture box.
void draw_inertia_graph(ControlRef picture, const InertiaGraph& graph);

// The normal deviate of a chi-square with `degrees` degrees of freedom (Wilson-Hilferty).
double normal_deviate(double chi2, double degrees);

}  // namespace vd
