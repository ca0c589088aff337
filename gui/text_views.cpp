/*
 * Turns key events into requests to the model and puts the model's text, formats and selection
 * back onto two Qt widgets. A key press goes through classify, then run_key calls the matching
 * TextRouting function if it is set, and the new text comes back through show_text. Caret moves
 * made by the user travel the other way, through routing_.select; showing_ silences these reports
 * while the model's own state is being displayed. In TextPaneView, show_text must run before
 * show_runs and show_selection, since it rebuilds the offsets_ with which both convert positions.
 * ComboLineView passes offsets through unchanged.
 */
#include "gui/text_views.h"

#include "gui/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <tuple>

namespace vd {

namespace {

enum class EditKey { typed, paste, cut, erase_forward, other };

struct KeyAction {
    // The default makes an empty KeyAction mean "not an edit", which is what classify returns for
    // keys it leaves alone.
    EditKey kind = EditKey::other;
    std::string typed;  // Windows-1252
};

// What a key does to a text the model holds. Keys that only move the caret or copy are "other" and
// left to Qt, which cannot edit the text itself.
KeyAction classify(const QKeyEvent* event) {
    // The shortcuts are matched before the switch: further down, Ctrl+V would be dropped as a held
    // modifier, and Shift+Delete, where it means cut, as a modified Delete.
    if (event->matches(QKeySequence::Paste)) return {EditKey::paste, {}};
    if (event->matches(QKeySequence::Cut)) return {EditKey::cut, {}};
    // Shift is left out on purpose, so that capitals and Shift+Enter still count as typing.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event->key()) {
        case Qt::Key_Backspace: return held ? KeyAction{} : KeyAction{EditKey::typed, "\b"};
        case Qt::Key_Return:
        case Qt::Key_Enter: return held ? KeyAction{} : KeyAction{EditKey::typed, "\r"};
        case Qt::Key_Escape: return KeyAction{EditKey::typed, "\x1b"};
        case Qt::Key_Delete:
            return event->modifiers() == Qt::NoModifier ? KeyAction{EditKey::erase_forward, {}} : KeyAction{};
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return {};
        default: break;
    }
    if (held) return {};
    const QString text = event->text();
    if (text.isEmpty()) return {};
    // One control character rejects the whole text; the control keys the model does receive
    // (backspace, return, escape) were handled in the switch.
    for (QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return {};
    return {EditKey::typed, from_qstring(text)};
}

// The switch ignores modifiers, so Shift+End and Ctrl+Left pass as well and can extend or jump the
// selection.
bool moves_only(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) return true;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return true;
        default: return false;
    }
}

// Pasted text with the model's line ends; a single-line box keeps the first line.
std::string pasted_text(bool single_line) {
    const std::string text = from_qstring(QApplication::clipboard()->text());
    // Without a line end, find_first_of gives npos and the whole text is kept; a text that starts
    // with a line end pastes as empty.
    if (single_line) return text.substr(0, text.find_first_of("\r\n"));
    std::string out;
    out.reserve(text.size());
    // Each kind of line end becomes one CR LF: "a\nb\r\nc" gives "a\r\nb\r\nc". Skipping the LF
    // after a CR keeps a pair from counting as two line ends.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The lock stops paste, cut and forward deletion here, but typed keys reach the model whether the
// box is locked or not.
void run_key(const KeyAction& action, const TextRouting& routing, bool locked, bool single_line,
             const std::function<void()>& copy) {
    switch (action.kind) {
        case EditKey::typed:
            if (routing.type) routing.type(action.typed);
            break;
        case EditKey::paste:
            if (!locked && routing.replace_selection) routing.replace_selection(pasted_text(single_line));
            break;
        case EditKey::cut:
            if (!locked && routing.replace_selection) {
                // The copy comes first because it reads the widget's selection, which the
                // replacement may remove.
                copy();
                routing.replace_selection({});
            }
            break;
        case EditKey::erase_forward:
            if (!locked && routing.erase_forward) routing.erase_forward();
            break;
        case EditKey::other: break;
    }
}

QTextCharFormat char_format(const RunFormat& run, const Font& base) {
    Font font = base;
    font.bold = run.bold;
    font.italic = run.italic;
    font.underline = run.underline;
    QTextCharFormat f;
    // FontPropertiesAll writes every font property, including those that are off, so a plain run
    // also clears the bold or italic of the text it covers.
    f.setFont(to_qfont(font), QTextCharFormat::FontPropertiesAll);
    f.setForeground(QBrush(to_qcolor(run.color)));
    return f;
}

bool same_run(const FormatRun& a, const FormatRun& b) {
    return a.start == b.start && a.length == b.length && a.format == b.format;
}

}  // namespace

