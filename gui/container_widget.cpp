/*
 * Paints the surface of a window, frame or picture box, and draws the labels and lines inside it
 * directly instead of giving each its own widget. The model reached through the view holds the
 * state of the controls; here stay a sorted list of painted ids, two caches of label measures, the
 * scroll offset, and the hovered and pressed ids. Painting and hit testing take a label's place
 * from the same function, so what is drawn and what answers the mouse agree. Mouse events are
 * turned into a target control and twips and handed to the view, a click being raised at the
 * release. A frame whose run-time children start below its bottom gets a scroll bar, which moves
 * and masks its child widgets.
 */
#include "gui/container_widget.h"

#include "gui/caption_fit.h"
#include "gui/key_map.h"
#include "gui/qt_text.h"
#include "gui/window_view.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vd {

namespace {

// Matches the two pixels that qDrawWinPanel takes on each side; inner_origin shifts the content by
// this much.
constexpr int picture_border = 2;  // the sunken edge of a picture box

// Gives the horizontal half of the flags; the caller adds the vertical one. A value other than 1
// and 2 falls to the left.
int text_alignment(int alignment) {
    switch (alignment) {
        case 1: return Qt::AlignRight;
        case 2: return Qt::AlignHCenter;
        default: return Qt::AlignLeft;
    }
}

// Keeps the painter's font for a run of items of the same font.
class FontSetter {
public:
    explicit FontSetter(QPainter& painter) : painter_(painter) {}
    const QFont& set(const Font& font) {
        // Comparing the model's fonts first spares the conversion and the painter call while
        // neighbouring items share a font.
        if (!last_ || !(*last_ == font)) {
            last_ = font;
            qfont_ = to_qfont(font);
            painter_.setFont(qfont_);
        }
        // The reference is to the member, so a later set changes the font it names; a caller that
        // sets a fitted font must draw from its own copy.
        return qfont_;
    }
    // A font fitted to one label; the next design font is set again.
    void set(const QFont& font) {
        // Without this, a following item with the same design font would match last_ and be drawn
        // in the shrunken font.
        last_.reset();
        if (!(qfont_ == font)) {
            qfont_ = font;
            painter_.setFont(qfont_);
        }
    }

private:
    QPainter& painter_;
    std::optional<Font> last_;
    QFont qfont_;
};

}  // namespace

ContainerWidget::ContainerWidget(WindowView& view, ControlId control, QWidget* parent)
    : QWidget(parent), view_(view), control_(control) {
    setMouseTracking(true);  // mouse moves are reported with no button held too
}

// Keeps painted_ ascending and free of duplicates, which the binary searches rely on; the order is
// also the painting order, a higher id over a lower. Ids that arrive in rising order are appended
// at once. With 3 and 7 held, 5 goes in before 7, and a second 7 changes nothing.
void ContainerWidget::add_painted(ControlId id) {
    if (painted_.empty() || painted_.back() < id) painted_.push_back(id);
    else if (auto at = std::lower_bound(painted_.begin(), painted_.end(), id); at == painted_.end() || *at != id)
        painted_.insert(at, id);
    update();
}

// An id that is not in the list is harmless. The cached measures go with it, so the maps do not
// keep entries for controls no longer painted.
void ContainerWidget::remove_painted(ControlId id) {
    if (auto at = std::lower_bound(painted_.begin(), painted_.end(), id); at != painted_.end() && *at == id)
        painted_.erase(at);
    fitted_.erase(id);
    natural_.erase(id);
    update();
}

// Fitting tries one size after another, so the result is kept per label and used again while the
// text, the design font and the pixel size are all unchanged. A change of scale shows up as a
// change of size, so nothing has to clear the cache by hand.
QFont ContainerWidget::label_font(ControlId id, const Control& c) const {
    const QSize size = painted_rect(id).size();
    auto at = fitted_.find(id);
    if (at == fitted_.end() || at->second.text != c.text || !(at->second.font == c.font) || at->second.size != size) {
        FittedCaption fitted{c.text, c.font, size, caption_font(c, to_qfont(c.font), size)};
        at = fitted_.insert_or_assign(id, std::move(fitted)).first;
    }
    return at->second.drawn;
}

