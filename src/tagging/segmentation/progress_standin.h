/*
 * Turns a file's position in a list into a bar width and a status line, and draws both through an
 * abstract pair of boxes. draw_file_progress passes the computed width with the fixed height and
 * colour to fill_bar, then prints the status. One implementation draws on two controls and
 * refreshes their window after each step; the other does nothing.
 */
#pragma once
// Stands in for the segmenter's progress boxes until its branch reaches main; same names and
// contracts, removed at that merge.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/controls/window.h"

namespace vd {

class ProgressBoxes {
public:
    virtual ~ProgressBoxes() = default;
    virtual void show_cleared() = 0;
    virtual void fill_bar(std::int32_t width, std::int32_t height, std::uint32_t color) = 0;
    virtual void print_status(std::string_view text) = 0;
};

class NoProgress final : public ProgressBoxes {
public:
    void show_cleared() override {}
    void fill_bar(std::int32_t, std::int32_t, std::uint32_t) override {}
    void print_status(std::string_view) override {}
};

inline constexpr std::int32_t progress_bar_width = 6732;
inline constexpr std::int32_t progress_bar_height = 250;
inline constexpr std::uint32_t progress_bar_color = 200u << 16;

inline std::int32_t progress_width(std::int64_t indice, std::int64_t total) {
    // An empty list gives an empty bar and keeps the division below from dividing by zero.
    if (total <= 0) return 0;
    const std::int64_t scaled = progress_bar_width * indice;
    std::int64_t q = scaled / total;
    const std::int64_t twice_rest = 2 * (scaled % total);
    // Rounds to the nearest unit, a tie going to the even width: file 1 of 8 is 841.5 and gives
    // 842, file 3 of 8 is 2524.5 and stays 2524. The doubled remainder keeps the test in whole
    // numbers.
    if (twice_rest > total || (twice_rest == total && q % 2 != 0)) ++q;
    return static_cast<std::int32_t>(q);
}

inline void draw_file_progress(ProgressBoxes& boxes, std::string_view caption, std::int64_t indice,
                               std::int64_t total) {
    boxes.fill_bar(progress_width(indice, total), progress_bar_height, progress_bar_color);
    std::string status(caption);
    status += " Fichier";
    status += std::to_string(indice);
    status += " de ";
    status += std::to_string(total);
    boxes.print_status(status);
}

class PictureProgressBoxes final : public ProgressBoxes {
public:
    PictureProgressBoxes(ControlRef bar, ControlRef status) : bar_(bar), status_(status) {}

    void show_cleared() override {
        bar_.show();
        bar_.clear();
        status_.show();
        status_.clear();
        bar_.window().refresh();
    }
    void fill_bar(std::int32_t width, std::int32_t height, std::uint32_t color) override {
        bar_.clear();
        bar_.draw_box(0, 0, width, height, Color{color}, true);
        bar_.window().refresh();
    }
    void print_status(std::string_view text) override {
        status_.clear();
        status_.print(text);
        status_.window().refresh();
    }

private:
    ControlRef bar_;
    ControlRef status_;
};

}  // namespace vd
