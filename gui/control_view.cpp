// The controls of a WindowView: a widget for each windowed control, painted labels and lines, timers.

#include "gui/caption_fit.h"
#include "gui/container_widget.h"
#include "gui/key_map.h"
#include "gui/qt_text.h"
#include "gui/text_views.h"
#include "gui/window_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

// Passed where a control must be shown from scratch: every test of a change bit then succeeds.
constexpr std::uint32_t all_changes = ~0u;
// Property values serve as bit positions in a 32-bit mask, so each one tested here must stay below
// 32; a Property of value 3 gives 8.
constexpr std::uint32_t bit(Property p) { return 1u << static_cast<unsigned>(p); }

bool is_painted(ControlKind k) { return k == ControlKind::label || k == ControlKind::line; }
bool is_text(ControlKind k) { return k == ControlKind::text_box || k == ControlKind::rich_text; }

// The line height, in pixels, of a pane in a Courier font as the designs were drawn for it: the
// system the designs come from gave a line the font's ascent and descent (1705 and 615 of 2048 units
// of the em), each rounded up to whole pixels at 96 pixels an inch; the review panel places its rows
// of boxes 211 twips apart to match. 0, the font's own height, for any other font.
int design_line_height(const Font& font, const TwipScale& scale) {
    if (!font.name.starts_with("Courier")) return 0;
    // Points to pixels at 96 an inch: 9 points make an em of 12 pixels.
    const double em = font.size * 96.0 / 72.0;
    // For that em of 12, the ascent of 9.99 becomes 10 and the descent of 3.60 becomes 4, a line
    // of 14 pixels. Rounding the sum instead would give the same here but not for every size.
    const double pixels = std::ceil(em * 1705.0 / 2048.0) + std::ceil(em * 615.0 / 2048.0);
    // A pixel at 96 an inch is 15 twips, so 14 pixels go in as 210 twips and come back in the
    // pixels of the current scale.
    return scale.px(pixels * 15.0);
}

// A control's colours: the fore colour for its texts, the back colour for its grounds.
void show_colors(QWidget* w, const Control& c) {
    QPalette palette = w->palette();
    const QColor fore = to_qcolor(c.fore_color);
    const QColor back = to_qcolor(c.back_color);
    // Widget classes take their text colour from different palette roles, so the same colour is
    // set for all three; the grounds below are treated likewise.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, fore);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, back);
    w->setPalette(palette);
    w->setAutoFillBackground(c.kind != ControlKind::command_button);
}

void show_check_box(QCheckBox* box, const Control& c) {
    box->setText(to_display_lines(c.text));
    box->setTristate(c.value == 2);
    // Any value other than 1 and 2 shows as unchecked. Setting the state here does not emit
    // clicked, the one signal connected for these boxes, so showing the model never comes back as
    // input.
    box->setCheckState(c.value == 1 ? Qt::Checked : c.value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// A combo or list box's items, filled again when its list changed; its list state.
template <typename Box>
const ListState& refill(Box* box, const Control& c, std::uint32_t changed) {
    // Throws std::bad_variant_access for a control whose detail is not a ListState, so this is for
    // combo and list boxes alone.
    const auto& list = std::get<ListState>(c.detail);
    if (changed & bit(Property::list)) {
        QStringList items;
        items.reserve(static_cast<qsizetype>(list.items.size()));
        for (const std::string& item : list.items) items << to_qstring(item);
        // Clearing also drops the current row, which is why both callers set the index after this
        // function returns, even when only the items changed.
        box->clear();
        box->addItems(items);
    }
    return list;
}

void show_combo_box(QComboBox* combo, const Control& c, std::uint32_t changed) {
    const QSignalBlocker block(combo);
    // The index goes first, because choosing an item in an editable combo box writes that item's
    // text into its line. The model's own text, which may match no item, then replaces it, and the
    // selection comes last as its offsets count in that text.
    combo->setCurrentIndex(refill(combo, c, changed).list_index);
    // The cast holds because make_widget gives each combo box a ComboLineView as its line edit.
    auto* line = static_cast<ComboLineView*>(combo->lineEdit());
    line->show_text(c.text);
    line->show_selection(c.sel_start, c.sel_length);
}

void show_list_box(QListWidget* list_widget, const Control& c, std::uint32_t changed) {
    // Refilling and choosing a row would emit currentRowChanged, which make_widget connects to the
    // model as a pick by the user.
    const QSignalBlocker block(list_widget);
    list_widget->setCurrentRow(refill(list_widget, c, changed).list_index);
}

void show_scroll_bar(QScrollBar* bar, const Control& c) {
    const QSignalBlocker block(bar);
    // A bar whose Min is above its Max runs the other way.
    bar->setInvertedAppearance(c.min > c.max);
    // Qt wants the smaller bound first: a Min of 100 and a Max of 0 become the range 0 to 100. The
    // value keeps its meaning and only the drawing is turned round. The range is set before the
    // value, since setValue clamps to the range in force.
    bar->setRange(std::min(c.min, c.max), std::max(c.min, c.max));
    bar->setSingleStep(c.small_change);
    bar->setPageStep(c.large_change);
    bar->setValue(c.value);
}

// Buttons whose state only the model changes: a click asks the model, which sets the value.
class ModelCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt calls this on a click before it emits clicked. Doing nothing leaves the mark as it was
    // until the model's value is shown, while the click is still reported.
    void nextCheckState() override {}
};

class ModelOptionButton : public QRadioButton {
public:
    // With auto-exclusion on, Qt would uncheck sibling buttons by itself and refuse to uncheck the
    // checked one, so the buttons could differ from the model's values.
    explicit ModelOptionButton(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(false); }

protected:
    void nextCheckState() override {}
};

}  // namespace

