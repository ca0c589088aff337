/*
 * Keeps the state of one window: its controls, menus, event handlers and observers, and plays a
 * user's input against it. Controls sit in slots addressed by id, while a table of names maps each
 * name to its elements and to the handlers they share. The user_ methods first check that the
 * target can take the input, then raise events or change values, and report whether the input was
 * accepted. State changes are announced through notify, which counts a revision and calls the
 * observers. Handlers run in the middle of these methods and may unload controls, so ids are
 * checked again after an event.
 */
#include "platform/controls/window.h"

#include "platform/failure.h"
#include "platform/text.h"

#include <cmath>
#include <utility>

namespace vd {

// The switch has no default, so a compiler can warn when a new kind lacks a name; "?" covers
// values outside the enumeration.
const char* kind_name(ControlKind kind) {
    switch (kind) {
        case ControlKind::frame: return "frame";
        case ControlKind::label: return "label";
        case ControlKind::text_box: return "text_box";
        case ControlKind::command_button: return "command_button";
        case ControlKind::option_button: return "option_button";
        case ControlKind::check_box: return "check_box";
        case ControlKind::combo_box: return "combo_box";
        case ControlKind::list_box: return "list_box";
        case ControlKind::picture_box: return "picture_box";
        case ControlKind::rich_text: return "rich_text";
        case ControlKind::h_scroll_bar: return "h_scroll_bar";
        case ControlKind::v_scroll_bar: return "v_scroll_bar";
        case ControlKind::timer: return "timer";
        case ControlKind::line: return "line";
    }
    return "?";
}

const char* draw_kind_name(DrawItem::Kind kind) {
    switch (kind) {
        case DrawItem::Kind::line: return "line";
        case DrawItem::Kind::box: return "box";
        case DrawItem::Kind::filled_box: return "filled_box";
        case DrawItem::Kind::point: return "point";
        case DrawItem::Kind::text: return "text";
    }
    return "?";
}

TextMetrics headless_text_metrics() {
    // Roughly the proportions of the design font: an average character about 0.45 em wide, a line
    // 1.2 em high (one point is 20 twips).
    TextMetrics m;
    // 0.45 em at 20 twips to the point is 9 twips per point of size. The rounding is done per
    // character, so width grows evenly with length: size 10 gives 90 per character and 450 for
    // five.
    m.width = [](std::string_view text, const Font& font) {
        return std::round(font.size * 9.0) * static_cast<double>(text.size());
    };
    m.height = [](const Font& font) { return std::round(font.size * 24.0); };
    return m;
}

namespace {

Control default_control(ControlKind kind) {
    Control c;
    c.kind = kind;
    switch (kind) {
        case ControlKind::label:
            c.border_style = 0;
            break;
        case ControlKind::text_box:
        case ControlKind::combo_box:
        case ControlKind::list_box:
        case ControlKind::rich_text:
            c.back_color = colors::window_background;
            break;
        case ControlKind::h_scroll_bar:
        case ControlKind::v_scroll_bar:
            c.max = 32767;
            break;
        default:
            break;
    }
    // The detail alternative has to agree with the kind, since the state particular to lists,
    // pictures and rich text is kept there.
    switch (kind) {
        case ControlKind::combo_box:
        case ControlKind::list_box:
            c.detail = ListState{};
            break;
        case ControlKind::picture_box:
            c.detail = PictureState{};
            break;
        case ControlKind::rich_text:
            c.detail = RichTextState{};
            break;
        default:
            break;
    }
    return c;
}

// Used in messages and labels: index 3 of "Item" gives "Item(3)", and a negative index, which
// marks a plain control, gives the bare name.
std::string element_label(std::string_view name, int index) {
    std::string s(name);
    if (index >= 0) s += "(" + std::to_string(index) + ")";
    return s;
}

}  // namespace

// The headless metrics are installed from the start, so text can be measured before a front end
// supplies its own.
Window::Window(std::string name) : name_(std::move(name)), metrics_(headless_text_metrics()) {}

void Window::notify(Change::Target target, int id, Property property) {
    // Raised before the observers run, so the count they find already includes this change.
    ++revision_;
    const Change change{target, id, property};
    for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i].second(change);
}