QFont ContainerWidget::frame_caption_font(const Control& c) const { return caption_font(c, to_qfont(c.font), size()); }

// Where the content's zero point lies in widget pixels: (2, 2) in a bordered picture box, (0, -50)
// in a frame scrolled by 50, (0, 0) when there is no loaded control behind the widget.
QPoint ContainerWidget::inner_origin() const {
    const Window& w = view_.model();
    if (control_ == no_control || !w.is_loaded(control_)) return {};
    const Control& c = w.get(control_);
    if (c.kind == ControlKind::picture_box && c.border_style != 0) return {picture_border, picture_border};
    return {0, -scroll_offset_};
}

// Decides from the present children whether a frame needs its bar, then places it or takes it
// away. It may run again at any time, because child positions are first brought back to their
// unscrolled values.
void ContainerWidget::update_scrolling() {
    const Window& w = view_.model();
    if (control_ == no_control || !w.is_loaded(control_) || w.get(control_).kind != ControlKind::frame) return;
    int bottom = 0;
    bool outside = false;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == scroll_bar_ || widget->isHidden()) continue;
        // A child now at y = -20 under an offset of 50 stands at 30 in the unscrolled frame.
        const int top = widget->y() + scroll_offset_;
        bottom = std::max(bottom, top + widget->height());
        // Only elements loaded at run time call for a bar: a design control below the bottom is one
        // that the frame's height covers on purpose (a panel shortened to the options in use).
        const ControlId id = view_.control_at(widget);
        // The child must start at or below the bottom edge; one that starts inside and runs over
        // the edge does not bring up the bar.
        if (top >= height() && id != no_control && w.is_loaded(id) && w.get(id).created_by_load) outside = true;
    }
    if (!outside) {
        if (scroll_bar_ && scroll_bar_->isVisible()) {
            // Going back to 0 while the handler is connected moves the children to their design
            // places; hiding the bar first would not do that. The masks are cleared afterwards,
            // once scrolling() is false.
            scroll_bar_->setValue(0);
            scroll_bar_->hide();
            clip_children();
        }
        return;
    }
    // Made at the first need and owned by this widget, so it turns up in children() and each loop
    // there has to skip it.
    if (!scroll_bar_) {
        scroll_bar_ = new QScrollBar(Qt::Vertical, this);
        connect(scroll_bar_, &QScrollBar::valueChanged, this, [this](int value) {
            // Children are moved by the difference, not to computed places: from 30 to 50 they go
            // up by 20. The offset must change together with them, since update_scrolling adds it
            // back to their positions.
            const int delta = value - scroll_offset_;
            scroll_offset_ = value;
            for (QObject* child : children())
                if (auto* widget = qobject_cast<QWidget*>(child); widget && widget != scroll_bar_)
                    widget->move(widget->x(), widget->y() - delta);
            clip_children();
        });
    }
    // The bar starts below the caption line, taken at the height of the design font even if the
    // caption is drawn smaller.
    const int top = QFontMetrics(to_qfont(w.get(control_).font)).height();
    const int bar_width = scroll_bar_->sizeHint().width();
    scroll_bar_->setGeometry(width() - bar_width - 2, top, bar_width, std::max(0, height() - top - 2));
    // Leaves a caption's height free under the last child: with bottom 500, top 16 and height 300
    // the maximum is 216, which brings that child's end to 284. If the new maximum is below the
    // current value, Qt lowers the value and the handler moves the children along.
    scroll_bar_->setRange(0, std::max(0, bottom + top - height()));
    scroll_bar_->setPageStep(std::max(1, height() - top));
    scroll_bar_->setSingleStep(std::max(1, view_.scale().px(250)));
    scroll_bar_->show();
    scroll_bar_->raise();
    // Needed even when the value did not change, as the handler does not run then and new children
    // would have no mask.
    clip_children();
}