// Null for an unknown or negative id, and also for painted controls and timers, whose slots hold
// no widget. The id is tested before it is used as an index, because a negative one turns into a
// huge unsigned number.
QWidget* WindowView::widget_of(ControlId id) const {
    const auto at = static_cast<std::size_t>(id);
    return id >= 0 && at < slots_.size() && slots_[at].present ? slots_[at].widget : nullptr;
}

// The container a control lies in, not the control's own widget; for a frame this is the container
// around the frame.
ContainerWidget* WindowView::container_of(ControlId id) const {
    const auto at = static_cast<std::size_t>(id);
    return id >= 0 && at < slots_.size() && slots_[at].present ? slots_[at].container : nullptr;
}

QTimer* WindowView::timer_of(ControlId id) const {
    const auto at = static_cast<std::size_t>(id);
    return id >= 0 && at < slots_.size() && slots_[at].present ? slots_[at].timer : nullptr;
}

// Several widgets can lead to one id: a text pane and its viewport, or a combo box and its line
// edit.
ControlId WindowView::control_at(const QObject* widget) const { return controls_by_widget_.value(widget, no_control); }

// Makes one control match the model, whatever its state here: it removes, builds, moves or just
// refreshes it. It can be called again at no risk of a second widget, since a slot that is present
// is reused.
void WindowView::sync_control(ControlId id, std::uint32_t changed) {
    if (!model_.is_loaded(id)) {
        destroy(id);
        return;
    }
    const Control& c = model_.get(id);
    // A loaded control with the unloaded bit set was unloaded and loaded again since the last
    // time, so what is shown belongs to its former life and is rebuilt, as it is when the kind
    // differs.
    if (slot(id).present && ((changed & bit(Property::unloaded)) || slot(id).kind != c.kind)) destroy(id);
    if (!slot(id).present) {
        create(id, c);
        // A new widget carries none of the model's values yet, so the caller's narrower set of
        // changes would leave parts of it unset.
        changed = all_changes;
    } else if (changed & bit(Property::parent)) {
        place(id, c);
    }
    apply(id, c, changed);
}

// Finds the widget children of `parent` go into, building the parent first if it is not shown yet,
// so controls can be synced in any order. With no usable parent the answer is the window's
// surface.
ContainerWidget* WindowView::container_for(ControlId parent) {
    if (parent == no_control || !model_.is_loaded(parent)) return surface_;
    // Stops endless recursion when parents form a ring. If A lies in B and B in A, showing A
    // starts B, B finds A in this list and goes on the surface, and A is then put into B.
    if (std::find(creating_.begin(), creating_.end(), parent) != creating_.end()) return surface_;
    if (!slot(parent).present) {
        creating_.push_back(parent);
        sync_control(parent, all_changes);
        creating_.pop_back();
    }
    const Slot& p = slot(parent);
    // A parent of another kind, such as a button, holds no children here; they land on the
    // surface.
    if (p.present && p.widget && is_container(p.kind)) return static_cast<ContainerWidget*>(p.widget);
    return surface_;
}