template <class T>
void Window::assign_window(T& field, const T& value, Property property) {
    // Writing the value already held changes nothing and announces nothing, so an observer that
    // writes the same value back does not start a loop. The field is set before notify, so
    // observers read the new value.
    if (field == value) return;
    field = value;
    notify(Change::Target::window, -1, property);
}

void Window::set_caption(std::string_view caption) {
    assign_window(caption_, std::string(caption), Property::caption);
}
void Window::set_left(double v) { assign_window(left_, v, Property::left); }
void Window::set_top(double v) { assign_window(top_, v, Property::top); }
void Window::set_width(double v) { assign_window(width_, v, Property::width); }
void Window::set_height(double v) { assign_window(height_, v, Property::height); }
void Window::set_visible(bool v) { assign_window(visible_, v, Property::visible); }

// --- Controls -------------------------------------------------------------------------------------

int Window::name_slot(std::string_view name) {
    // The first use of a name creates its entry, whether that is adding a control or registering a
    // handler. Handlers can therefore be set before the control exists.
    if (auto it = name_index_.find(name); it != name_index_.end()) return it->second;
    const int slot = static_cast<int>(names_.size());
    names_.push_back(NameEntry{std::string(name), false, {}, {}});
    name_index_.emplace(std::string(name), slot);
    return slot;
}

const Window::NameEntry* Window::entry(std::string_view name) const {
    auto it = name_index_.find(name);
    return it == name_index_.end() ? nullptr : &names_[static_cast<std::size_t>(it->second)];
}

ControlId Window::allocate(Control control) {
    // Takes the most recently freed id first. An id identifies a control only while that control
    // is loaded; after an unload the same number can come to mean another one.
    if (!free_ids_.empty()) {
        const ControlId id = free_ids_.back();
        free_ids_.pop_back();
        controls_[static_cast<std::size_t>(id)] = std::move(control);
        return id;
    }
    controls_.push_back(std::move(control));
    return static_cast<ControlId>(controls_.size() - 1);
}

ControlRef Window::create(ControlKind kind, std::string_view name, int index, ControlId parent,
                          bool array) {
    // Called only for its check: get throws when the parent is not loaded, before anything has
    // been changed.
    if (parent != no_control) (void)get(parent);
    const int slot = name_slot(name);
    NameEntry& e = names_[static_cast<std::size_t>(slot)];
    // A name may switch between plain control and array only while it has no live element. An
    // entry that merely holds handlers, or whose elements were all unloaded, does not block the
    // switch.
    const bool has_elements = [&] {
        for (ControlId id : e.elements)
            if (id != no_control) return true;
        return false;
    }();
    if (has_elements && e.is_array != array)
        throw Failure(std::string("contrôle en double : "_w) + name_ + "." + std::string(name));
    e.is_array = array;
    // A plain control occupies element 0 of its name, so both forms share the same duplicate check
    // and storage.
    const std::size_t at = array ? static_cast<std::size_t>(index) : 0;
    if (at < e.elements.size() && e.elements[at] != no_control)
        throw Failure(std::string("contrôle en double : "_w) + name_ + "." + element_label(name, index));
    Control c = default_control(kind);
    c.name_slot = slot;
    c.index = array ? index : -1;
    c.parent = parent;
    const ControlId id = allocate(std::move(c));
    // Gaps are filled with no_control: adding index 5 to an empty array makes six places, with 0
    // to 4 unoccupied.
    if (e.elements.size() <= at) e.elements.resize(at + 1, no_control);
    e.elements[at] = id;
    // Announced last, once the name table points at the new control, so an observer can already
    // find it by name.
    notify_control(id, Property::loaded);
    return ControlRef(*this, id);
}

