#pragma once
// The second half of the screenshot check: nothing that a window shows is hidden by the window
// itself. A control that starts inside the frames that hold it (and inside the window) must end
// inside them too: a control cut at an edge shows a part of itself (half an option, a frame without
// its bottom border, a list whose last lines are below the window). A control lying wholly outside
// its frame is one that the frame's height covers on purpose (a panel shortened to the options in
// use) and is let be. And the text of a label, of a windowed control, or a line printed in a picture
// box, must not lie under another control: where it does, the user reads "Votre r" for a sentence.

#include "gui/container_widget.h"
#include "gui/qt_text.h"
#include "gui/window_view.h"
#include "platform/text.h"

#include <QFontMetricsF>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vd::testing {

// The title bar and borders that a desktop's window manager takes off a window's outer size. The
// offscreen platform draws none, so its client area is taller than on a screen; the check takes off
// what a common desktop draws (a title bar of 37 pixels and borders of 1), whatever is missing.
inline constexpr QSize assumed_decoration{2, 38};

// The part of the window's client area that a desktop shows, in the view's pixels.
inline QRect shown_client_area(const WindowView& view) {
    const QWidget* surface = view.surface();
    const QSize drawn = view.frameGeometry().size() - view.geometry().size();
    const QSize missing = (assumed_decoration - drawn).expandedTo(QSize(0, 0));
    QRect area(surface->mapTo(&view, QPoint(0, 0)), surface->size());
    area.setWidth(area.width() - missing.width());
    area.setHeight(area.height() - missing.height());
    return area;
}