bool ContainerWidget::scrolling() const { return scroll_bar_ && scroll_bar_->isVisible(); }

void ContainerWidget::clip_children() {
    const bool scrolling = this->scrolling();
    const int top = scrolling ? scroll_bar_->y() : 0;
    // The children of a scrolling frame are cut at its edges, its caption and its scroll bar.
    const QRect inside = scrolling ? QRect(QPoint(2, top), QPoint(scroll_bar_->x() - 1, height() - 3)) : QRect();
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == scroll_bar_) continue;
        if (!scrolling || inside.contains(widget->geometry())) {
            if (!widget->mask().isEmpty()) widget->clearMask();
            continue;
        }
        // A mask is in the widget's own coordinates. A child at y = 90, 20 high, in a frame 100
        // high keeps rows 90 to 97, which become 0 to 7 of its mask.
        const QRect kept = inside.intersected(widget->geometry()).translated(-widget->pos());
        // An empty mask would show the whole widget: one kept pixel outside its area hides it.
        widget->setMask(kept.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(kept));
    }
    update();
}

void ContainerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The height decides which children lie outside, and the bar's place and range depend on the
    // size too.
    update_scrolling();
}

// The one source of a label's place for painting, hit testing, partial updates and mouse
// coordinates. The id must be loaded, so callers check that first.
QRect ContainerWidget::painted_rect(ControlId id) const {
    const Control& c = view_.model().get(id);
    const TwipScale& s = view_.scale();
    // Painted controls stay in place while a frame scrolls its windowed children.
    QRect r(inner_origin() + QPoint(0, scroll_offset_) + QPoint(s.px(c.left), s.px(c.top)),
            QSize(s.extent(c.left, c.width), s.extent(c.top, c.height)));
    // A self-sizing label takes the size of its caption, not that of its design; the design width
    // is passed on because a wrapping label still breaks its lines there.
    if (c.kind == ControlKind::label && c.auto_size && !c.text.empty()) r.setSize(natural_size(id, c, r.width()));
    return r;
}

// The width counts as part of the cache key only for a wrapping label, since a one-line caption
// measures the same at any width.
QSize ContainerWidget::natural_size(ControlId id, const Control& c, int width) const {
    auto at = natural_.find(id);
    if (at != natural_.end() && at->second.text == c.text && at->second.font == c.font &&
        at->second.word_wrap == c.word_wrap && at->second.border_style == c.border_style &&
        (!c.word_wrap || at->second.width == width))
        return at->second.size;
    const int border = c.border_style != 0 ? 2 : 0;
    const QFontMetricsF metrics(to_qfont(c.font));
    const QString text = to_display_lines(c.text);
    QSizeF needed;
    if (c.word_wrap) {
        // The great height leaves the text free to grow downwards, so only the width breaks the
        // lines.
        needed = metrics.boundingRect(QRectF(0, 0, std::max(1, width - border), 1e6),
                                      Qt::TextShowMnemonic | Qt::TextWordWrap, text).size();
        // A wrapping label keeps its width and grows in height alone: at width 100 with a border
        // the text wraps at 98, and adding the 2 border pixels gives 100 again.
        needed.setWidth(width - border);
    } else {
        needed = metrics.size(Qt::TextShowMnemonic, text);
    }
    const QSize size(static_cast<int>(std::ceil(needed.width())) + border, static_cast<int>(std::ceil(needed.height())) + border);
    natural_.insert_or_assign(id, Natural{c.text, c.font, c.word_wrap, c.border_style, width, size});
    return size;
}

// Searches from the highest id down, so where labels overlap the one painted last wins. Hidden and
// disabled labels let the point through to whatever lies beneath, and lines are never hit.
ControlId ContainerWidget::label_at(QPoint point) const {
    const Window& w = view_.model();
    for (auto it = painted_.rbegin(); it != painted_.rend(); ++it) {
        if (!w.is_loaded(*it)) continue;
        const Control& c = w.get(*it);
        if (c.kind != ControlKind::label || !c.visible || !c.enabled) continue;
        if (painted_rect(*it).contains(point)) return *it;
    }
    return no_control;
}