ControlRef Window::add(ControlKind kind, std::string_view name, ControlId parent) {
    return create(kind, name, -1, parent, false);
}

ControlRef Window::add_element(ControlKind kind, std::string_view name, int index, ControlId parent) {
    // A negative index means "plain control" to find, so it cannot number an element.
    if (index < 0) throw Failure(std::string("indice négatif : "_w) + name_ + "." + std::string(name));
    return create(kind, name, index, parent, true);
}

ControlRef Window::load(std::string_view name, int index) {
    // Element 0 is the model for new elements and must be loaded; the name must also belong to an
    // array.
    const auto first = find(name, 0);
    const NameEntry* e = entry(name);
    if (!first || !e || !e->is_array)
        throw Failure(std::string("tableau de contrôles absent : "_w) + name_ + "." + std::string(name));
    if (index < 0 || find(name, index))
        throw Failure(std::string("élément déjà chargé : "_w) + name_ + "." + element_label(name, index));
    // Copied by value because allocate may grow controls_ and move its contents. The copy keeps
    // the model's parent, name slot and properties, but starts hidden so that the program can
    // place it before showing it.
    Control copy = controls_[static_cast<std::size_t>(*first)];
    copy.index = index;
    copy.visible = false;
    copy.loaded = true;
    // The picture state starts afresh, while list or rich-text state is carried over with the
    // copy.
    if (auto* picture = std::get_if<PictureState>(&copy.detail)) *picture = PictureState{};
    const int slot = copy.name_slot;
    const ControlId id = allocate(std::move(copy));
    // Marks the element as one that unload may remove; controls made through create lack the mark
    // and are refused there.
    controls_[static_cast<std::size_t>(id)].created_by_load = true;
    NameEntry& entry_ref = names_[static_cast<std::size_t>(slot)];
    if (entry_ref.elements.size() <= static_cast<std::size_t>(index))
        entry_ref.elements.resize(static_cast<std::size_t>(index) + 1, no_control);
    entry_ref.elements[static_cast<std::size_t>(index)] = id;
    notify_control(id, Property::loaded);
    return ControlRef(*this, id);
}

void Window::unload(std::string_view name, int index) {
    const auto id = find(name, index);
    if (!id) throw Failure(std::string("élément absent : "_w) + name_ + "." + element_label(name, index));
    Control& c = slot(*id);
    if (!c.created_by_load)
        throw Failure(std::string("élément du dessin de la fenêtre : "_w) + name_ + "." + element_label(name, index));
    // Must come before the reset below, which wipes the name slot read here.
    names_[static_cast<std::size_t>(c.name_slot)].elements[static_cast<std::size_t>(index)] = no_control;
    c = Control{};
    // is_loaded looks at this flag, so clearing it is what makes the id invalid until allocate
    // reuses it.
    c.loaded = false;
    free_ids_.push_back(*id);
    if (focus_ == *id) focus_ = no_control;
    // By now the control is gone and get throws for this id, so a listener can only use the id to
    // drop what it kept.
    notify_control(*id, Property::unloaded);
}

std::optional<ControlId> Window::find(std::string_view name, int index) const {
    const NameEntry* e = entry(name);
    if (!e) return std::nullopt;
    // The form of the request must match the form of the name: asking for "Item" without an index
    // finds nothing when Item is an array, even if Item(0) is loaded.
    if (e->is_array != (index >= 0)) return std::nullopt;
    const std::size_t at = index >= 0 ? static_cast<std::size_t>(index) : 0;
    if (at >= e->elements.size() || e->elements[at] == no_control) return std::nullopt;
    return e->elements[at];
}

bool Window::is_array(std::string_view name) const {
    const NameEntry* e = entry(name);
    return e && e->is_array;
}

