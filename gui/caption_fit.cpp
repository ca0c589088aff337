#include "gui/caption_fit.h"

#include "gui/qt_text.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

namespace vd {

namespace {

constexpr int text_flags = Qt::TextShowMnemonic;
// The gaps that a frame leaves on each side of its caption (container_widget.cpp draws it at 8).
constexpr int frame_caption_margin = 8;
// A button's caption keeps off its bevel by this much on each side.
constexpr int button_text_gap = 2;

QSizeF text_size(const QFont& font, const QString& text) {
    return QFontMetricsF(font).size(text_flags, text);
}

bool indicator_caption_fits(const Control& c, const QString& text, const QFont& font, QSize size) {
    const bool radio = c.kind == ControlKind::option_button;
    const QStyle* style = QApplication::style();
    QStyleOptionButton option;
    option.text = text;
    option.fontMetrics = QFontMetrics(font);
    const QSizeF inner = text_size(font, text);
    const QSize needed = style->sizeFromContents(radio ? QStyle::CT_RadioButton : QStyle::CT_CheckBox, &option,
                                                 QSize(static_cast<int>(std::ceil(inner.width())),
                                                       static_cast<int>(std::ceil(inner.height()))));
    // The style asks 4 pixels of height for a focus frame that a design row of 240 twips leaves out.
    return needed.width() <= size.width() && inner.height() <= size.height();
}

bool button_caption_fits(const QString& text, const QFont& font, QSize size) {
    const int frame = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSizeF inner = text_size(font, text);
    return inner.width() <= size.width() - 2 * (frame + button_text_gap) && inner.height() <= size.height() - 2 * frame;
}

bool label_caption_fits(const Control& c, const QString& text, const QFont& font, QSize size) {
    if (c.auto_size && !c.word_wrap) return true;  // it sizes itself to its one line
    const int border = c.border_style != 0 ? 1 : 0;
    const QRectF room(0, 0, size.width() - 2 * border, size.height() - 2 * border);
    const QFontMetricsF metrics(font);
    const QRectF needed = metrics.boundingRect(QRectF(room.topLeft(), QSizeF(room.width(), 1e6)),
                                               text_flags | Qt::TextWordWrap, text);
    // Half a pixel of slack for the rounding of fractional advances. The last line may lose the
    // tails of its descenders, not its letters: a one-line caption fits a label as tall as its
    // capitals, as on the system the designs come from.
    return needed.width() <= room.width() + 0.5 && needed.height() - metrics.descent() <= room.height() + 0.5;
}

}  // namespace

bool has_caption(ControlKind kind) {
    switch (kind) {
        case ControlKind::label:
        case ControlKind::command_button:
        case ControlKind::option_button:
        case ControlKind::check_box:
        case ControlKind::frame:
            return true;
        default:
            return false;
    }
}

bool caption_fits(const Control& c, const QString& text, const QFont& font, QSize size) {
    if (text.isEmpty()) return true;
    switch (c.kind) {
        case ControlKind::label:
            return label_caption_fits(c, text, font, size);
        case ControlKind::command_button:
            return button_caption_fits(text, font, size);
        case ControlKind::option_button:
        case ControlKind::check_box:
            return indicator_caption_fits(c, text, font, size);
        case ControlKind::frame:
            // A frame without a border shows no caption.
            return c.border_style == 0 ||
                   QFontMetricsF(font).horizontalAdvance(text) <= size.width() - 2 * frame_caption_margin;
        default:
            return true;
    }
}

QFont largest_fitting(const QFont& design, const std::function<bool(const QFont&)>& fits) {
    if (fits(design)) return design;
    const double from = design.pointSizeF();
    const double floor = from * smallest_caption_share;
    QFont smaller = design;
    // Quarter points: the steps at which the faces here still change their width.
    for (double points = std::floor(from * 4 - 1) / 4; points >= floor; points -= 0.25) {
        smaller.setPointSizeF(points);
        if (fits(smaller)) return smaller;
    }
    // Out of reach even at the floor (a caption far longer than its control): drawn as designed,
    // which the panel tests report.
    return design;
}

QFont caption_font(const Control& c, const QFont& design, QSize size) {
    if (!has_caption(c.kind) || c.text.empty()) return design;
    const QString text = to_display_lines(c.text);
    return largest_fitting(design, [&](const QFont& font) { return caption_fits(c, text, font, size); });
}

QFont printed_text_font(const QFont& design, const QString& text, double room) {
    return largest_fitting(design, [&](const QFont& font) { return QFontMetricsF(font).horizontalAdvance(text) <= room; });
}

}  // namespace vd
