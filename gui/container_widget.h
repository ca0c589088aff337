#pragma once
// The client area of a window, a frame or a picture box. It paints its background, its border and
// caption, a picture box's drawing, then every label and line inside it with one painter, however
// many there are (a window may hold ten thousand labels); windowed controls are child widgets above
// them, as on the system the designs come from. Mouse input on the painted controls and on the
// container itself goes to the view, which hands it to the model.

#include "platform/controls/window.h"

#include <QFont>
#include <QWidget>

#include <string>
#include <unordered_map>
#include <vector>

class QScrollBar;

namespace vd {

class WindowView;

class ContainerWidget : public QWidget {
public:
    // `control` is the frame or picture box shown, no_control for the window's client area.
    ContainerWidget(WindowView& view, ControlId control, QWidget* parent);

    ControlId control() const { return control_; }

    // Painted controls (labels and lines) are kept in creation order, which is their stacking order.
    void add_painted(ControlId id);
    void remove_painted(ControlId id);
    const std::vector<ControlId>& painted() const { return painted_; }

    // Where the coordinates of the children start, from the widget's corner: inside the border of a
    // picture box, at the outer corner of a frame.
    QPoint inner_origin() const;
    // The rectangle of a painted control, in this widget's pixels.
    // An auto-sized label takes the size of its caption, as the window system the designs come from
    // gives it (the width of its longest line, or its width with its wrapped lines' height).
    QRect painted_rect(ControlId id) const;
    // The topmost visible, enabled label under `point` (this widget's pixels); no_control if none.
    ControlId label_at(QPoint point) const;
    // The font a painted label's caption is drawn in, for a label with a caption that does not size
    // itself to one line: its own, or a smaller size of it where the caption would not fit (see
    // caption_fit.h).
    QFont label_font(ControlId id, const Control& c) const;
    // The font of a frame's caption, fitted in the same way.
    QFont frame_caption_font(const Control& c) const;

    // A frame with a visible windowed child loaded at run time lying wholly below its bottom (a list
    // of check boxes longer than the frame) gets a vertical scroll bar that moves its children up; any
    // other container, and a frame whose run-time children all start inside it, has none (the design
    // controls that a frame's height covers stay covered). Called once the children have been placed.
    void update_scrolling();
    // Whether the frame shows its scroll bar (its windowed children are then cut to its inside).
    bool scrolling() const;

protected:
    // Tool tips of the painted labels (hit-tested like clicks), else the container's own.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Cuts the windowed children of a scrolling frame to its inside (masks), or uncuts them.
    void clip_children();
    void paint_frame(QPainter& painter, const Control& c) const;
    void paint_picture(QPainter& painter, const Control& c) const;
    void paint_children(QPainter& painter, const QRect& area) const;
    // A label that answers a click is drawn as a button: raised, lit under the pointer.
    bool clickable(ControlId id) const;
    void set_hovered(ControlId id);
    void repaint_hovered();
    // The control that gets the mouse at `point`: a label, else this frame or picture box.
    ControlId target_at(QPoint point) const;
    // What the mouse acts on when it is over `label` (no_control: over none): the label, else the panel.
    ControlId target_of(ControlId label) const { return label != no_control ? label : control_; }
    QPointF twips_in(ControlId target, QPoint point) const;

    // The fitted font of a label, kept while its caption, font and size stay the same.
    struct FittedCaption {
        std::string text;
        Font font;
        QSize size;
        QFont drawn;
    };

    WindowView& view_;
    ControlId control_;
    std::vector<ControlId> painted_;
    mutable std::unordered_map<ControlId, FittedCaption> fitted_;
    // The caption size of an auto-sized label, kept while its caption and style stay the same.
    struct Natural {
        std::string text;
        Font font;
        bool word_wrap = false;
        int border_style = 0;
        int width = 0;  // the wrapping width, for a label that wraps
        QSize size;
    };
    QSize natural_size(ControlId id, const Control& c, int width) const;
    mutable std::unordered_map<ControlId, Natural> natural_;
    ControlId pressed_ = no_control;
    ControlId hovered_ = no_control;  // the clickable label under the pointer
    QScrollBar* scroll_bar_ = nullptr;
    int scroll_offset_ = 0;  // pixels the children are moved up by
    bool double_clicked_ = false;
};

}  // namespace vd