int Window::upper_bound(std::string_view name) const {
    const NameEntry* e = entry(name);
    if (!e || !e->is_array) return -1;
    // Unloading leaves a gap and does not shrink the list, so the search runs down from the end.
    // With elements 0, 1 and 4 the result is 4; once 4 is unloaded it is 1. An array with no live
    // element gives -1.
    for (std::size_t i = e->elements.size(); i > 0; --i)
        if (e->elements[i - 1] != no_control) return static_cast<int>(i - 1);
    return -1;
}

ControlRef Window::control(std::string_view name) {
    if (auto id = find(name)) return ControlRef(*this, *id);
    throw Failure(std::string("contrôle absent : "_w) + name_ + "." + std::string(name));
}

ControlRef Window::control(std::string_view name, int index) {
    if (auto id = find(name, index)) return ControlRef(*this, *id);
    throw Failure(std::string("contrôle absent : "_w) + name_ + "." + element_label(name, index));
}

bool Window::is_loaded(ControlId id) const {
    return id >= 0 && static_cast<std::size_t>(id) < controls_.size() &&
           controls_[static_cast<std::size_t>(id)].loaded;
}

// The checked way from an id to its control: a negative, out-of-range or unloaded id throws.
const Control& Window::get(ControlId id) const {
    if (!is_loaded(id)) throw Failure(std::string("contrôle déchargé : "_w) + name_ + std::string(" n° "_w) + std::to_string(id));
    return controls_[static_cast<std::size_t>(id)];
}

// Shares the check in get. Removing const is allowed because this method is called on a window
// that is not const itself.
Control& Window::slot(ControlId id) { return const_cast<Control&>(get(id)); }

const std::string& Window::control_name(ControlId id) const {
    return names_[static_cast<std::size_t>(get(id).name_slot)].name;
}

std::string Window::control_label(ControlId id) const {
    return element_label(control_name(id), get(id).index);
}

// --- Events ---------------------------------------------------------------------------------------

void Window::on(std::string_view control_name, EventKind kind, EventHandler handler) {
    // Handlers belong to the name, so all elements of an array share one and tell themselves apart
    // by event.index. Registering again replaces the earlier handler.
    const int slot = name_slot(control_name);
    names_[static_cast<std::size_t>(slot)].handlers[static_cast<std::size_t>(kind)] = std::move(handler);
}

void Window::on_close(EventHandler handler) { close_handler_ = std::move(handler); }

bool Window::handles(ControlId id, EventKind kind) const {
    // The close event belongs to the window and has no place among a control's handlers.
    if (kind == EventKind::close || !is_loaded(id)) return false;
    const Control& c = get(id);
    return static_cast<bool>(names_[static_cast<std::size_t>(c.name_slot)].handlers[static_cast<std::size_t>(kind)]);
}

// Returns whether a handler ran. The event is passed by reference, so what the handler changes in
// it, such as key_ascii, reaches the caller.
bool Window::raise(Event& event) {
    // The handler is copied: it may replace itself or add names while it runs.
    EventHandler handler;
    if (event.kind == EventKind::close) {
        handler = close_handler_;
    } else {
        // Throws if the control is not loaded, so callers check again after running other
        // handlers.
        const Control& c = get(event.control);
        event.index = c.index;
        handler = names_[static_cast<std::size_t>(c.name_slot)].handlers[static_cast<std::size_t>(event.kind)];
    }
    if (!handler) return false;
    handler(event);
    return true;
}

bool Window::raise(EventKind kind, ControlId control) {
    Event event;
    event.kind = kind;
    event.control = control;
    return raise(event);
}

// --- A user's input -------------------------------------------------------------------------------