namespace layout_detail {

// The width of the etched edge that the front end draws around a frame, in pixels.
inline constexpr int frame_edge = 2;

inline QRect in_view(const WindowView& view, const QWidget* widget, const QRect& r) {
    return QRect(widget->mapTo(&view, r.topLeft()), r.size());
}

// The name of the control shown by `widget` or by the nearest widget holding it.
inline std::string control_name(const WindowView& view, const QWidget* widget) {
    for (const QWidget* w = widget; w && w != &view; w = w->parentWidget()) {
        const ControlId id = view.control_at(w);
        if (id != no_control) return view.model().control_label(id);
    }
    return widget ? widget->metaObject()->className() : "nothing";
}

// The frames that hold a map (labels that a command loads and places by computation), and the
// frames holding them: a map's surface is cut at the window's edges as its map is.
inline std::unordered_set<ControlId> map_holders(const Window& w) {
    std::unordered_set<ControlId> holders;
    for (std::size_t i = 0; i < w.control_slots(); ++i) {
        const auto id = static_cast<ControlId>(i);
        if (!w.is_loaded(id) || w.get(id).kind != ControlKind::label || !w.get(id).created_by_load) continue;
        for (ControlId at = w.get(id).parent; at != no_control; at = w.get(at).parent)
            if (!holders.insert(at).second) break;
    }
    return holders;
}

// Where the window and the frames and picture boxes holding `id` let it show, in the view's pixels;
// empty when a scrolling frame holds it (its children are cut by masks, which the scroll bar moves).
// For a frame (`edges_only`), only the holders that draw an edge (a border or a caption) count
// besides the window, and their etched edges do too: a frame that runs past a borderless holder
// shows no cut border, but one that runs past the window's bottom loses its own, and one whose edge
// lies on its holder's merges with it (the panel that lost its bottom border). A map's surface
// (`map_surface`) may run past the window.
inline std::optional<QRect> room_of(const WindowView& view, ControlId id, bool edges_only, bool map_surface) {
    const Window& w = view.model();
    QRect room = map_surface ? QRect(QPoint(-100000, -100000), QPoint(100000, 100000)) : shown_client_area(view);
    for (ControlId at = w.get(id).parent; at != no_control; at = w.get(at).parent) {
        const auto* container = dynamic_cast<const ContainerWidget*>(view.widget_of(at));
        if (!container) return std::nullopt;
        if (container->scrolling()) return std::nullopt;
        const Control& holder = w.get(at);
        if (edges_only && holder.border_style == 0 && holder.text.empty()) continue;
        const QPoint origin = container->inner_origin();
        const int edge = edges_only && holder.kind == ControlKind::frame && holder.border_style != 0 ? frame_edge : 0;
        const QRect inside = container->rect().adjusted(origin.x() + edge, std::max(0, origin.y()), -origin.x() - edge,
                                                        -std::max(0, origin.y()) - edge);
        room = room.intersected(in_view(view, container, inside));
    }
    return room;
}

// The panel of the window (a control of its client area) that is or holds `widget`.
inline const QWidget* panel_of(const WindowView& view, const QWidget* widget) {
    const QWidget* panel = widget;
    while (panel->parentWidget() && panel->parentWidget() != view.surface() && panel->parentWidget() != &view)
        panel = panel->parentWidget();
    return panel;
}

// Points along the middle of `r` and a quarter from its top and bottom, 3 pixels apart.
inline std::vector<QPoint> samples(const QRect& r) {
    std::vector<QPoint> points;
    if (r.isEmpty()) return points;
    for (const int y : {r.top() + r.height() / 4, r.center().y(), r.bottom() - r.height() / 4})
        for (int x = r.left() + 1; x < r.right(); x += 3) points.emplace_back(x, y);
    return points;
}

// Points along the four sides of `r`, one pixel inside it, 3 pixels apart.
inline std::vector<QPoint> edge_samples(const QRect& r) {
    std::vector<QPoint> points;
    if (r.width() < 3 || r.height() < 3) return points;
    for (int x = r.left() + 1; x < r.right(); x += 3) {
        points.emplace_back(x, r.top() + 1);
        points.emplace_back(x, r.bottom() - 1);
    }
    for (int y = r.top() + 1; y < r.bottom(); y += 3) {
        points.emplace_back(r.left() + 1, y);
        points.emplace_back(r.right() - 1, y);
    }
    return points;
}

// What stands over the points (view pixels) of what `owner` draws: the name of the first widget
// found on top of one that is not `owner` (nor, for a windowed control, a part of it); empty when
// all of them show, or, with `partly`, when none of them does (a box that a panel in front hides
// whole is hidden on purpose). A label is painted by its container under the container's windowed
// children. The panels of a window lie one over another, the one in use in front: a panel that hides
// the whole of the owner's panel hides nothing by mistake.
inline std::string covering(const WindowView& view, const QWidget* owner, bool painted, const std::vector<QPoint>& points,
                            bool partly = false) {
    const QWidget* owner_panel = panel_of(view, owner);
    const QRect owner_area = in_view(view, owner_panel, owner_panel->rect()).intersected(shown_client_area(view));
    std::string over;
    bool shown = false;
    for (const QPoint& p : points) {
        const QWidget* top = view.childAt(p);
        const QWidget* top_panel = top ? panel_of(view, top) : nullptr;
        if (!top || top == owner || (!painted && owner->isAncestorOf(top)) ||
            (top_panel != owner_panel && in_view(view, top_panel, top_panel->rect()).contains(owner_area))) {
            shown = true;
            continue;
        }
        if (over.empty()) over = control_name(view, top);
        if (!partly) return over;
    }
    return shown ? over : std::string();
}

}  // namespace layout_detail

