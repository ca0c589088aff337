#pragma once
// The caption of a control drawn whole in the place its design gives it. The designs were drawn for
// the narrow bitmap faces of another system: here a caption that does not fit its control in the
// design font is drawn in the largest smaller size of that font that fits, down to a floor below
// which it would no longer be read. Sizes are in pixels of the control as shown.

#include "platform/controls/control.h"

#include <QFont>
#include <QSize>
#include <QString>

#include <functional>

namespace vd {

// The design size a caption may shrink to, as a share of its own.
inline constexpr double smallest_caption_share = 0.7;

// Whether `text`, drawn in `font` as a control of `c`'s kind draws its caption, fits a control of
// `size`: an option or check box leaves room for its indicator, a button for its margins, a frame
// for the gaps beside its caption; a label wraps at its width (unless it sizes itself to a one-line
// caption, which always fits) and its last line must stand above its bottom (descenders aside).
bool caption_fits(const Control& c, const QString& text, const QFont& font, QSize size);

// The font to draw `c`'s caption with in a control of `size`: `design` when the caption fits in it
// (or there is none), else the largest smaller size down to the floor that fits; `design` again
// when none does.
QFont caption_font(const Control& c, const QFont& design, QSize size);

// The largest size of `design`, from its own down to the floor, that `fits`; `design` when none does.
QFont largest_fitting(const QFont& design, const std::function<bool(const QFont&)>& fits);

// The font of a line of text printed in a picture box with `room` pixels left before its right edge.
QFont printed_text_font(const QFont& design, const QString& text, double room);

// Whether the front end draws the caption of a control of this kind (labels, buttons, option and
// check boxes, frames).
bool has_caption(ControlKind kind);

}  // namespace vd