bool Window::accepts_input(ControlId id) const {
    if (!visible_ || !is_loaded(id)) return false;
    // Walks up through the parents: a hidden, disabled or unloaded container blocks everything
    // inside it, whatever the state of the control itself.
    for (ControlId at = id; at != no_control; at = controls_[static_cast<std::size_t>(at)].parent) {
        const Control& c = controls_[static_cast<std::size_t>(at)];
        if (!c.loaded || !c.visible || !c.enabled) return false;
    }
    return true;
}

namespace {
bool takes_focus(ControlKind kind) {
    switch (kind) {
        case ControlKind::frame:
        case ControlKind::label:
        case ControlKind::timer:
        case ControlKind::line:
            return false;
        default:
            return true;
    }
}
bool takes_typing(ControlKind kind) {
    return kind == ControlKind::text_box || kind == ControlKind::combo_box ||
           kind == ControlKind::rich_text;
}
}  // namespace

bool Window::user_click(ControlId id) {
    if (!accepts_input(id)) return false;
    const ControlKind kind = get(id).kind;
    if (takes_focus(kind)) set_focus(id);
    ControlRef c(*this, id);
    // A check box goes from 1 to 0 and from any other value to 1. Here and for an option button
    // being switched on, set_value raises the click, so raising it again would run the handler
    // twice. An option button that is already on takes the last branch and still gets its click.
    if (kind == ControlKind::check_box) {
        c.set_value(c.value() == 1 ? 0 : 1);  // raises click
    } else if (kind == ControlKind::option_button && c.value() == 0) {
        c.set_value(1);  // raises click
    } else {
        raise(EventKind::click, id);
    }
    return true;
}

bool Window::user_double_click(ControlId id) {
    if (!user_click(id)) return false;
    // The click handler has run by now and may have unloaded the control, in which case the second
    // event is dropped.
    if (is_loaded(id)) raise(EventKind::double_click, id);
    return true;
}

// Raises just the given mouse event: it neither moves the focus nor causes a click. True means
// that the control could take the input, not that a handler exists.
bool Window::user_mouse(ControlId id, EventKind kind, int button, int shift, double x, double y) {
    if (!accepts_input(id)) return false;
    Event event;
    event.kind = kind;
    event.control = id;
    event.button = button;
    event.shift = shift;
    event.x = x;
    event.y = y;
    raise(event);
    return true;
}

bool Window::user_type(ControlId id, std::string_view text) {
    if (!accepts_input(id)) return false;
    set_focus(id);
    for (char ch : text) {
        // A handler run for an earlier character may have unloaded the control; the rest of the
        // text is then dropped.
        if (!is_loaded(id)) break;
        Event event;
        event.kind = EventKind::key_press;
        event.control = id;
        // Going through unsigned char keeps codes above 127 positive.
        event.key_ascii = static_cast<unsigned char>(ch);
        raise(event);
        // The handler sees each character before the text changes and can replace it, or swallow
        // it by setting key_ascii to 0. What is inserted below is the value it leaves.
        if (event.key_ascii == 0 || !is_loaded(id)) continue;
        const Control& c = get(id);
        // Other kinds and locked controls still receive the key event; only the edit is skipped.
        if (!takes_typing(c.kind) || c.locked) continue;
        ControlRef ref(*this, id);
        const auto typed = static_cast<char>(event.key_ascii);
        if (typed == '\b') {
            // With nothing selected, backspace first selects the character before the caret: at
            // offset 5 it selects one character from 4, then replaces it with nothing. At offset 0
            // there is nothing to remove.
            if (c.sel_length == 0 && c.sel_start > 0) ref.select(c.sel_start - 1, 1);
            ref.set_sel_text({});
        } else if (typed == '\r') {
            // A line end is stored as two characters, CR LF. A single-line control ignores the
            // key.
            if (c.multi_line || c.kind == ControlKind::rich_text) ref.set_sel_text("\r\n");
        } else if (static_cast<unsigned char>(typed) >= 32) {
            ref.set_sel_text(std::string_view(&typed, 1));
        }
    }
    return true;
}