void WindowView::create(ControlId id, const Control& c) {
    creating_.push_back(id);
    ContainerWidget* container = container_for(c.parent);
    creating_.pop_back();
    Slot fresh;
    fresh.present = true;
    fresh.kind = c.kind;
    fresh.container = container;
    if (is_painted(c.kind)) {
        container->add_painted(id);
    } else if (c.kind == ControlKind::timer) {
        // The timer is not started here; apply_timer does that from the enabled state and
        // interval.
        fresh.timer = new QTimer(this);
        connect(fresh.timer, &QTimer::timeout, this, [this, id] {
            // A tick that falls while a command runs (its repaint, its dialog) is dropped: the
            // command must not be entered again from inside itself.
            if (!input_.busy()) input_.run_input([this, id] { model_.user_tick(id); });
        });
    } else {
        fresh.widget = make_widget(id, c, container);
        watch(fresh.widget, id);
    }
    slot(id) = fresh;
}

void WindowView::destroy(ControlId id) {
    const auto at = static_cast<std::size_t>(id);
    if (at >= slots_.size() || !slots_[at].present) return;
    // The slot is emptied before anything is torn down, so lookups and nested calls made meanwhile
    // already find the control gone; the work goes on with the copy.
    const Slot s = std::exchange(slots_[at], Slot{});
    if (is_painted(s.kind)) {
        if (s.container) s.container->remove_painted(id);
        return;
    }
    if (s.timer) {
        s.timer->stop();
        s.timer->deleteLater();
        return;
    }
    // Goes through the whole map because a control may have several keys, and a key left behind
    // would be a dangling pointer that a later widget could share.
    for (auto it = controls_by_widget_.begin(); it != controls_by_widget_.end();)
        it = it.value() == id ? controls_by_widget_.erase(it) : std::next(it);
    // Later: the widget may be the one whose event is being handled right now.
    s.widget->disconnect(this);
    s.widget->blockSignals(true);
    s.widget->hide();
    s.widget->deleteLater();
    if (!is_container(s.kind)) return;
    // Its children go with it; they are shown again in their new place if they are still loaded.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].present || slots_[i].container != s.widget) continue;
        // Qt deletes child widgets along with their parent, so their slots must be emptied first.
        // This recurses through nested frames, and painted children can still be taken off their
        // container because its deletion is only deferred.
        destroy(static_cast<ControlId>(i));
        note(Change{Change::Target::control, static_cast<int>(i), Property::loaded});
    }
}

void WindowView::place(ControlId id, const Control& c) {
    ContainerWidget* to = container_for(c.parent);
    Slot& s = slot(id);
    if (to == s.container) return;
    if (is_painted(s.kind)) {
        s.container->remove_painted(id);
        to->add_painted(id);
    } else if (s.widget) {
        // Qt hides a widget when its parent changes; the apply that follows in sync_control sets
        // its position and visibility again.
        s.widget->setParent(to);
    }
    s.container = to;
}

void WindowView::watch(QWidget* widget, ControlId id) {
    controls_by_widget_.insert(widget, id);
    if (dynamic_cast<ContainerWidget*>(widget)) return;  // it hands on its own mouse input
    // A scroll area gets its mouse on its viewport; watching both would see each event twice.
    QWidget* mouse_target = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) mouse_target = area->viewport();
    // Events caught by the filter name the viewport, so it needs a key of its own. Where the
    // target is the widget itself, this only writes the same entry again.
    controls_by_widget_.insert(mouse_target, id);
    mouse_target->installEventFilter(this);
}

