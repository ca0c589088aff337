/*
 * Carries out what a ControlRef is asked to do on the control that its window holds under its id.
 * A setter changes the stored state first, then notifies the window with the property concerned,
 * and some setters raise an event last, so handlers find the new state in place. Plain fields go
 * through assign(), which stays silent when nothing changes; text, value, lists, selection and
 * drawing have their own paths because one call there touches several fields. List, picture and
 * rich-text state sits in the control's detail variant: list() and picture() throw when it holds
 * something else, while rich() gives null.
 */
#include "platform/controls/window.h"

#include "platform/failure.h"

#include <algorithm>

namespace vd {

namespace {
// Frames and buttons have a text too, but changing it raises no change event.
bool raises_change_on_text(ControlKind kind) {
    return kind == ControlKind::label || kind == ControlKind::text_box ||
           kind == ControlKind::combo_box || kind == ControlKind::rich_text;
}
bool is_scroll_bar(ControlKind kind) {
    return kind == ControlKind::h_scroll_bar || kind == ControlKind::v_scroll_bar;
}
}  // namespace

const Control& ControlRef::get() const { return window_->get(id_); }
Control& ControlRef::slot() const { return window_->slot(id_); }
const std::string& ControlRef::name() const { return window_->control_name(id_); }

// Setting an equal value returns before the notification, so an observer that writes the same
// value back does not start a loop.
template <class T>
void ControlRef::assign(T Control::*field, const T& value, Property property) {
    Control& c = slot();
    if (c.*field == value) return;
    c.*field = value;
    window_->notify_control(id_, property);
}

void ControlRef::set_left(double v) { assign(&Control::left, v, Property::left); }
void ControlRef::set_top(double v) { assign(&Control::top, v, Property::top); }
void ControlRef::set_width(double v) { assign(&Control::width, v, Property::width); }
void ControlRef::set_height(double v) { assign(&Control::height, v, Property::height); }

// Each coordinate that differs gives its own notification, so an observer can see the new left
// together with the old top.
void ControlRef::move(double left, double top) {
    set_left(left);
    set_top(top);
}

void ControlRef::move(double left, double top, double width, double height) {
    move(left, top);
    set_width(width);
    set_height(height);
}

void ControlRef::set_visible(bool v) { assign(&Control::visible, v, Property::visible); }
void ControlRef::set_enabled(bool v) { assign(&Control::enabled, v, Property::enabled); }
void ControlRef::set_tool_tip(std::string_view v) { assign(&Control::tool_tip, std::string(v), Property::style); }

// The common end of a whole-text replacement. The runs are reset to the new length because they
// must cover exactly the bytes of the text, and the pending insertion format is dropped with them.
void ControlRef::replace_text(std::string text, bool raise_change) {
    Control& c = slot();
    c.text = std::move(text);
    if (auto* r = std::get_if<RichTextState>(&c.detail)) {
        r->runs.reset(c.text.size());
        r->insertion_format.reset();
    }
    // The start is clamped first so that the subtraction below cannot wrap. A selection of 2 bytes
    // at 8, after a new text of 5 bytes, becomes 0 bytes at 5.
    c.sel_start = std::min(c.sel_start, c.text.size());
    c.sel_length = std::min(c.sel_length, c.text.size() - c.sel_start);
    window_->notify_control(id_, Property::caption);
    if (raise_change) window_->raise(EventKind::change, id_);
}

void ControlRef::set_text(std::string_view v) {
    const Control& c = get();
    // An equal text leaves runs and selection alone and raises no change event.
    if (c.text == v) return;
    const bool raise_change = raises_change_on_text(c.kind);
    // A rich-text pane goes back to its beginning, while other kinds keep their selection as far
    // as the new text reaches.
    if (c.kind == ControlKind::rich_text) {
        Control& s = slot();
        s.sel_start = 0;
        s.sel_length = 0;
    }
    replace_text(std::string(v), raise_change);
}

void ControlRef::set_fore_color(Color c) { assign(&Control::fore_color, c, Property::fore_color); }
void ControlRef::set_back_color(Color c) { assign(&Control::back_color, c, Property::back_color); }
void ControlRef::set_font(const Font& f) { assign(&Control::font, f, Property::font); }

namespace {
// Changes one part of a control's font and assigns the whole font, so observers see one change.
template <class Part, class Value>
void change_font(ControlRef& c, Part Font::*part, Value value) {
    // Works on a copy, so that set_font can compare it with the stored font and stay silent if the
    // part already had this value.
    Font f = c.font();
    f.*part = value;
    c.set_font(f);
}
}  // namespace

void ControlRef::set_font_name(std::string_view name) { change_font(*this, &Font::name, std::string(name)); }
void ControlRef::set_font_size(double points) { change_font(*this, &Font::size, points); }
void ControlRef::set_font_bold(bool on) { change_font(*this, &Font::bold, on); }
void ControlRef::set_font_italic(bool on) { change_font(*this, &Font::italic, on); }
void ControlRef::set_font_underline(bool on) { change_font(*this, &Font::underline, on); }

// These settings and the tool tip share Property::style, so the notification alone does not tell
// an observer which of them changed.
void ControlRef::set_border_style(int v) { assign(&Control::border_style, v, Property::style); }
void ControlRef::set_alignment(int v) { assign(&Control::alignment, v, Property::style); }
void ControlRef::set_transparent(bool v) { assign(&Control::transparent, v, Property::style); }
void ControlRef::set_auto_size(bool v) { assign(&Control::auto_size, v, Property::style); }
void ControlRef::set_word_wrap(bool v) { assign(&Control::word_wrap, v, Property::style); }
void ControlRef::set_multi_line(bool v) { assign(&Control::multi_line, v, Property::style); }
void ControlRef::set_locked(bool v) { assign(&Control::locked, v, Property::style); }

void ControlRef::set_parent(ControlId container) {
    // no_control stands for the window itself, so there is no container to look up.
    if (container != no_control) (void)window_->get(container);
    assign(&Control::parent, container, Property::parent);
}

void ControlRef::set_value(int v) {
    const Control& c = get();
    // The bounds are ordered first because a scroll bar may have min above max, and std::clamp
    // requires low <= high. With min 100 and max 0, a value of 150 becomes 100.
    if (is_scroll_bar(c.kind)) v = std::clamp(v, std::min(c.min, c.max), std::max(c.min, c.max));
    if (c.kind == ControlKind::option_button) v = v != 0 ? 1 : 0;
    if (c.value == v) return;
    // Kind and parent are read before the first notification, so the steps below work with what
    // the control had when it was set.
    const ControlKind kind = c.kind;
    const ControlId parent = c.parent;
    slot().value = v;
    window_->notify_control(id_, Property::value);
    // Clearing an option does not touch its group, so a group may end up with none chosen.
    if (kind == ControlKind::option_button && v == 1) {
        // Options of one container form one group: choosing one clears the others.
        for (std::size_t i = 0; i < window_->controls_.size(); ++i) {
            // Looked up by index on each pass, with the size read again, so no reference is held
            // across a notification. The cleared options are written directly rather than through
            // set_value, and so raise no click.
            Control& other = window_->controls_[i];
            const auto other_id = static_cast<ControlId>(i);
            if (other_id == id_ || !other.loaded || other.kind != ControlKind::option_button ||
                other.parent != parent || other.value == 0)
                continue;
            other.value = 0;
            window_->notify_control(other_id, Property::value);
        }
    }
    // A check box raises click on each change of value, an option button only when it becomes
    // chosen. Setting the value from code therefore runs the same handlers as these events do
    // otherwise.
    if (kind == ControlKind::check_box || (kind == ControlKind::option_button && v == 1))
        window_->raise(EventKind::click, id_);
    else if (is_scroll_bar(kind))
        window_->raise(EventKind::change, id_);
}

// Changing the range leaves the value where it is; clamping takes place in set_value.
void ControlRef::set_min(int v) { assign(&Control::min, v, Property::range); }
void ControlRef::set_max(int v) { assign(&Control::max, v, Property::range); }
void ControlRef::set_small_change(int v) { assign(&Control::small_change, v, Property::range); }
void ControlRef::set_large_change(int v) { assign(&Control::large_change, v, Property::range); }
void ControlRef::set_interval(int milliseconds) { assign(&Control::interval, milliseconds, Property::interval); }

// The four coordinates are compared and stored together, so observers get one notification and
// never see a half-moved line.
void ControlRef::set_line(double x1, double y1, double x2, double y2) {
    Control& c = slot();
    if (c.x1 == x1 && c.y1 == y1 && c.x2 == x2 && c.y2 == y2) return;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    window_->notify_control(id_, Property::line);
}

// --- Lists ----------------------------------------------------------------------------------------

ListState& ControlRef::list() const {
    if (auto* l = std::get_if<ListState>(&slot().detail)) return *l;
    throw Failure("pas une liste : " + window_->name() + "." + window_->control_label(id_));
}

void ControlRef::add_item(std::string_view item) {
    list().items.emplace_back(item);
    window_->notify_control(id_, Property::list);
}

void ControlRef::add_item(std::string_view item, int position) {
    ListState& l = list();
    // A position equal to the item count is allowed and appends.
    if (position < 0 || static_cast<std::size_t>(position) > l.items.size())
        throw Failure("position de liste hors limites : " + window_->control_label(id_));
    l.items.emplace(l.items.begin() + position, item);
    // Keeps the same item chosen: with item 2 chosen, an insertion at 1 moves the choice to 3. An
    // index of -1 stays, since position is never negative here.
    if (l.list_index >= position) ++l.list_index;
    window_->notify_control(id_, Property::list);
}

void ControlRef::remove_item(int position) {
    ListState& l = list();
    if (position < 0 || static_cast<std::size_t>(position) >= l.items.size())
        throw Failure("position de liste hors limites : " + window_->control_label(id_));
    l.items.erase(l.items.begin() + position);
    // Removing the chosen item leaves none chosen. Removing one before it shifts the index down,
    // so with item 3 chosen, removing item 1 gives 2.
    if (l.list_index == position) l.list_index = -1;
    else if (l.list_index > position) --l.list_index;
    window_->notify_control(id_, Property::list);
}

void ControlRef::clear_items() {
    ListState& l = list();
    l.items.clear();
    l.list_index = -1;
    window_->notify_control(id_, Property::list);
}

int ControlRef::item_count() const { return static_cast<int>(list().items.size()); }

const std::string& ControlRef::item(int position) const {
    const ListState& l = list();
    if (position < 0 || static_cast<std::size_t>(position) >= l.items.size())
        throw Failure("position de liste hors limites : " + window_->control_label(id_));
    return l.items[static_cast<std::size_t>(position)];
}

int ControlRef::list_index() const { return list().list_index; }

void ControlRef::set_list_index(int position) {
    ListState& l = list();
    // The size is cast to int because position may be -1, which an unsigned comparison would turn
    // into a huge number.
    if (position < -1 || position >= static_cast<int>(l.items.size()))
        throw Failure("position de liste hors limites : " + window_->control_label(id_));
    if (l.list_index == position) return;
    l.list_index = position;
    const bool combo = get().kind == ControlKind::combo_box;
    window_->notify_control(id_, Property::list);
    // The combo box takes over the item's text, so its change event, if the text differs, comes
    // before the click. Choosing -1 leaves the text as it was, yet still raises the click.
    if (combo && position >= 0) set_text(l.items[static_cast<std::size_t>(position)]);
    window_->raise(EventKind::click, id_);
}

// --- Selection and rich text ----------------------------------------------------------------------

RichTextState* ControlRef::rich() const { return std::get_if<RichTextState>(&slot().detail); }

void ControlRef::select(std::size_t start, std::size_t length) {
    Control& c = slot();
    // Out-of-range values are cut rather than refused: in a text of 10 bytes, start 8 and length 5
    // select the last 2 bytes.
    start = std::min(start, c.text.size());
    length = std::min(length, c.text.size() - start);
    if (RichTextState* r = rich()) {
        // A format chosen for the old caret position must not carry over to text typed at the new
        // one.
        r->insertion_format.reset();
        r->scroll_target = start;
        // Counted even when the target is unchanged, so a repeated request for the same position
        // can be told from none.
        ++r->scroll_requests;
    }
    c.sel_start = start;
    c.sel_length = length;
    window_->notify_control(id_, Property::selection);
}

// Collapses the selection, so a caller that wants a range sets the start before the length.
void ControlRef::set_sel_start(std::size_t start) { select(start, 0); }
void ControlRef::set_sel_length(std::size_t length) { select(get().sel_start, length); }

std::string ControlRef::sel_text() const {
    const Control& c = get();
    return c.text.substr(c.sel_start, c.sel_length);
}

// Replaces the selection, or inserts at the caret when it is empty. Runs and text are edited at
// the same start and length, which keeps the runs in step with the bytes.
void ControlRef::set_sel_text(std::string_view replacement) {
    Control& c = slot();
    const std::size_t start = c.sel_start;
    const std::size_t length = c.sel_length;
    if (RichTextState* r = rich()) {
        // New text takes the pending format if there is one, else that of the byte before it: at
        // start 3, byte 2. At start 0 nothing precedes it, so the byte just after the selection is
        // used. This has to be read before the runs are erased.
        RunFormat format = r->insertion_format ? *r->insertion_format
                           : start > 0         ? r->runs.format_at(start - 1)
                                               : r->runs.format_at(start + length);
        r->runs.erase(start, length);
        r->runs.insert(start, replacement.size(), format);
        r->insertion_format.reset();
    }
    // In place: a pane filled by appending at its end grows without being copied each time.
    c.text.replace(start, length, replacement);
    // The caret lands behind the new text, so successive calls append: 5 bytes put in at 3 leave
    // it at 8.
    c.sel_start = start + replacement.size();
    c.sel_length = 0;
    window_->notify_control(id_, Property::caption);
    window_->notify_control(id_, Property::selection);
    if (raises_change_on_text(get().kind)) window_->raise(EventKind::change, id_);
}

RunFormat ControlRef::sel_format() const {
    const Control& c = get();
    if (const auto* r = std::get_if<RichTextState>(&c.detail)) {
        if (c.sel_length == 0 && r->insertion_format) return *r->insertion_format;
        return r->runs.format_at(c.sel_start);
    }
    // A control without runs has one format throughout, taken from its own colour and font.
    return RunFormat{c.fore_color, c.font.bold, c.font.italic, c.font.underline};
}

namespace {
// Applies a change to the selected runs. With an empty selection there is nothing to recolour, so
// the result is kept as insertion_format until set_sel_text uses it or select() or replace_text()
// drops it. Building on a format already pending lets bold followed by italic give both.
template <class Change>
void format_selection(Window& window, Control& c, ControlId id, Change change) {
    auto* r = std::get_if<RichTextState>(&c.detail);
    if (!r) throw Failure("pas un texte enrichi : " + window.name() + "." + window.control_label(id));
    if (c.sel_length == 0) {
        RunFormat f = r->insertion_format ? *r->insertion_format : r->runs.format_at(c.sel_start > 0 ? c.sel_start - 1 : 0);
        change(f);
        r->insertion_format = f;
        return;
    }
    r->runs.apply(c.sel_start, c.sel_length, change);
}
}  // namespace

void ControlRef::set_sel_color(Color color) {
    format_selection(*window_, slot(), id_, [&](RunFormat& f) { f.color = color; });
    window_->notify_control(id_, Property::rich_text);
}
void ControlRef::set_sel_bold(bool on) {
    format_selection(*window_, slot(), id_, [&](RunFormat& f) { f.bold = on; });
    window_->notify_control(id_, Property::rich_text);
}
void ControlRef::set_sel_italic(bool on) {
    format_selection(*window_, slot(), id_, [&](RunFormat& f) { f.italic = on; });
    window_->notify_control(id_, Property::rich_text);
}
void ControlRef::set_sel_underline(bool on) {
    format_selection(*window_, slot(), id_, [&](RunFormat& f) { f.underline = on; });
    window_->notify_control(id_, Property::rich_text);
}

RunFormat ControlRef::format_at(std::size_t pos) const {
    if (const RichTextState* r = rich()) return r->runs.format_at(pos);
    return RunFormat{};
}

std::vector<FormatRun> ControlRef::runs() const {
    if (const RichTextState* r = rich()) return r->runs.runs();
    return {};
}

std::size_t ControlRef::scroll_target() const {
    if (const RichTextState* r = rich()) return r->scroll_target;
    return 0;
}

// --- Picture boxes --------------------------------------------------------------------------------

PictureState& ControlRef::picture() const {
    // The const methods can hand out changeable state because slot() is itself const and returns a
    // plain reference.
    if (auto* p = std::get_if<PictureState>(&slot().detail)) return *p;
    throw Failure("pas une image : " + window_->name() + "." + window_->control_label(id_));
}

// The drawing position returns to the top-left corner along with the emptied list, so the next
// print starts there.
void ControlRef::clear() {
    PictureState& p = picture();
    p.items.clear();
    p.current_x = 0;
    p.current_y = 0;
    window_->notify_control(id_, Property::picture);
}

void ControlRef::draw_line(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    PictureState& p = picture();
    DrawItem item;
    item.kind = DrawItem::Kind::line;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    // The colour is fixed in the item when it is drawn, so a later set_fore_color does not
    // recolour earlier lines.
    item.color = color.value_or(get().fore_color);
    p.items.push_back(std::move(item));
    p.current_x = x2;
    p.current_y = y2;
    window_->notify_control(id_, Property::picture);
}

void ControlRef::draw_box(double x1, double y1, double x2, double y2, std::optional<Color> color,
                          bool filled) {
    PictureState& p = picture();
    DrawItem item;
    item.kind = filled ? DrawItem::Kind::filled_box : DrawItem::Kind::box;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.color = color.value_or(get().fore_color);
    p.items.push_back(std::move(item));
    p.current_x = x2;
    p.current_y = y2;
    window_->notify_control(id_, Property::picture);
}

void ControlRef::draw_point(double x, double y, std::optional<Color> color) {
    PictureState& p = picture();
    DrawItem item;
    item.kind = DrawItem::Kind::point;
    // Both corners get the same position, so a point has an extent of zero.
    item.x1 = item.x2 = x;
    item.y1 = item.y2 = y;
    item.color = color.value_or(get().fore_color);
    p.items.push_back(std::move(item));
    p.current_x = x;
    p.current_y = y;
    window_->notify_control(id_, Property::picture);
}

// Draws at the current position and advances only across, so pieces printed in turn sit side by
// side. At current_x 100, a text 300 twips wide fills 100 to 400 and leaves current_x at 400.
void ControlRef::print_inline(std::string_view text) {
    PictureState& p = picture();
    const Control& c = get();
    DrawItem item;
    item.kind = DrawItem::Kind::text;
    item.x1 = p.current_x;
    item.y1 = p.current_y;
    item.color = c.fore_color;
    item.text = text;
    item.font = c.font;
    const double width = window_->text_width(text, c.font);
    item.x2 = item.x1 + width;
    item.y2 = item.y1 + window_->text_height(c.font);
    p.items.push_back(std::move(item));
    p.current_x += width;
    window_->notify_control(id_, Property::picture);
}

// The first line starts at current_x, the following ones at 0. An empty text still adds an empty
// item and moves down one line.
void ControlRef::print(std::string_view text) {
    // One text item per line: a line end inside the text starts a new line, as on paper.
    while (true) {
        const std::size_t end = text.find_first_of("\r\n");
        print_inline(text.substr(0, end));
        // Fetched again on each pass, because print_inline has notified the window in between.
        PictureState& p = picture();
        p.current_x = 0;
        p.current_y += window_->text_height(get().font);
        if (end == std::string_view::npos) break;
        // "\r\n" counts as one line end, a lone "\r" or "\n" as one too. In "a\r\nb" the end is at
        // 1 and the next line begins at 3.
        const std::size_t next = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? end + 2 : end + 1;
        text.remove_prefix(next);
        // A line end that closes the text adds no blank line after it.
        if (text.empty()) break;
    }
}

double ControlRef::current_x() const { return picture().current_x; }
double ControlRef::current_y() const { return picture().current_y; }

// Moves the position without a notification, since the display list stays the same.
void ControlRef::set_current(double x, double y) {
    PictureState& p = picture();
    p.current_x = x;
    p.current_y = y;
}

const std::vector<DrawItem>& ControlRef::display_list() const { return picture().items; }

double ControlRef::text_width(std::string_view text) const { return window_->text_width(text, get().font); }
double ControlRef::text_height() const { return window_->text_height(get().font); }

void ControlRef::set_focus() { window_->set_focus(id_); }

}  // namespace vd