// Depends only on the timer's own state: it ticks in a hidden window too, as long as it is enabled
// and its interval is positive.
bool Window::user_tick(ControlId timer) {
    if (!is_loaded(timer)) return false;
    const Control& c = get(timer);
    if (c.kind != ControlKind::timer || !c.enabled || c.interval <= 0) return false;
    raise(EventKind::timer, timer);
    return true;
}

bool Window::user_choose(MenuId id) {
    if (!visible_ || !menu_choosable(id)) return false;
    // Copied so that the handler can bind another one or add menus while it runs. An entry without
    // a handler still counts as chosen.
    const std::function<void()> handler = menus_[static_cast<std::size_t>(id)].handler;
    if (handler) handler();
    return true;
}

Window::KeyOutcome Window::user_key(Shortcut key) {
    if (!visible_) return KeyOutcome::refused;
    MenuId match = no_menu;
    // Menus come before the focused control. The first choosable entry with this shortcut wins;
    // failing that, the first match is kept, so the key is refused and not typed. If entry 2 is
    // disabled and entry 5 enabled, both with the same shortcut, 5 is chosen.
    for (std::size_t i = 0; i < menus_.size(); ++i) {
        if (menus_[i].shortcut != key) continue;
        const auto id = static_cast<MenuId>(i);
        if (menu_choosable(id)) {
            match = id;
            break;
        }
        if (match == no_menu) match = id;
    }
    if (match != no_menu)
        return user_choose(match) ? KeyOutcome::menu_chosen : KeyOutcome::refused;
    const int typed = typed_character(key);
    // A key that types no character, such as an arrow, is ignored, as is one pressed while no
    // control able to take input has the focus.
    if (typed == 0 || focus_ == no_control || !accepts_input(focus_)) return KeyOutcome::ignored;
    const char ch = static_cast<char>(typed);
    user_type(focus_, std::string_view(&ch, 1));
    return KeyOutcome::delivered;
}

void Window::user_close() {
    Event event;
    event.kind = EventKind::close;
    // A close handler replaces the default action: once it has run, the window is hidden only if
    // the handler does that itself.
    if (!raise(event)) hide();
}

void Window::set_focus(ControlId id) {
    // Focusing an unloaded control throws, while no_control is accepted and clears the focus.
    // Observers are told of the change, but no event is raised on either control.
    if (id != no_control) (void)get(id);
    if (focus_ == id) return;
    focus_ = id;
    notify(Change::Target::window, -1, Property::focus);
}

// --- Menus ----------------------------------------------------------------------------------------

MenuId Window::add_menu(MenuId parent, std::string_view caption, std::string_view name, Shortcut shortcut) {
    // Both checks run before anything is stored, so a failure leaves the menus as they were. Since
    // a parent must already exist, its id is lower than its child's, and a walk up the parents
    // always ends.
    if (menu_index_.count(name) != 0) throw Failure("menu en double : " + name_ + "." + std::string(name));
    if (parent != no_menu) (void)menu_entry(parent);
    const auto id = static_cast<MenuId>(menus_.size());
    MenuEntry e;
    e.caption = caption;
    e.name = name;
    e.shortcut = shortcut;
    e.parent = parent;
    menus_.push_back(std::move(e));
    menu_index_.emplace(std::string(name), id);
    // The order of adding becomes the order on the bar or within the parent's children.
    if (parent == no_menu) menu_bar_.push_back(id);
    else menus_[static_cast<std::size_t>(parent)].children.push_back(id);
    notify(Change::Target::menu, id, Property::menu);
    return id;
}

MenuRef Window::menu(std::string_view name) {
    if (auto id = find_menu(name)) return MenuRef(*this, *id);
    throw Failure("menu absent : " + name_ + "." + std::string(name));
}

std::optional<MenuId> Window::find_menu(std::string_view name) const {
    auto it = menu_index_.find(name);
    if (it == menu_index_.end()) return std::nullopt;
    return it->second;
}