// Fails naming each control cut at the edge of a frame or of the window, and each text drawn under
// another control.
inline void expect_nothing_hidden(const WindowView& view) {
    using namespace layout_detail;
    const Window& w = view.model();
    const std::unordered_set<ControlId> maps = map_holders(w);
    for (std::size_t i = 0; i < w.control_slots(); ++i) {
        const auto id = static_cast<ControlId>(i);
        if (!w.is_loaded(id)) continue;
        const Control& c = w.get(id);
        if (!c.visible || c.kind == ControlKind::line || c.kind == ControlKind::timer) continue;
        const bool painted = c.kind == ControlKind::label;
        const ContainerWidget* container = view.container_of(id);
        QWidget* widget = painted ? nullptr : view.widget_of(id);
        if (painted ? !container || !(container == view.surface() || container->isVisibleTo(&view))
                    : !widget || !widget->isVisibleTo(&view) || !widget->mask().isEmpty())
            continue;
        // A label without a caption shows nothing; a frame without border draws no caption either (the
        // tabs' frames, whose captions only name what they show): it is only a holder of others, which
        // are checked themselves.
        if (painted && c.text.empty()) continue;
        const bool frame = c.kind == ControlKind::frame;
        if (frame && c.border_style == 0) continue;
        const QRect shown = painted ? in_view(view, container, container->painted_rect(id))
                                    : in_view(view, widget, widget->rect());
        const std::optional<QRect> room = room_of(view, id, frame, maps.contains(id));
        if (!room) continue;
        const QRect visible = shown.intersected(*room);
        // The items and marks that a map places by computation are cut at its edges as a map is.
        const bool map_item = painted && c.created_by_load;
        if (!visible.isEmpty() && visible != shown && !map_item) {
            ADD_FAILURE() << "control cut: " << w.control_label(id) << " \"" << to_utf8(c.text) << "\" spans "
                          << shown.top() << ".." << shown.bottom() + 1 << " x " << shown.left() << ".."
                          << shown.right() + 1 << ", shown within " << room->top() << ".." << room->bottom() + 1
                          << " x " << room->left() << ".." << room->right() + 1;
        }
        // Map items may also lie under the map's own boxes (its lists, its detail square, a popup).
        if (visible.isEmpty() || map_item) continue;

        // The edges of a box, a frame or a pane stand whole: a control drawn over a corner of a
        // result box hides where the box ends and what it holds there.
        const bool edged = c.kind == ControlKind::text_box || c.kind == ControlKind::rich_text ||
                           c.kind == ControlKind::list_box || frame ||
                           (c.kind == ControlKind::picture_box && c.border_style != 0);
        if (edged) {
            const std::string over = covering(view, widget, false, edge_samples(visible), true);
            if (!over.empty())
                ADD_FAILURE() << "edge covered: " << w.control_label(id) << " lies partly under " << over;
        }

        // The text the control shows, and what stands over it.
        std::vector<std::pair<std::string, QRect>> texts;  // what, where in the view
        if (painted) {
            const QRect r = container->painted_rect(id);
            const QFontMetricsF metrics(c.auto_size && !c.word_wrap ? to_qfont(c.font) : container->label_font(id, c));
            const QRectF bound = metrics.boundingRect(QRectF(r), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                      to_display_lines(c.text));
            texts.emplace_back(to_utf8(c.text), in_view(view, container, bound.toRect()).intersected(visible));
        } else if (c.kind == ControlKind::picture_box) {
            const auto* picture = static_cast<const ContainerWidget*>(widget);
            const QPoint origin = picture->inner_origin();
            const int inside_bottom = widget->height() - origin.y();
            for (const DrawItem& item : std::get<PictureState>(c.detail).items) {
                if (item.kind != DrawItem::Kind::text || item.text.empty()) continue;
                const QFontMetricsF metrics(to_qfont(item.font));
                const QRect r(origin + QPoint(view.scale().px(item.x1), view.scale().px(item.y1)),
                              QSize(static_cast<int>(metrics.horizontalAdvance(to_qstring(item.text))),
                                    static_cast<int>(metrics.height())));
                // A line printed past the bottom edge, in part or whole, is lost to the reader; the
                // last may lose the tails of its descenders.
                if (r.top() + metrics.ascent() > inside_bottom + 0.5)
                    ADD_FAILURE() << "line cut: " << w.control_label(id) << " \"" << to_utf8(item.text) << "\" spans "
                                  << r.top() << ".." << r.top() + metrics.height() << " of " << inside_bottom;
                texts.emplace_back(to_utf8(item.text), in_view(view, widget, r).intersected(visible));
            }
        } else if (!c.text.empty() && c.kind != ControlKind::frame) {
            texts.emplace_back(to_utf8(c.text), visible);
        }
        const QWidget* owner = painted ? static_cast<const QWidget*>(container) : widget;
        for (const auto& [text, where] : texts) {
            const std::string over = covering(view, owner, painted, samples(where));
            if (!over.empty())
                ADD_FAILURE() << "text covered: " << w.control_label(id) << " \"" << text << "\" lies under " << over;
        }
    }
}

}  // namespace vd::testing
