#pragma once
// Text boxes, rich-text panes and the edit field of a combo box. The model holds the text: these
// widgets show it, let Qt move the caret and the selection (reported back to the model), and hand
// every edit (a typed key, a paste, a cut, a deletion) to the model, whose key-press and change
// events run before the text changes on screen. Offsets cross the boundary through PaneOffsets, as
// the model counts a CR LF line end as two characters and a pane as one.

#include "gui/pane_offsets.h"
#include "platform/controls/font.h"
#include "platform/controls/rich_text.h"

#include <QLineEdit>
#include <QTextEdit>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// What an edit widget asks of the model. Texts are Windows-1252.
struct TextRouting {
    std::function<void(std::string_view typed)> type;              // key presses, one per character
    std::function<void(std::string_view text)> replace_selection;  // paste, cut
    std::function<void()> erase_forward;                           // the Delete key
    std::function<void(std::size_t start, std::size_t length)> select;  // caret or selection moved
};

// A text box (single or multi-line) or a rich-text pane.
class TextPaneView : public QTextEdit {
public:
    TextPaneView(TextRouting routing, QWidget* parent);

    void set_single_line(bool on);
    void set_locked(bool on);
    bool locked() const { return locked_; }

    // Shows `text`, replacing only the part that differs from what is shown, so that a pane filled by
    // appending does not rebuild its whole document each time.
    void show_text(const std::string& text);
    // Applies formatting runs over the text shown (rich-text panes); with `all`, every run, else only
    // those that differ from the runs shown last and those over the text changed since.
    void show_runs(const std::vector<FormatRun>& runs, const Font& base, bool all);
    // Selects [start, start + length) in model offsets, the caret at the start; with `scroll`, brings
    // it into view with a line of text after it (or before it, when it came from above).
    void show_selection(std::size_t start, std::size_t length, bool scroll);
    // Every line `pixels` high (0: the font's own height), kept as the text changes.
    void set_line_height(int pixels);

    const PaneOffsets& offsets() const { return offsets_; }
    // The model text being shown.
    const std::string& model_text() const { return text_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void report_selection();
    // Scrolls the selection from the caret to the pane offset `end` into view, with a line of context.
    void bring_into_view(int end);

    TextRouting routing_;
    void apply_line_height();
    bool locked_ = false;
    bool single_line_ = false;
    int line_height_ = 0;
    bool showing_ = false;  // true while the model's state is being shown: no report back
    std::string text_;
    PaneOffsets offsets_;
    std::vector<FormatRun> runs_;
    std::size_t changed_from_ = 0, changed_to_ = 0;  // model range changed by the last show_text
};

// The edit field of a combo box.
class ComboLineView : public QLineEdit {
public:
    explicit ComboLineView(TextRouting routing, QWidget* parent = nullptr);
    void show_text(const std::string& text);
    void show_selection(std::size_t start, std::size_t length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    TextRouting routing_;
    bool showing_ = false;
};

}  // namespace vd
