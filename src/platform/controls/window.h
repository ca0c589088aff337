#pragma once
// A window of the headless window system that the commands drive and that a front end mirrors:
// caption, size in twips, visibility, a menu bar and named controls, with control arrays indexed
// from 0. Controls sit in one vector (ids are slots in it) beside a name table, so a window of ten
// thousand labels stays a flat array. Every change is counted and reported to the observers, which
// is how a front end keeps its widgets in step; `refresh` is what a long command calls between two
// steps so that a front end can repaint (nothing in a headless run).
//
// Handlers are registered by control name and run inside the caller: an event raised by a setter
// (a text box's text changed by code raises its change event, as the window system does) runs its
// handler before the setter returns. Exceptions go through to whoever started the input, normally
// the dispatcher. Texts are Windows-1252.

#include "platform/controls/control.h"
#include "platform/controls/event.h"
#include "platform/controls/menu.h"
#include "platform/controls/shortcut.h"
#include "platform/text.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vd {

class Window;

enum class Property : unsigned char {
    loaded,    // a control was created
    unloaded,  // a control was removed
    caption,   // window caption, control caption or text
    left,
    top,
    width,
    height,
    visible,
    enabled,
    fore_color,
    back_color,
    font,
    style,  // border, alignment, transparency, sizing, wrapping, multi-line, locking
    value,
    range,  // scroll-bar limits and steps
    interval,
    line,
    selection,
    list,
    picture,
    rich_text,
    parent,
    focus,
    menu,  // any property of a menu entry, or a new entry
};

struct Change {
    enum class Target : unsigned char { window, control, menu };
    Target target = Target::window;
    int id = -1;  // ControlId or MenuId
    Property property = Property::caption;
};

using ChangeObserver = std::function<void(const Change&)>;

// Sizes of text in twips. A front end installs the metrics of its real fonts; headless runs use a
// fixed approximation, so drawings are the same on every machine.
struct TextMetrics {
    std::function<double(std::string_view text, const Font& font)> width;
    std::function<double(const Font& font)> height;
};
TextMetrics headless_text_metrics();

// A handle on one control of a window. Cheap to copy; stays valid while the control is loaded.
// Using a handle on an unloaded control throws Failure.
class ControlRef {
public:
    ControlRef(Window& window, ControlId id) : window_(&window), id_(id) {}

    ControlId id() const { return id_; }
    Window& window() const { return *window_; }
    const Control& get() const;
    ControlKind kind() const { return get().kind; }
    const std::string& name() const;
    int index() const { return get().index; }

    double left() const { return get().left; }
    double top() const { return get().top; }
    double width() const { return get().width; }
    double height() const { return get().height; }
    void set_left(double v);
    void set_top(double v);
    void set_width(double v);
    void set_height(double v);
    void move(double left, double top);
    void move(double left, double top, double width, double height);

