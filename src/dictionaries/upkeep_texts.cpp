#include "dictionaries/upkeep_texts.h"

#include "toolkit/file_set_commit.h"
#include "toolkit/formats/compound_files.h"
#include "toolkit/list_run.h"

namespace vd {

namespace {

// Takes out of each text the lines whose `reason_of` is not empty; rebuilds only the texts that lose one.
template <class ReasonOf>
std::int64_t take_out_lines(std::vector<std::string>& texts, std::string& refused, ReasonOf reason_of) {
    std::int64_t taken = 0;
    std::vector<std::string_view> lines;
    std::string kept;
    for (std::string& text : texts) {
        split_lines(text, lines);
        bool changed = false;
        kept.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view reason = reason_of(lines[i]);
            if (reason.empty()) {
                if (changed) append_line(kept, lines[i]);
                continue;
            }
            if (!changed) {
                // The lines before this one are kept as they stand.
                changed = true;
                for (std::size_t k = 0; k < i; ++k) append_line(kept, lines[k]);
            }
            refuse_line(refused, lines[i], reason);
            ++taken;
        }
        if (!changed) continue;
        // A text without a line end after its last line keeps that layout.
        const bool open_end = !text.empty() && text.back() != '\n' && text.back() != '\r';
        if (open_end && kept.ends_with("\r\n")) kept.resize(kept.size() - 2);
        text = kept;
    }
    return taken;
}

}  // namespace

void refuse_line(std::string& refused, std::string_view line, std::string_view reason) {
    append_line(refused, line, reason);
}

bool accept_dictionary_line(std::string_view line, std::string& refused) {
    return accept_dictionary_line(line, line, refused);
}

bool accept_dictionary_line(std::string_view line, std::string_view shown, std::string& refused) {
    const DictionaryFault fault = dictionary_line_fault(line);
    if (fault == DictionaryFault::none) return true;
    refuse_line(refused, shown, fault_message(fault));
    return false;
}

bool accept_compound_line(std::string_view line, std::string& refused) {
    const CompoundFault fault = compound_line_fault(line);
    if (fault == CompoundFault::none) return true;
    refuse_line(refused, line, compound_fault_message(fault));
    return false;
}

std::int64_t take_out_refused_dictionary_lines(std::vector<std::string>& texts, std::string& refused) {
    return take_out_lines(texts, refused, [](std::string_view line) { return fault_message(dictionary_line_fault(line)); });
}

std::int64_t take_out_refused_compound_lines(std::vector<std::string>& texts, std::string& refused) {
    // An empty line of a half is skipped by the loader.
    return take_out_lines(texts, refused, [](std::string_view line) {
        return line.empty() ? std::string_view{} : compound_fault_message(compound_line_fault(line));
    });
}

}  // namespace vd