// Builds the callbacks through which a text pane or combo line hands its edits to the model. The
// edits run as inputs and test whether the control accepts input when they run, not when the key
// was pressed. The selection is reported directly, outside run_input.
TextRouting WindowView::routing_for(ControlId id) {
    TextRouting r;
    r.type = [this, id](std::string_view typed) {
        // The text is copied into the closure, as the view behind `typed` need not outlive this
        // call.
        input_.run_input([this, id, text = std::string(typed)] {
            if (!model_.accepts_input(id)) return;
            // Back over a line end takes both of its characters, as the pane shows one.
            ControlRef ref = model_.ref(id);
            // In "ab\r\ncd" with the caret at 4, the two characters from 2 are the line end. They
            // become the selection, so the backspace acts on both and no lone "\r" stays behind.
            if (text == "\b" && ref.sel_length() == 0 && ref.sel_start() >= 2 &&
                ref.text().compare(ref.sel_start() - 2, 2, "\r\n") == 0)
                ref.select(ref.sel_start() - 2, 2);
            model_.user_type(id, text);
        });
    };
    r.replace_selection = [this, id](std::string_view text) {
        input_.run_input([this, id, replacement = std::string(text)] {
            if (!model_.accepts_input(id) || model_.get(id).locked) return;
            model_.ref(id).set_sel_text(replacement);
        });
    };
    r.erase_forward = [this, id] {
        input_.run_input([this, id] {
            if (!model_.accepts_input(id) || model_.get(id).locked) return;
            ControlRef ref = model_.ref(id);
            // With no selection, one character after the caret is selected, or two at a line end:
            // in "ab\r\ncd" a caret at 2 selects both "\r" and "\n". At the end of the text
            // nothing happens. An existing selection is erased as it is.
            if (ref.sel_length() == 0) {
                const std::size_t at = ref.sel_start();
                if (at >= ref.text().size()) return;
                ref.select(at, ref.text().compare(at, 2, "\r\n") == 0 ? 2 : 1);
            }
            ref.set_sel_text({});
        });
    };
    r.select = [this, id](std::size_t start, std::size_t length) {
        // While the view is being brought up to date, a selection report is just the echo of what
        // was shown; while a command runs, the model's selection is the command's to set.
        if (flushing_ || input_.busy() || !model_.is_loaded(id)) return;
        const Control& c = model_.get(id);
        if (c.sel_start == start && c.sel_length == length) return;
        model_.ref(id).select(start, length);
    };
    return r;
}

// Builds the bare widget and its connections; apply_widget fills in values later. Painted kinds
// and timers give null, and create handles those before it gets here.
QWidget* WindowView::make_widget(ControlId id, const Control& c, QWidget* parent) {
    switch (c.kind) {
        case ControlKind::frame:
        case ControlKind::picture_box:
            return new ContainerWidget(*this, id, parent);
        case ControlKind::command_button: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            // The buttons get their clicks from this signal, which also covers the keyboard;
            // eventFilter therefore raises clicks for text panes only.
            connect(button, &QPushButton::clicked, this, [this, id] { click_input(id); });
            return button;
        }
        case ControlKind::check_box: {
            auto* box = new ModelCheckBox(parent);
            connect(box, &QCheckBox::clicked, this, [this, id] { click_input(id); });
            return box;
        }
        case ControlKind::option_button: {
            auto* option = new ModelOptionButton(parent);
            connect(option, &QRadioButton::clicked, this, [this, id] { click_input(id); });
            return option;
        }
        case ControlKind::combo_box: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            auto* line = new ComboLineView(routing_for(id), combo);
            combo->setLineEdit(line);
            // Otherwise Enter would add the typed text to the box's items, which the model's list
            // would not have.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            controls_by_widget_.insert(line, id);
            // activated comes only from a choice by the user, not from setCurrentIndex, so no test
            // of flushing_ is needed as in the list box below.
            connect(combo, &QComboBox::activated, this, [this, id](int row) {
                input_.run_input([this, id, row] {
                    if (model_.accepts_input(id) && row < model_.ref(id).item_count()) model_.ref(id).set_list_index(row);
                });
            });
            return combo;
        }
        case ControlKind::list_box: {
            auto* list = new QListWidget(parent);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            connect(list, &QListWidget::currentRowChanged, this, [this, id](int row) {
                // currentRowChanged is emitted for changes made by code too, so those made while
                // showing the model are dropped here. The scroll bar's valueChanged needs the same
                // test.
                if (flushing_) return;
                input_.run_input([this, id, row] {
                    if (model_.accepts_input(id) && row < model_.ref(id).item_count()) model_.ref(id).set_list_index(row);
                });
            });
            connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { double_click_input(id); });
            return list;
        }
        case ControlKind::h_scroll_bar:
        case ControlKind::v_scroll_bar: {
            auto* bar = new QScrollBar(c.kind == ControlKind::h_scroll_bar ? Qt::Horizontal : Qt::Vertical, parent);
            connect(bar, &QScrollBar::valueChanged, this, [this, id](int value) {
                if (flushing_) return;
                input_.run_input([this, id, value] {
                    if (model_.accepts_input(id)) model_.ref(id).set_value(value);
                });
            });
            return bar;
        }
        case ControlKind::text_box:
        case ControlKind::rich_text:
            return new TextPaneView(routing_for(id), parent);
        case ControlKind::label:
        case ControlKind::line:
        case ControlKind::timer:
            break;
    }
    return nullptr;
}