// --- TextPaneView ---------------------------------------------------------------------------------

TextPaneView::TextPaneView(TextRouting routing, QWidget* parent)
    : QTextEdit(parent), routing_(std::move(routing)) {
    // Qt may select and move the caret; only the model edits.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptRichText(false);
    // Qt's undo would bring back text that the model no longer holds.
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
    // Composed characters arrive through inputMethodEvent, which needs this attribute even though
    // the interaction flags leave out editing.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    document()->setDocumentMargin(2);
    // Both signals are needed: the caret can move with nothing selected, and a selection can be
    // dropped while the caret stays put. One gesture may therefore report the same range twice.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { report_selection(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] { report_selection(); });
}

void TextPaneView::set_single_line(bool on) {
    single_line_ = on;
    setLineWrapMode(on ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TextPaneView::set_locked(bool on) { locked_ = on; }

// Finds the common head and tail of the old and new texts and replaces only what lies between.
// From "abcd" to "abXYd" the prefix is 2 and the suffix 1, so "c" gives way to "XY". When either
// text is empty, the whole document is set instead.
void TextPaneView::show_text(const std::string& text) {
    if (text == text_) return;
    showing_ = true;
    const std::size_t old_length = text_.size();
    std::size_t prefix = 0;
    std::size_t suffix = 0;
    if (text_.empty() || text.empty()) {
        setPlainText(to_display_lines(text));
    } else {
        const std::size_t shorter = std::min(old_length, text.size());
        prefix = static_cast<std::size_t>(
            std::mismatch(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(shorter), text.begin()).first -
            text_.begin());
        // The suffix may not overlap the prefix: from "aa" to "aaa" the prefix already takes both
        // old characters, so the suffix stays 0 and one "a" is inserted at 2.
        while (suffix < shorter - prefix && text_[old_length - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
        // Never cut between the CR and the LF of a line end: the pane holds the pair as one.
        if (prefix > 0 && text_[prefix - 1] == '\r') --prefix;
        // This index is the first character of the suffix.
        if (suffix > 0 && text_[old_length - suffix] == '\n') --suffix;
        QTextCursor cursor(document());
        // offsets_ still describes the old text, which is what the document holds at this point;
        // it must not be rebuilt before these conversions.
        cursor.setPosition(static_cast<int>(offsets_.to_pane(prefix)));
        cursor.setPosition(static_cast<int>(offsets_.to_pane(old_length - suffix)), QTextCursor::KeepAnchor);
        const std::string_view middle = std::string_view(text).substr(prefix, text.size() - suffix - prefix);
        if (middle.empty()) cursor.removeSelectedText();
        else cursor.insertText(to_display_lines(middle));
    }
    text_ = text;
    offsets_ = PaneOffsets(text_);
    // Replaced text can bring new blocks without the fixed height, so it is applied again.
    if (line_height_ > 0) apply_line_height();
    // The range is in new model offsets: [2, 4) for "abcd" to "abXYd", and empty after a pure
    // deletion. show_runs uses it to format the inserted text.
    changed_from_ = prefix;
    changed_to_ = text_.size() - suffix;
    showing_ = false;
}

void TextPaneView::set_line_height(int pixels) {
    if (pixels == line_height_) return;
    line_height_ = pixels;
    apply_line_height();
}

// Merging changes only the line height and leaves the other block properties alone. A height of 0
// writes SingleHeight, which undoes an earlier fixed height.
void TextPaneView::apply_line_height() {
    QTextBlockFormat format;
    format.setLineHeight(line_height_, line_height_ > 0 ? QTextBlockFormat::FixedHeight : QTextBlockFormat::SingleHeight);
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
}

// Expects text_ and offsets_ to be those of the new text already. The comparison looks at the runs
// and not at `base`, so a change of base font shows on unchanged runs only with `all`.
void TextPaneView::show_runs(const std::vector<FormatRun>& runs, const Font& base, bool all) {
    showing_ = true;
    // One QTextCharFormat is built for each distinct format and shared by its runs, sparing a font
    // conversion per run.
    std::map<std::tuple<Color, bool, bool, bool>, QTextCharFormat> formats;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    const auto apply = [&](const FormatRun& run) {
        const RunFormat& f = run.format;
        auto [it, fresh] = formats.try_emplace(std::tuple(f.color, f.bold, f.italic, f.underline));
        if (fresh) it->second = char_format(f, base);
        cursor.setPosition(static_cast<int>(offsets_.to_pane(run.start)));
        cursor.setPosition(static_cast<int>(offsets_.to_pane(run.start + run.length)), QTextCursor::KeepAnchor);
        cursor.setCharFormat(it->second);
    };
    if (all) {
        for (const FormatRun& run : runs) apply(run);
    } else {
        // Runs that differ from those shown: those between the equal head and the equal tail.
        std::size_t head = 0;
        while (head < runs.size() && head < runs_.size() && same_run(runs[head], runs_[head])) ++head;
        // Tail runs are compared by distance from the end, since an edit before them shifts their
        // starts. If the text grows from 10 to 13, a run of 4 moves from 6 to 9 but stays 4 from
        // the end, so it is not applied again. The old length is read from the last old run, which
        // relies on the runs reaching the end of their text.
        std::size_t tail = 0;
        const std::size_t new_length = text_.size();
        const std::size_t old_length = runs_.empty() ? 0 : runs_.back().start + runs_.back().length;
        // Subtracting head keeps a run from being counted in both head and tail.
        while (tail < runs.size() - head && tail < runs_.size() - head) {
            const FormatRun& a = runs[runs.size() - 1 - tail];
            const FormatRun& b = runs_[runs_.size() - 1 - tail];
            if (a.length != b.length || !(a.format == b.format) || new_length - a.start != old_length - b.start)
                break;
            ++tail;
        }
        for (std::size_t i = head; i < runs.size() - tail; ++i) apply(runs[i]);
        // And the runs over the text that changed, which Qt formatted after its neighbour.
        if (changed_to_ > changed_from_)
            for (const FormatRun& run : runs)
                if (run.start < changed_to_ && run.start + run.length > changed_from_) apply(run);
    }
    cursor.endEditBlock();
    runs_ = runs;
    // The changed range is used up; a further call on the same text compares runs only.
    changed_from_ = changed_to_ = 0;
    showing_ = false;
}

void TextPaneView::show_selection(std::size_t start, std::size_t length, bool scroll) {
    const auto a = static_cast<int>(offsets_.to_pane(start));
    const auto b = static_cast<int>(offsets_.to_pane(start + length));
    const QTextCursor current = textCursor();
    // The last test catches an equal range whose caret stands at its end.
    if (current.selectionStart() != a || current.selectionEnd() != b || current.position() != a) {
        showing_ = true;
        QTextCursor cursor(document());
        // The anchor goes to the end and the caret back to the start, where bring_into_view
        // expects it.
        cursor.setPosition(b);
        cursor.setPosition(a, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        showing_ = false;
    }
    if (scroll) bring_into_view(b);
}

void TextPaneView::bring_into_view(int end) {
    ensureCursorVisible();
    // Qt stops at the first place where the selection shows, on the pane's last line when it came
    // from below: one line more, after it or before it, so that it is read with what surrounds it.
    QScrollBar* bar = verticalScrollBar();
    // Rectangles are in viewport coordinates, so they are read after ensureCursorVisible has
    // scrolled.
    const QRect start = cursorRect();
    QTextCursor end_cursor(document());
    end_cursor.setPosition(end);
    const QRect last = cursorRect(end_cursor);
    const int room = viewport()->height();
    const int line = start.height();
    // With a room of 200, lines of 16 and a one-line selection from 180 to 195, the pane scrolls
    // by 195 + 16 - 200 + 1 = 12, leaving exactly one line below. The min keeps a line above the
    // start of a long selection, even if its end stays out of view.
    if (last.bottom() + line >= room && start.top() - line > 0)
        bar->setValue(bar->value() + std::min(last.bottom() + line - room + 1, start.top() - line));
    else if (start.top() < line)
        bar->setValue(bar->value() - (line - start.top()));
}

void TextPaneView::report_selection() {
    if (showing_ || !routing_.select) return;
    const QTextCursor cursor = textCursor();
    // Both ends are converted before subtracting, because a line end inside the selection is one
    // position in the pane and two in the model: all of "ab\r\ncd" is 0 to 5 here and 0 to 6
    // there.
    const std::size_t start = offsets_.to_model(static_cast<std::size_t>(cursor.selectionStart()));
    const std::size_t end = offsets_.to_model(static_cast<std::size_t>(cursor.selectionEnd()));
    routing_.select(start, end - start);
}

void TextPaneView::keyPressEvent(QKeyEvent* event) {
    const KeyAction action = classify(event);
    if (action.kind == EditKey::other) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    run_key(action, routing_, locked_, single_line_, [this] { copy(); });
}

// Only committed text is passed on. The base class is not called, so Qt inserts nothing itself and
// text still being composed is not shown.
void TextPaneView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && routing_.type) routing_.type(from_qstring(event->commitString()));
    event->accept();
}

// --- ComboLineView --------------------------------------------------------------------------------

ComboLineView::ComboLineView(TextRouting routing, QWidget* parent)
    : QLineEdit(parent), routing_(std::move(routing)) {
    // Unlike the pane, a QLineEdit is editable, so dragging text out or dropping it in would
    // change it without the model.
    setDragEnabled(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);  // its entries would edit behind the model's back
    const auto report = [this] {
        if (showing_ || !routing_.select) return;
        // selectionStart() is -1 when nothing is selected, hence the caret position with a length
        // of 0.
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
        routing_.select(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    };
    connect(this, &QLineEdit::selectionChanged, this, report);
    connect(this, &QLineEdit::cursorPositionChanged, this, report);
}

void ComboLineView::show_text(const std::string& text) {
    // One character a byte on both sides: line ends show as blanks, keeping offsets equal.
    std::string shown = text;
    std::replace_if(shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const QString q = to_qstring(shown);
    // setText moves the caret to the end and drops the selection, so an unchanged text is left
    // alone.
    if (q == this->text()) return;
    showing_ = true;
    setText(q);
    showing_ = false;
}

void ComboLineView::show_selection(std::size_t start, std::size_t length) {
    const int s = static_cast<int>(start);
    const int l = static_cast<int>(length);
    const int current_start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int current_length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    if (current_start == s && current_length == l) return;
    showing_ = true;
    if (l == 0) setCursorPosition(s);
    else setSelection(s, l);
    showing_ = false;
}

void ComboLineView::keyPressEvent(QKeyEvent* event) {
    const KeyAction action = classify(event);
    if (action.kind != EditKey::other) {
        event->accept();
        run_key(action, routing_, false, true, [this] { copy(); });
        return;
    }
    // Everything else is withheld from QLineEdit, which would carry out edits such as Ctrl+Z on
    // its own text.
    if (moves_only(event)) QLineEdit::keyPressEvent(event);
    else event->ignore();  // the combo box takes its own keys (arrows through the list, F4)
}

void ComboLineView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && routing_.type) routing_.type(from_qstring(event->commitString()));
    event->accept();
}

}  // namespace vd