    bool visible() const { return get().visible; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    bool enabled() const { return get().enabled; }
    void set_enabled(bool v);

    // Caption and text are one property. Setting it raises `change` on labels, text boxes, combo
    // boxes and rich-text panes when it differs; a rich-text pane loses its formatting and its
    // selection goes back to 0.
    const std::string& caption() const { return get().text; }
    const std::string& text() const { return get().text; }
    void set_caption(std::string_view v) { set_text(v); }
    void set_text(std::string_view v);

    Color fore_color() const { return get().fore_color; }
    Color back_color() const { return get().back_color; }
    void set_fore_color(Color c);
    void set_back_color(Color c);
    const Font& font() const { return get().font; }
    void set_font(const Font& f);
    void set_font_name(std::string_view name);
    void set_font_size(double points);
    void set_font_bold(bool on);
    void set_font_italic(bool on);
    void set_font_underline(bool on);

    int border_style() const { return get().border_style; }
    void set_border_style(int v);
    int alignment() const { return get().alignment; }
    void set_alignment(int v);
    bool transparent() const { return get().transparent; }
    void set_transparent(bool v);
    void set_auto_size(bool v);
    void set_word_wrap(bool v);
    void set_multi_line(bool v);
    // The hint the front end shows when the pointer rests on the control (a style change).
    const std::string& tool_tip() const { return get().tool_tip; }
    void set_tool_tip(std::string_view v);
    void set_locked(bool v);

    // The container (a frame or picture box), no_control for the window itself.
    ControlId parent() const { return get().parent; }
    void set_parent(ControlId container);

    // Check box 0/1/2 and option button 0/1: a change raises `click`; an option set to 1 clears the
    // options of the same container. Scroll bar: kept within its limits, a change raises `change`.
    int value() const { return get().value; }
    void set_value(int v);
    int min() const { return get().min; }
    int max() const { return get().max; }
    void set_min(int v);
    void set_max(int v);
    void set_small_change(int v);
    void set_large_change(int v);

    int interval() const { return get().interval; }
    void set_interval(int milliseconds);

    void set_line(double x1, double y1, double x2, double y2);

    // List and combo boxes. Positions from 0; setting the chosen item raises `click` when it changes.
    void add_item(std::string_view item);
    void add_item(std::string_view item, int position);
    void remove_item(int position);
    void clear_items();
    int item_count() const;
    const std::string& item(int position) const;
    int list_index() const;
    void set_list_index(int position);

    // Selection of a text box or rich-text pane, in bytes (a line end counts two). Setting the start
    // empties the selection; both are kept within the text.
    std::size_t sel_start() const { return get().sel_start; }
    std::size_t sel_length() const { return get().sel_length; }
    void set_sel_start(std::size_t start);
    void set_sel_length(std::size_t length);
    void select(std::size_t start, std::size_t length);
    std::string sel_text() const;
    // Replaces the selection; the caret then stands after the new text. In a rich-text pane the new
    // text takes the format set on the empty selection, else that of the character before it.
    void set_sel_text(std::string_view replacement);

    // Rich-text formatting of the selection; with an empty selection, of the next insertion there.
    RunFormat sel_format() const;
    void set_sel_color(Color c);
    void set_sel_bold(bool on);
    void set_sel_italic(bool on);
    void set_sel_underline(bool on);
    RunFormat format_at(std::size_t pos) const;
    std::vector<FormatRun> runs() const;
    // Where the pane was last asked to scroll to (the caret after each selection).
    std::size_t scroll_target() const;

    // Picture box drawing, in twips; without a colour, the fore colour. `print` writes one line of
    // text per line of `text` at the drawing position and moves down; `print_inline` stays on the
    // line. `clear` forgets the drawing and goes back to the top-left corner.
    void clear();
    void draw_line(double x1, double y1, double x2, double y2, std::optional<Color> color = {});
    void draw_box(double x1, double y1, double x2, double y2, std::optional<Color> color = {},
                  bool filled = false);
    void draw_point(double x, double y, std::optional<Color> color = {});
    void print(std::string_view text);
    void print_inline(std::string_view text);
    double current_x() const;
    double current_y() const;
    void set_current(double x, double y);
    const std::vector<DrawItem>& display_list() const;
    double text_width(std::string_view text) const;
    double text_height() const;

    void set_focus();

private:
    Control& slot() const;
    template <class T>
    void assign(T Control::*field, const T& value, Property property);
    PictureState& picture() const;
    RichTextState* rich() const;
    ListState& list() const;
    void replace_text(std::string text, bool raise_change);

    Window* window_;
    ControlId id_;
};

// A handle on one menu entry of a window.
class MenuRef {
public:
    MenuRef(Window& window, MenuId id) : window_(&window), id_(id) {}

    MenuId id() const { return id_; }
    const MenuEntry& get() const;
    bool enabled() const { return get().enabled; }
    bool visible() const { return get().visible; }
    void set_enabled(bool on);
    void set_visible(bool on);
    void set_checked(bool on);
    void set_caption(std::string_view caption);
    // The command the entry runs; replaces any earlier one.
    void bind(std::function<void()> handler);

private:
    Window* window_;
    MenuId id_;
};

class Window {
public:
    explicit Window(std::string name);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's own name ("Form1"), by which scripts and messages designate it.
    const std::string& name() const { return name_; }

    const std::string& caption() const { return caption_; }
    void set_caption(std::string_view caption);
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void set_left(double v);
    void set_top(double v);
    void set_width(double v);
    void set_height(double v);
    bool visible() const { return visible_; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }

    // --- Controls -------------------------------------------------------------------------------
    // A control of the design (no array). Throws Failure when the name is taken.
    ControlRef add(ControlKind kind, std::string_view name, ControlId parent = no_control);
    // An element of a control array that exists in the design.
    ControlRef add_element(ControlKind kind, std::string_view name, int index,
                           ControlId parent = no_control);
    // Creates element `index` of an array at run time: a copy of element 0 (its drawing excepted),
    // hidden. Throws Failure when element 0 is missing or `index` is loaded already.
    ControlRef load(std::string_view name, int index);
    // Removes an element created by `load`.
    void unload(std::string_view name, int index);

    // Throw Failure when there is no such control (an array needs its index).
    ControlRef control(std::string_view name);
    ControlRef control(std::string_view name, int index);
    std::optional<ControlId> find(std::string_view name, int index = -1) const;
    bool is_array(std::string_view name) const;
    // The highest loaded index of an array, -1 when none is loaded.
    int upper_bound(std::string_view name) const;

    ControlRef ref(ControlId id) { return ControlRef(*this, id); }
    const Control& get(ControlId id) const;
    bool is_loaded(ControlId id) const;
    const std::string& control_name(ControlId id) const;
    // "Label1" or "DICLAB_F(3)".
    std::string control_label(ControlId id) const;
    // Ids run from 0 to control_slots() - 1; an unloaded slot may be reused by a later load.
    std::size_t control_slots() const { return controls_.size(); }

