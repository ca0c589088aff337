/*
 * Writes an analysis as nine tab-separated text files, in two phases. Each file is first produced
 * under a temporary name by a job that formats its numbers through its own buffer; several jobs
 * may run at once, sharing only read-only data and one success flag per job. Once every job has
 * succeeded, the temporary files are renamed to their targets in order. A failure or exception
 * before the renaming removes the temporary files and leaves the targets untouched.
 */
#include "facmap/result_files.h"

#include "facmap/number_text.h"
#include "platform/parallel_jobs.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace vd::facmap {
namespace {

using Index = Eigen::Index;

// Small enough that filling it costs few page faults, large enough for few system calls.
constexpr std::size_t buffer_size = 1 << 16;
constexpr unsigned writer_threads = 4;

// A file written through one buffer, flushed in large blocks. Numbers are formatted straight into it.
class BufferedFile {
public:
    // The constructor does not report a failed fopen; open() must be checked before anything is
    // written, since flushing needs a valid file.
    explicit BufferedFile(const std::filesystem::path& path)
        : file_(std::fopen(path.c_str(), "wb"), &std::fclose), buffer_(new char[buffer_size]) {}
    bool open() const { return file_ != nullptr; }

    void text(std::string_view s) {
        if (used_ + s.size() > buffer_size) flush();
        // Text larger than the whole buffer has necessarily caused the flush above, so writing it
        // directly keeps the bytes in order.
        if (s.size() > buffer_size) {
            write_out(s.data(), s.size());
            return;
        }
        std::memcpy(buffer_.get() + used_, s.data(), s.size());
        used_ += s.size();
    }
    void character(char c) {
        if (used_ == buffer_size) flush();
        buffer_[used_++] = c;
    }
    // A TAB then the number.
    void field(double value) {
        // Room is needed for the TAB and the full longest_number characters, not just the final
        // text: write_number may store bytes past the end it returns. With 65536 bytes and a limit
        // of 400, the flush happens once more than 65135 are used.
        if (used_ + longest_number + 1 > buffer_size) flush();
        char* p = buffer_.get() + used_;
        *p++ = '\t';
        used_ = static_cast<std::size_t>(write_number(p, value) - buffer_.get());
    }
    // Must be called to finish a file: destruction alone closes it without flushing the buffer. It
    // also gives the only report of earlier write errors, and the object cannot be written to
    // afterwards.
    bool close() {
        flush();
        const bool closed = std::fclose(file_.release()) == 0;
        return ok_ && closed;
    }

private:
    void flush() {
        write_out(buffer_.get(), used_);
        used_ = 0;
    }
    void write_out(const char* data, std::size_t size) {
        // The failure is remembered and writing goes on, so callers need not test each call.
        if (size > 0 && std::fwrite(data, 1, size, file_.get()) != size) ok_ = false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

// Appends to the full name, so "a.txt" becomes "a.txt.tmp" in the same folder, and the later
// rename stays within one directory.
std::filesystem::path temporary_of(const std::filesystem::path& target) {
    std::filesystem::path t = target;
    t += ".tmp";
    return t;
}

// Factors are counted from 0 in memory and from 1 in the files: k = 0 gives F1.
void factor_name(BufferedFile& file, Index k) {
    char buf[24];
    buf[0] = 'F';
    const auto res = std::to_chars(buf + 1, buf + sizeof buf, k + 1);
    file.text(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

void header(BufferedFile& file, std::string_view first, Index factors) {
    file.text(first);
    for (Index k = 0; k < factors; ++k) {
        file.character('\t');
        factor_name(file, k);
    }
    file.text("\r\n");
}

// One item file: a line per item, its label, a blank, then value(item, k) for each factor.
template <class Value>
bool write_items(const std::filesystem::path& path, std::string_view header_name,
                 const std::vector<std::string>& labels, Index factors, const Value& value) {
    BufferedFile file(path);
    if (!file.open()) return false;
    header(file, header_name, factors);
    // With label A and values 0.25 and 80, the line is A, a blank, TAB, 0.250000000000000, TAB,
    // 80.0000000000000. The blank precedes the first TAB, so it belongs to the label's cell.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        file.text(labels[i]);
        file.character(' ');
        for (Index k = 0; k < factors; ++k) file.field(value(static_cast<Index>(i), k));
        file.text("\r\n");
    }
    return file.close();
}

// A distance file: one line per item, its label, a blank, then value(item) once per factor.
template <class Value>
bool write_repeated(const std::filesystem::path& path, std::string_view header_name,
                    const std::vector<std::string>& labels, Index factors, const Value& value) {
    BufferedFile file(path);
    if (!file.open()) return false;
    header(file, header_name, factors);
    char text[longest_number + 1];
    for (std::size_t i = 0; i < labels.size(); ++i) {
        file.text(labels[i]);
        file.character(' ');
        // Formatted once, copied K times.
        text[0] = '\t';
        // The length is measured from `text`, so it includes the TAB: 0.25 gives 17 characters and
        // a field of 18. The view points into `text` and is valid until the next item overwrites
        // it.
        const std::string_view field(text, static_cast<std::size_t>(write_number(text + 1, value(static_cast<Index>(i))) - text));
        for (Index k = 0; k < factors; ++k) file.text(field);
        file.text("\r\n");
    }
    return file.close();
}

bool write_eigenvalues(const std::filesystem::path& path, const Correspondence& ca) {
    BufferedFile file(path);
    if (!file.open()) return false;
    file.text("facteur\tvaleur_propre\tpourcentage\tpourcentage_cumule\r\n");
    const double total = ca.total_inertia();
    double cumulated = 0;
    for (Index k = 0; k < ca.factors(); ++k) {
        // Eigenvalues 0.3 and 0.1 give about 75 and 25 percent, cumulating to 75 then 100. When
        // all eigenvalues are 0, the percentages are 0 instead of the NaN of 0 / 0.
        const double percent = total > 0 ? 100.0 * ca.eigenvalues[k] / total : 0.0;
        cumulated += percent;
        factor_name(file, k);
        file.field(ca.eigenvalues[k]);
        file.field(percent);
        file.field(cumulated);
        file.text("\r\n");
    }
    return file.close();
}

}  // namespace

// Returns nothing on success, or a one-file message in French for the first failure in job order,
// which need not be the first in time.
std::optional<std::string> write_results(const ResultPaths& paths,
                                         const std::vector<std::string>& row_labels,
                                         const std::vector<std::string>& column_labels,
                                         const Correspondence& ca) {
    const Index factors = ca.factors();
    // Jobs point to the caller's paths and capture its labels and analysis by reference; they are
    // used only within this call.
    struct Job {
        const std::filesystem::path* target;
        std::function<bool(const std::filesystem::path&)> write;
    };
    // `value` is captured by copy because this parameter is gone by the time the returned writer
    // runs.
    const auto rows = [&](std::string_view name, auto value) {
        return [&row_labels, factors, name, value](const std::filesystem::path& p) {
            return write_items(p, name, row_labels, factors, value);
        };
    };
    const auto columns = [&](std::string_view name, auto value) {
        return [&column_labels, factors, name, value](const std::filesystem::path& p) {
            return write_items(p, name, column_labels, factors, value);
        };
    };
    const auto repeated = [&](std::string_view name, const std::vector<std::string>& labels, auto value) {
        return [&labels, factors, name, value](const std::filesystem::path& p) {
            return write_repeated(p, name, labels, factors, value);
        };
    };
    // "eigen" comes last: its arrival tells that the results are complete.
    const Job jobs[] = {
        {&paths.row_coordinates, rows("ligne", [&](Index i, Index k) { return ca.row_coordinates(i, k); })},
        {&paths.row_contributions, rows("ligne", [&](Index i, Index k) { return ca.row_contribution(i, k); })},
        {&paths.row_cos2, rows("ligne", [&](Index i, Index k) { return ca.row_cos2(i, k); })},
        {&paths.row_distances, repeated("ligne", row_labels, [&](Index i) { return ca.row_distances[i]; })},
        {&paths.column_coordinates, columns("colonne", [&](Index j, Index k) { return ca.column_coordinates(j, k); })},
        {&paths.column_contributions, columns("colonne", [&](Index j, Index k) { return ca.column_contribution(j, k); })},
        {&paths.column_cos2, columns("colonne", [&](Index j, Index k) { return ca.column_cos2(j, k); })},
        {&paths.column_distances, repeated("colonne", column_labels, [&](Index j) { return ca.column_distances[j]; })},
        {&paths.eigenvalues, [&](const std::filesystem::path& p) { return write_eigenvalues(p, ca); }},
    };

    // Covers all the jobs whatever their state: a temporary file that was never created, or was
    // already renamed, is simply not there to remove.
    const auto discard = [&] {
        std::error_code ignored;
        for (const Job& job : jobs) std::filesystem::remove(temporary_of(*job.target), ignored);
    };
    // The files are independent: a few threads write them side by side, the large row files first.
    std::array<char, std::size(jobs)> written{};
    try {
        // hardware_concurrency() may return 0 when the count is unknown, and the clamp turns that
        // into 1; 2 stays 2 and 16 becomes 4. Each job sets its own char in `written`, so the
        // threads need no lock.
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, writer_threads);
        run_jobs(std::size(jobs), threads, [&](unsigned, std::size_t j) {
            written[j] = jobs[j].write(temporary_of(*jobs[j].target)) ? 1 : 0;
        });
    } catch (...) {
        discard();
        throw;
    }
    // All flags are checked before the first rename, so one failed write leaves every target as it
    // was.
    for (std::size_t j = 0; j < std::size(jobs); ++j) {
        if (!written[j]) {
            discard();
            return std::string("Impossible d'écrire le fichier "_w) +
                   from_utf8(jobs[j].target->string()) + ".";
        }
    }
    // Sequential on purpose: the order of `jobs` is the order in which the files appear, and a
    // failed rename returns before the later ones are tried.
    for (const Job& job : jobs) {
        std::error_code error;
        std::filesystem::rename(temporary_of(*job.target), *job.target, error);
        if (error) {
            discard();
            return std::string("Impossible de renommer le fichier temporaire de "_w) +
                   from_utf8(job.target->string()) + ".";
        }
    }
    return std::nullopt;
}

}  // namespace vd::facmap