bool ContainerWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const Window& w = view_.model();
    // A label under the pointer takes precedence over the container: if its own tip is empty, none
    // is shown, and the container's tip does not stand in for it.
    ControlId id = label_at(help->pos());
    if (id == no_control) id = control_;
    const std::string* tip = id != no_control && w.is_loaded(id) ? &w.get(id).tool_tip : nullptr;
    if (tip && !tip->empty()) {
        QToolTip::showText(help->globalPos(), to_qstring(*tip), this);
    } else {
        QToolTip::hideText();
        // Ignored, the event can go on to the parent widget, which may have a tip of its own.
        event->ignore();
    }
    return true;
}

// --- Painting -------------------------------------------------------------------------------------

void ContainerWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const Window& w = view_.model();
    const Control* self = control_ != no_control && w.is_loaded(control_) ? &w.get(control_) : nullptr;
    // With no loaded control behind it, the widget takes the standard button face colour. The
    // background comes first, then the container's own drawing, then the labels and lines on top.
    painter.fillRect(rect(), to_qcolor(self ? self->back_color : colors::button_face));
    if (self && self->kind == ControlKind::frame) paint_frame(painter, *self);
    if (self && self->kind == ControlKind::picture_box) paint_picture(painter, *self);
    paint_children(painter, event->rect());
}

