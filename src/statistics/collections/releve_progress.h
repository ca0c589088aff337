#pragma once
// The progress of a relevé over the entries of a list, as the statistics window draws it in its
// progress box BO1_P1.

#include <cstddef>

#include "platform/controls/window.h"

namespace vd {

class ReleveProgress {
public:
    virtual ~ReleveProgress() = default;
    // Shows the progress box, before the first entry.
    virtual void show() = 0;
    // Entry `indice` (from 1) of `total` is about to be read.
    virtual void entry(std::size_t indice, std::size_t total) = 0;
};

// For runs that nobody watches (tests of procedures, benchmarks).
class NoReleveProgress final : public ReleveProgress {
public:
    void show() override {}
    void entry(std::size_t, std::size_t) override {}
};

// The bar of BO1_P1, from nothing to the box's width over the entries; each step asks the front end
// to repaint.
class PanelProgress final : public ReleveProgress {
public:
    explicit PanelProgress(Window& window) : box_(window.control("BO1_P1")) {}
    void show() override;
    void entry(std::size_t indice, std::size_t total) override;

private:
    ControlRef box_;
};

}  // namespace vd
