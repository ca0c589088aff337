/*
 * Carries a run from its arguments to an exit code: the command line is parsed, outputs of an
 * earlier run are removed, then the matrix file is loaded, parsed, analysed and passed to the
 * result writer. Each step of the analysis starts only if the one before succeeded. Failures,
 * returned or thrown, go through one helper that writes the error file when a folder is known and
 * builds the outcome.
 */
#include "facmap/facmap_run.h"

#include "facmap/command_line.h"
#include "facmap/correspondence.h"
#include "facmap/matrix_file.h"
#include "facmap/result_files.h"
#include "platform/large_memory.h"
#include "platform/text.h"

#include <cstdio>
#include <memory>
#include <exception>
#include <new>
#include <system_error>

namespace vd::facmap {
namespace {

// The view borrows from `data`, so it must not outlive the block.
struct FileBytes {
    LargeBlock data;
    std::size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
};

std::optional<FileBytes> read_whole(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!file || error) return std::nullopt;
    // The extra byte keeps the request above zero for an empty file, which then gives an empty
    // view that parse_matrix reports as an empty matrix.
    FileBytes bytes{allocate_large(static_cast<std::size_t>(size) + 1), static_cast<std::size_t>(size)};
    // A file that has shrunk since its size was taken gives a short read and counts as unreadable.
    if (std::fread(bytes.data.get(), 1, bytes.size, file.get()) != bytes.size) return std::nullopt;
    return bytes;
}

// The error file is written whole through a temporary file, like the results.
void write_error_file(const std::filesystem::path& folder, const std::string& message) {
    const std::filesystem::path target = folder / error_file_name;
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(temporary.c_str(), "wb"), &std::fclose);
    if (!file) return;
    const std::string line = message + "\r\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), file.get()) == line.size();
    // Buffered bytes may be written only at fclose, so its result counts too; release() keeps the
    // deleter from closing the file twice.
    const bool closed = std::fclose(file.release()) == 0;
    std::error_code ignored;
    if (written && closed) std::filesystem::rename(temporary, target, ignored);
    else std::filesystem::remove(temporary, ignored);
}

RunOutcome fail(const std::optional<std::filesystem::path>& folder, int code, std::string message) {
    // One line, whatever a path in it holds.
    for (char& c : message)
        if (c == '\r' || c == '\n') c = ' ';
    if (folder) write_error_file(*folder, message);
    return {code, std::move(message)};
}

RunOutcome analyse_matrix(const CommandLine& command, const std::filesystem::path& folder) {
    std::optional<FileBytes> bytes = read_whole(command.matrix);
    if (!bytes) {
        return fail(folder, exit_matrix,
                    "Impossible de lire la matrice " + from_utf8(command.matrix.string()) + ".");
    }
    MatrixReading matrix = parse_matrix(bytes->view());
    // The table holds its own copies of labels and counts, so the file's bytes are freed before
    // the analysis.
    bytes.reset();
    if (!matrix.table) return fail(folder, exit_matrix, matrix.error);

    ContingencyTable& table = *matrix.table;
    // Only the counts are given away; the labels stay in `table` for the writer.
    const Correspondence ca = analyse(std::move(table.counts));
    if (auto error = write_results(command.results, table.row_labels, table.column_labels, ca))
        return fail(folder, exit_writing, *error);
    return {};
}

}  // namespace

RunOutcome run_facmap(const std::vector<std::string>& arguments) {
    CommandLineReading reading = read_command_line(arguments);
    if (!reading.command) return fail(reading.result_folder, exit_usage, reading.error);
    const CommandLine& command = *reading.command;
    // Relies on read_command_line setting the folder whenever it returns a command.
    const std::filesystem::path& folder = *reading.result_folder;

    std::error_code ignored;
    std::filesystem::remove(command.results.eigenvalues, ignored);
    std::filesystem::remove(folder / error_file_name, ignored);

    // bad_alloc derives from std::exception, so its handler must come first, or exhausted memory
    // would end with exit_writing.
    try {
        return analyse_matrix(command, folder);
    } catch (const std::bad_alloc&) {
        return fail(folder, exit_matrix, std::string("Mémoire insuffisante pour analyser la matrice "_w) +
                                             from_utf8(command.matrix.string()) + ".");
    } catch (const std::exception& e) {
        // A thread that cannot be started, for instance: the system's own words follow.
        return fail(folder, exit_writing,
                    std::string("Échec de l'analyse : "_w) + from_utf8(e.what()));
    }
}

}  // namespace vd::facmap