    // --- Events ---------------------------------------------------------------------------------
    void on(std::string_view control_name, EventKind kind, EventHandler handler);
    void on_close(EventHandler handler);
    // Whether a handler is registered for that event of the control (a front end shows the labels
    // that answer a click as buttons).
    bool handles(ControlId id, EventKind kind) const;
    // Runs the handler for `event` (its index is filled in); false when there is none.
    bool raise(Event& event);
    bool raise(EventKind kind, ControlId control);

    // --- A user's input, from the front end or a script ----------------------------------------
    // Whether the user can reach the control: the window, the control and its containers visible
    // and enabled.
    bool accepts_input(ControlId id) const;
    // Each returns false, doing nothing, when the user cannot reach the control.
    bool user_click(ControlId id);         // toggles a check box, selects an option, then click
    bool user_double_click(ControlId id);  // click, then double click, as a real double click
    bool user_mouse(ControlId id, EventKind kind, int button, int shift, double x, double y);
    bool user_type(ControlId id, std::string_view text);  // a key press per character
    bool user_tick(ControlId timer);                      // a running timer's tick
    bool user_choose(MenuId id);                          // false when the entry cannot be chosen
    enum class KeyOutcome { menu_chosen, refused, delivered, ignored };
    // A menu shortcut chooses its entry (refused when switched off); any other key that types a
    // character goes to the control that has the focus as a key press.
    KeyOutcome user_key(Shortcut key);
    // The close box: the close handler, or hiding the window when there is none.
    void user_close();

    ControlId focused() const { return focus_; }
    void set_focus(ControlId id);

    // --- Menus ----------------------------------------------------------------------------------
    // An entry under `parent` (no_menu: on the menu bar). Throws Failure when the name is taken.
    MenuId add_menu(MenuId parent, std::string_view caption, std::string_view name,
                    Shortcut shortcut = {});
    // Throws Failure when there is no entry of that name.
    MenuRef menu(std::string_view name);
    std::optional<MenuId> find_menu(std::string_view name) const;
    // The entry reached from the menu bar through these captions (exact, "&" included); the first
    // of equal captions wins.
    std::optional<MenuId> find_menu_path(const std::vector<std::string>& captions) const;
    const MenuEntry& menu_entry(MenuId id) const;
    std::size_t menu_count() const { return menus_.size(); }
    const std::vector<MenuId>& menu_bar() const { return menu_bar_; }
    // Whether the entry can be chosen: not a separator, it and every entry above it enabled and
    // visible.
    bool menu_choosable(MenuId id) const;

    // --- Observation and repaint ----------------------------------------------------------------
    int add_observer(ChangeObserver observer);
    void remove_observer(int observer_id);
    // Counts every change since the window was made.
    std::uint64_t revision() const { return revision_; }
    void set_refresh_hook(std::function<void()> hook) { refresh_hook_ = std::move(hook); }
    void refresh();

    void set_text_metrics(TextMetrics metrics);
    double text_width(std::string_view text, const Font& font) const;
    double text_height(const Font& font) const;

private:
    friend class ControlRef;
    friend class MenuRef;

    struct NameEntry {
        std::string name;
        bool is_array = false;
        std::vector<ControlId> elements;  // by index; no_control where none is loaded
        std::array<EventHandler, event_kind_count> handlers;
    };

    int name_slot(std::string_view name);
    ControlRef create(ControlKind kind, std::string_view name, int index, ControlId parent,
                      bool array);
    ControlId allocate(Control control);
    Control& slot(ControlId id);
    const NameEntry* entry(std::string_view name) const;
    void notify(Change::Target target, int id, Property property);
    void notify_control(ControlId id, Property property) { notify(Change::Target::control, id, property); }
    template <class T>
    void assign_window(T& field, const T& value, Property property);
    MenuEntry& menu_slot(MenuId id);

    std::string name_;
    std::string caption_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = false;

    // A deque: the windows load thousands of labels at start, and a vector would move them all and
    // fault in fresh memory at each growth.
    std::deque<Control> controls_;
    std::vector<ControlId> free_ids_;
    std::deque<NameEntry> names_;  // a deque: handlers stay put while new names are added
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> name_index_;
    EventHandler close_handler_;
    ControlId focus_ = no_control;

    std::deque<MenuEntry> menus_;
    std::vector<MenuId> menu_bar_;
    std::unordered_map<std::string, MenuId, TextHash, std::equal_to<>> menu_index_;

    std::vector<std::pair<int, ChangeObserver>> observers_;
    int next_observer_ = 0;
    std::uint64_t revision_ = 0;
    std::function<void()> refresh_hook_;
    TextMetrics metrics_;
};

}  // namespace vd