void ContainerWidget::paint_frame(QPainter& painter, const Control& c) const {
    if (c.border_style == 0) return;
    const QFont font = frame_caption_font(c);
    const QFontMetrics metrics(font);
    const int top = c.text.empty() ? 0 : metrics.height() / 2;
    const QRect edge = rect().adjusted(0, top, -1, -1);
    // An etched line: a shadow and a light edge beside it.
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(edge.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(edge.adjusted(1, 1, 0, 0));
    if (c.text.empty()) return;
    const QString caption = to_display_lines(c.text);
    painter.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    QRect text_rect = metrics.boundingRect(QRect(8, 0, width() - 16, metrics.height()), flags, caption);
    // Wipes the edge behind the caption, with two pixels to spare at each end; it must come after
    // the edge and before the text.
    painter.fillRect(text_rect.adjusted(-2, 0, 2, 0), to_qcolor(c.back_color));
    painter.setPen(c.enabled ? to_qcolor(c.fore_color) : QColor(128, 128, 128));
    painter.drawText(text_rect, flags, caption);
}

void ContainerWidget::paint_picture(QPainter& painter, const Control& c) const {
    if (c.border_style != 0) qDrawWinPanel(&painter, rect(), palette(), true);
    // Null when the control's detail holds another kind of state, which leaves just the border
    // drawn.
    const auto* picture = std::get_if<PictureState>(&c.detail);
    if (!picture || picture->items.empty()) return;
    const QPoint origin = inner_origin();
    painter.save();
    // Given in widget coordinates, so it is set before the translation. The border is taken off on
    // both sides: a box 100 wide with a shift of 2 keeps 96 columns.
    painter.setClipRect(rect().adjusted(origin.x(), origin.y(), -origin.x(), -origin.y()));
    painter.translate(origin);
    const TwipScale& s = view_.scale();
    const auto point = [&](double x, double y) { return QPoint(s.px(x), s.px(y)); };
    FontSetter fonts(painter);
    for (const DrawItem& item : picture->items) {
        const QColor color = to_qcolor(item.color);
        switch (item.kind) {
            case DrawItem::Kind::line:
                painter.setPen(color);
                painter.drawLine(point(item.x1, item.y1), point(item.x2, item.y2));
                break;
            case DrawItem::Kind::box:
                painter.setPen(color);
                painter.setBrush(Qt::NoBrush);
                // The two corners may come in any order; normalizing gives a rectangle of positive
                // size.
                painter.drawRect(QRect(point(item.x1, item.y1), point(item.x2, item.y2)).normalized());
                break;
            case DrawItem::Kind::filled_box:
                painter.fillRect(QRect(point(item.x1, item.y1), point(item.x2, item.y2)).normalized(), color);
                break;
            case DrawItem::Kind::point:
                painter.setPen(color);
                painter.drawPoint(point(item.x1, item.y1));
                break;
            case DrawItem::Kind::text: {
                const QPoint at = point(item.x1, item.y1);
                const QString text = to_qstring(item.text);
                const QFont& font = fonts.set(item.font);
                // A line that would run past the right edge is drawn smaller, as a caption is.
                const QFont fitted = printed_text_font(font, text, width() - 2 * origin.x() - at.x());
                if (!(fitted == font)) fonts.set(fitted);
                painter.setPen(color);
                // Drawing at a point puts the baseline there, while the item's y is the top of the
                // text, hence the ascent.
                painter.drawText(QPointF(at.x(), at.y() + QFontMetricsF(fitted).ascent()), text);
                break;
            }
        }
    }
    painter.restore();
}

void ContainerWidget::paint_children(QPainter& painter, const QRect& area) const {
    if (painted_.empty()) return;
    const Window& w = view_.model();
    const QPoint origin = inner_origin();
    painter.save();
    if (origin != QPoint()) painter.setClipRect(rect().adjusted(origin.x(), origin.y(), -origin.x(), -origin.y()));
    FontSetter fonts(painter);
    const TwipScale& s = view_.scale();
    for (ControlId id : painted_) {
        if (!w.is_loaded(id)) continue;
        const Control& c = w.get(id);
        if (!c.visible) continue;
        if (c.kind == ControlKind::line) {
            painter.setPen(to_qcolor(c.fore_color));
            painter.drawLine(origin + QPoint(s.px(c.x1), s.px(c.y1)), origin + QPoint(s.px(c.x2), s.px(c.y2)));
            continue;
        }
        const QRect r = painted_rect(id);
        // Checked before any font is measured, so a small update in a crowded container costs
        // little.
        if (!r.intersects(area)) continue;
        QColor back = to_qcolor(c.back_color);
        const bool button = clickable(id);
        // The hover colour must show on any background: a light one such as white is darkened, a
        // mid grey of 128 is lightened to about 166.
        if (button && id == hovered_ && c.enabled) back = back.lightness() > 200 ? back.darker(112) : back.lighter(130);
        // A transparent label gets a background just while it is clickable and under the pointer.
        if (!c.transparent || (button && id == hovered_)) painter.fillRect(r, back);
        QRect text_rect = r;
        // One of a design's command labels ("VALIDATION", "PROCHAIN CAS") stands out as a button;
        // the elements of a run-time list and the items of a map keep their flat look and are lit
        // only under the pointer.
        if (button && !c.created_by_load && !c.transparent) {
            // Sunken while the press is held and the pointer is still on the label; dragging off
            // raises it again, which matches the rule that a release elsewhere gives no click.
            qDrawShadePanel(&painter, r, palette(), pressed_ == id && id == hovered_, 1);
            text_rect = r.adjusted(1, 1, -1, -1);
        } else if (c.border_style != 0) {
            painter.setPen(QColor(105, 105, 105));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            text_rect = r.adjusted(1, 1, -1, -1);
        }
        if (c.text.empty()) continue;
        // A label that sizes itself to its one line always fits: most of the ten thousand labels of a
        // map are such labels, and they skip the measuring. Any other wraps its caption at its width.
        const bool one_line = c.auto_size && !c.word_wrap;
        if (one_line) fonts.set(c.font);
        else fonts.set(label_font(id, c));
        painter.setPen(c.enabled ? to_qcolor(c.fore_color) : QColor(128, 128, 128));
        int flags = text_alignment(c.alignment) | Qt::AlignTop | Qt::TextShowMnemonic;
        if (!one_line) flags |= Qt::TextWordWrap;
        if (c.auto_size) flags |= Qt::TextDontClip;
        painter.drawText(text_rect, flags, to_display_lines(c.text));
    }
    painter.restore();
}

// --- Mouse ----------------------------------------------------------------------------------------

bool ContainerWidget::clickable(ControlId id) const {
    // A label counts as a button when the window handles its click; there is no separate flag for
    // it.
    const Window& w = view_.model();
    return w.is_loaded(id) && w.get(id).kind == ControlKind::label && w.handles(id, EventKind::click);
}

// Moves the highlight to `id`, or to nothing if that label takes no click. An unchanged id returns
// early, so mouse moves within one label cause no repaint; otherwise just the old and new
// rectangles are redrawn.
void ContainerWidget::set_hovered(ControlId id) {
    if (id != no_control && !clickable(id)) id = no_control;
    if (id == hovered_) return;
    const Window& w = view_.model();
    // The label hovered before may have been unloaded meanwhile, and its rectangle can no longer
    // be asked for then.
    for (ControlId changed : {hovered_, id})
        if (changed != no_control && w.is_loaded(changed)) update(painted_rect(changed));
    hovered_ = id;
    if (id != no_control) setCursor(Qt::PointingHandCursor);
    else unsetCursor();
}

void ContainerWidget::repaint_hovered() {
    const Window& w = view_.model();
    if (hovered_ != no_control && w.is_loaded(hovered_)) update(painted_rect(hovered_));
}

void ContainerWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // No further move is reported once the pointer is outside, so the highlight has to be dropped
    // here.
    set_hovered(no_control);
}