void WindowView::apply(ControlId id, const Control& c, std::uint32_t changed) {
    Slot& s = slot(id);
    if (is_painted(c.kind)) {
        // A painted control has no widget to set values on; its container draws it anew.
        if (s.container) s.container->update();
    } else if (s.timer) {
        apply_timer(s, c);
    } else if (s.widget) {
        apply_widget(s, c, changed);
    }
}

void WindowView::apply_timer(Slot& s, const Control& c) {
    if (c.enabled && c.interval > 0) {
        // Starting a running timer begins its interval again. Without this test, a timer of 1000
        // ms synced every 500 ms would never tick.
        if (!s.timer->isActive() || s.timer->interval() != c.interval) s.timer->start(c.interval);
    } else {
        // An interval of 0 means no ticks here, whereas a QTimer started with 0 would fire
        // continually.
        s.timer->stop();
    }
}

void WindowView::apply_widget(Slot& s, const Control& c, std::uint32_t changed) {
    QWidget* w = s.widget;
    const QPoint origin = s.container->inner_origin();
    const QSize size(std::max(0, scale_.extent(c.left, c.width)), std::max(0, scale_.extent(c.top, c.height)));
    w->setGeometry(QRect(origin + QPoint(scale_.px(c.left), scale_.px(c.top)), size));
    w->setEnabled(c.enabled);
    w->setToolTip(c.tool_tip.empty() ? QString() : to_qstring(c.tool_tip));
    if (changed & (bit(Property::loaded) | bit(Property::fore_color) | bit(Property::back_color) | bit(Property::font)))
        show_colors(w, c);
    // The width and height count as caption changes because caption_font is given the size: a
    // resized control may need another font for the same text.
    constexpr std::uint32_t caption_changes = bit(Property::loaded) | bit(Property::font) | bit(Property::caption) |
                                              bit(Property::width) | bit(Property::height) | bit(Property::style);
    if (changed & caption_changes) {
        const QFont design = to_qfont(c.font);
        // A frame draws its caption itself (ContainerWidget), fitted there.
        w->setFont(is_container(c.kind) ? design : caption_font(c, design, size));
    }

    switch (c.kind) {
        case ControlKind::frame:
        case ControlKind::picture_box:
            w->update();
            break;
        case ControlKind::command_button:
            static_cast<QPushButton*>(w)->setText(to_display_lines(c.text));
            break;
        case ControlKind::check_box:
            show_check_box(static_cast<QCheckBox*>(w), c);
            break;
        case ControlKind::option_button: {
            auto* option = static_cast<QRadioButton*>(w);
            option->setText(to_display_lines(c.text));
            option->setChecked(c.value == 1);
            break;
        }
        case ControlKind::combo_box:
            show_combo_box(static_cast<QComboBox*>(w), c, changed);
            break;
        case ControlKind::list_box:
            show_list_box(static_cast<QListWidget*>(w), c, changed);
            break;
        case ControlKind::h_scroll_bar:
        case ControlKind::v_scroll_bar:
            show_scroll_bar(static_cast<QScrollBar*>(w), c);
            break;
        case ControlKind::text_box:
        case ControlKind::rich_text:
            show_text_pane(s, static_cast<TextPaneView*>(w), c, changed);
            break;
        case ControlKind::label:
        case ControlKind::line:
        case ControlKind::timer:
            break;
    }
    // Shown last, so that a new widget first appears with its place, colours and contents already
    // set.
    w->setVisible(c.visible);
}