std::optional<MenuId> Window::find_menu_path(const std::vector<std::string>& captions) const {
    if (captions.empty()) return std::nullopt;
    // Goes down one level per caption: {"File", "Open"} looks for "File" on the bar, then for
    // "Open" among its children. Captions must match exactly, and the first of two equal ones
    // wins.
    const std::vector<MenuId>* level = &menu_bar_;
    MenuId found = no_menu;
    for (const std::string& caption : captions) {
        found = no_menu;
        for (MenuId id : *level)
            if (menus_[static_cast<std::size_t>(id)].caption == caption) {
                found = id;
                break;
            }
        if (found == no_menu) return std::nullopt;
        level = &menus_[static_cast<std::size_t>(found)].children;
    }
    return found;
}

const MenuEntry& Window::menu_entry(MenuId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= menus_.size())
        throw Failure("menu absent : " + name_ + std::string(" n° "_w) + std::to_string(id));
    return menus_[static_cast<std::size_t>(id)];
}

MenuEntry& Window::menu_slot(MenuId id) { return const_cast<MenuEntry&>(menu_entry(id)); }

bool Window::menu_choosable(MenuId id) const {
    const MenuEntry& e = menu_entry(id);
    if (e.separator()) return false;
    // An entry can be chosen only if it and all its ancestors are enabled and visible, so
    // disabling a top menu also disables the shortcuts beneath it.
    for (MenuId at = id; at != no_menu; at = menus_[static_cast<std::size_t>(at)].parent) {
        const MenuEntry& m = menus_[static_cast<std::size_t>(at)];
        if (!m.enabled || !m.visible) return false;
    }
    return true;
}

const MenuEntry& MenuRef::get() const { return window_->menu_entry(id_); }

void MenuRef::set_enabled(bool on) {
    MenuEntry& e = window_->menu_slot(id_);
    // As with the window's own properties, setting the present state again is silent; the other
    // setters of a menu entry follow the same rule.
    if (e.enabled == on) return;
    e.enabled = on;
    window_->notify(Change::Target::menu, id_, Property::menu);
}

void MenuRef::set_visible(bool on) {
    MenuEntry& e = window_->menu_slot(id_);
    if (e.visible == on) return;
    e.visible = on;
    window_->notify(Change::Target::menu, id_, Property::menu);
}

void MenuRef::set_checked(bool on) {
    MenuEntry& e = window_->menu_slot(id_);
    if (e.checked == on) return;
    e.checked = on;
    window_->notify(Change::Target::menu, id_, Property::menu);
}

void MenuRef::set_caption(std::string_view caption) {
    MenuEntry& e = window_->menu_slot(id_);
    if (e.caption == caption) return;
    e.caption = caption;
    window_->notify(Change::Target::menu, id_, Property::menu);
}

// Does not notify, unlike the setters above: the displayed properties of the entry stay the same.
void MenuRef::bind(std::function<void()> handler) { window_->menu_slot(id_).handler = std::move(handler); }

// --- Observation ----------------------------------------------------------------------------------

int Window::add_observer(ChangeObserver observer) {
    // Ids come from a counter, not from positions in the list, so removing one observer leaves the
    // ids of the others valid.
    const int id = next_observer_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void Window::remove_observer(int observer_id) {
    std::erase_if(observers_, [&](const auto& o) { return o.first == observer_id; });
}

void Window::refresh() {
    if (refresh_hook_) refresh_hook_();
}

// Both functions must be set, because text_width and text_height call them without a check.
// Replacing them announces no change, so sizes measured earlier are not updated.
void Window::set_text_metrics(TextMetrics metrics) { metrics_ = std::move(metrics); }

double Window::text_width(std::string_view text, const Font& font) const { return metrics_.width(text, font); }

double Window::text_height(const Font& font) const { return metrics_.height(font); }

}  // namespace vd