ControlId ContainerWidget::target_at(QPoint point) const { return target_of(label_at(point)); }

// Measures from the target's own corner for a label and from the content's zero point for the
// container: in a frame scrolled by 50, a point at y = 10 counts as 60 pixels down.
QPointF ContainerWidget::twips_in(ControlId target, QPoint point) const {
    const Window& w = view_.model();
    QPoint origin = inner_origin();
    if (target != control_ && w.is_loaded(target)) origin = painted_rect(target).topLeft();
    const TwipScale& s = view_.scale();
    return {s.twips(point.x() - origin.x()), s.twips(point.y() - origin.y())};
}

void ContainerWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const ControlId label = label_at(at);  // one look through the labels: a map has thousands
    pressed_ = target_of(label);
    double_clicked_ = false;
    set_hovered(label);
    // set_hovered redraws nothing when the pointer was already on this label, so the pressed look
    // needs its own update. pressed_ is set before it.
    repaint_hovered();  // drawn pressed
    if (pressed_ != no_control)
        view_.mouse_input(pressed_, EventKind::mouse_down, mouse_button_of(event->button()),
                          shift_state_of(event->modifiers()), twips_in(pressed_, at));
}

void ContainerWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const ControlId label = label_at(at);
    set_hovered(label);
    // While a button is held, moves keep going to the control where the press began, even outside
    // it, so the coordinates passed can be negative or beyond its size.
    const ControlId target = event->buttons() != Qt::NoButton && pressed_ != no_control ? pressed_ : target_of(label);
    if (target != no_control)
        view_.mouse_input(target, EventKind::mouse_move, mouse_buttons_of(event->buttons()),
                          shift_state_of(event->modifiers()), twips_in(target, at));
}

void ContainerWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const ControlId target = pressed_;
    // Cleared before the repaint, so that the label is drawn raised again, and before the view is
    // called.
    pressed_ = no_control;
    repaint_hovered();
    if (target == no_control) return;
    view_.mouse_input(target, EventKind::mouse_up, mouse_button_of(event->button()),
                      shift_state_of(event->modifiers()), twips_in(target, at));
    // The second click of a double click raises the double click, not a click.
    if (!double_clicked_ && event->button() == Qt::LeftButton && target_at(at) == target) view_.click_input(target);
    double_clicked_ = false;
}

void ContainerWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Qt sends this in place of the second press, and a release follows. pressed_ is therefore set
    // here too, so that the release finds its target and still sends mouse_up, while the flag
    // holds back a second click.
    pressed_ = target_at(at);
    double_clicked_ = true;
    if (pressed_ != no_control && event->button() == Qt::LeftButton) view_.double_click_input(pressed_);
}

}  // namespace vd