void WindowView::show_text_pane(Slot& s, TextPaneView* pane, const Control& c, std::uint32_t changed) {
    const bool rich = c.kind == ControlKind::rich_text;
    pane->set_single_line(!rich && !c.multi_line);
    pane->set_locked(c.locked);
    pane->setFrameStyle(c.border_style != 0 ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    if (changed & bit(Property::style)) {
        const Qt::Alignment align = c.alignment == 1 ? Qt::AlignRight : c.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        QTextOption option = pane->document()->defaultTextOption();
        option.setAlignment(align);
        pane->document()->setDefaultTextOption(option);
    }
    if (changed & (bit(Property::font) | bit(Property::loaded))) pane->set_line_height(design_line_height(c.font, scale_));
    // The text is set before the runs and the selection, as both refer to positions in it.
    if (changed & bit(Property::caption)) pane->show_text(c.text);
    if (rich && (changed & (bit(Property::caption) | bit(Property::rich_text) | bit(Property::font))))
        pane->show_runs(std::get<RichTextState>(c.detail).runs.runs(), c.font,
                        (changed & (bit(Property::font) | bit(Property::loaded))) != 0);
    // A counter, so a request to scroll is noticed even if the selection stayed the same: with 3
    // remembered in the slot and 4 in the model, the pane is told to scroll once, and storing the
    // 4 keeps the next sync from doing it again.
    std::uint64_t requests = rich ? std::get<RichTextState>(c.detail).scroll_requests : 0;
    if (changed & (bit(Property::caption) | bit(Property::selection)) || requests != s.scroll_requests) {
        pane->show_selection(c.sel_start, c.sel_length, requests != s.scroll_requests);
        s.scroll_requests = requests;
    }
}

// --- Mouse on widgets -----------------------------------------------------------------------------

bool WindowView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return QMainWindow::eventFilter(watched, event);
    const ControlId id = control_at(watched);
    QWidget* widget = widget_of(id);
    // An event can still arrive for a widget whose control is already gone from the slots or the
    // model; it is then left to the widget.
    if (id == no_control || !widget || !model_.is_loaded(id)) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The watched object may be a viewport, which starts inside the pane's border, so the point is
    // moved to the control's own corner before it is turned into twips.
    const QPoint at = static_cast<QWidget*>(watched)->mapTo(widget, mouse->position().toPoint());
    const QPointF twips(scale_.twips(at.x()), scale_.twips(at.y()));
    const int shift = shift_state_of(mouse->modifiers());
    const bool text = is_text(model_.get(id).kind);
    switch (type) {
        case QEvent::MouseButtonPress:
            double_clicked_ = no_control;
            mouse_input(id, EventKind::mouse_down, mouse_button_of(mouse->button()), shift, twips);
            break;
        case QEvent::MouseButtonRelease:
            mouse_input(id, EventKind::mouse_up, mouse_button_of(mouse->button()), shift, twips);
            // The release that ends a double click raises no click of its own.
            if (text && mouse->button() == Qt::LeftButton && std::exchange(double_clicked_, no_control) != id)
                click_input(id);
            break;
        case QEvent::MouseButtonDblClick:
            if (text && mouse->button() == Qt::LeftButton) {
                // Qt sends press, release, double click, release. The first release raises the
                // click; the id kept here makes the second one silent, and the next press clears
                // it.
                double_clicked_ = id;
                double_click_input(id);
            }
            break;
        default:
            // A move has no button of its own, so the buttons held down are passed instead.
            mouse_input(id, EventKind::mouse_move, mouse_buttons_of(mouse->buttons()), shift, twips);
            break;
    }
    // The event goes on to the widget, which still does its own work with it, such as moving the
    // caret or pressing a button.
    return false;
}

}  // namespace vd
