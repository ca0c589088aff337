/*
 * Checks that a rich text pane stays an exact picture of its model. Each test changes the model
 * inside run(), then looks at the Qt widget; one also sends keys to the widget and reads the
 * selection back from the model. The shared comparison goes through PaneOffsets, because the model
 * counts CR LF as two characters and the pane as one. Fixed edits, a long random sequence and
 * scrolling to a far selection are covered in turn.
 */
#include "gui/text_views.h"
#include "gui_fixture.h"
#include "platform/text.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace vd;
using vd::testing::ViewFixture;

namespace {

class RichPane : public ViewFixture {
protected:
    // The control is placed and sized before show(), and its widget is fetched afterwards. The
    // cast relies on a rich_text control being drawn by a TextPaneView. A smaller height gives a
    // pane that has to scroll sooner.
    TextPaneView* make_pane(double height = 3000) {
        ControlRef r = window.add(ControlKind::rich_text, "Texte");
        r.move(0, 0, 6000, height);
        r.set_locked(true);
        show();
        return static_cast<TextPaneView*>(widget("Texte"));
    }
    ControlRef pane_model() { return window.control("Texte"); }

    // The pane holds the model's text, every character in the model's format, and its selection.
    ::testing::AssertionResult pane_matches(TextPaneView* pane) {
        const ControlRef m = pane_model();
        const std::string& text = m.text();
        if (pane->toPlainText() != to_qstring(pane_text(text)))
            return ::testing::AssertionFailure() << "text differs";
        const PaneOffsets offsets(text);
        QTextCursor cursor(pane->document());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') continue;  // a line end has no character format
            // A cursor reports the format of the character before it, hence the + 1: the format of
            // character 0 is read at position 1.
            cursor.setPosition(static_cast<int>(offsets.to_pane(i)) + 1);
            const QTextCharFormat f = cursor.charFormat();
            const RunFormat want = m.format_at(i);
            const bool bold = f.fontWeight() >= QFont::Bold;
            if (f.foreground().color() != to_qcolor(want.color) || bold != want.bold ||
                f.fontUnderline() != want.underline || f.fontItalic() != want.italic)
                return ::testing::AssertionFailure() << "format differs at offset " << i;
        }
        const QTextCursor shown = pane->textCursor();
        // Start and end are the ordered bounds of the selection, so this does not tell at which
        // end the caret stands; the first test checks that separately.
        if (static_cast<std::size_t>(shown.selectionStart()) != offsets.to_pane(m.sel_start()) ||
            static_cast<std::size_t>(shown.selectionEnd()) != offsets.to_pane(m.sel_start() + m.sel_length()))
            return ::testing::AssertionFailure() << "selection differs";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(RichPane, RunsSelectionAndCaretLandOnTheModelOffsets) {
    TextPaneView* pane = make_pane();
    // Literals named before they are joined: clang 14 crashes on a "..."_w inside a string built in an
    // initializer.
    constexpr std::string_view first_lines = "Premier paragraphe\r\nDeuxième ligne en gras\r\n\r\n"_w;
    constexpr std::string_view last_line = "Troisième : le mot rouge ici"_w;
    const std::string text = std::string(first_lines) + std::string(last_line);
    const std::size_t bold_at = text.find("gras");
    const std::size_t red_at = text.find("rouge");
    run([&] {
        ControlRef r = pane_model();
        r.set_text(text);
        r.select(bold_at, 4);
        r.set_sel_bold(true);
        r.select(red_at, 5);
        r.set_sel_color(rgb(255, 0, 0));
        // The search stops short of the accented letter. The length 9 covers "Troisième" because
        // these literals hold one byte per character, which the byte-by-character comparison in
        // pane_matches also needs.
        r.select(text.find("Troisi"), 9);
        r.set_sel_underline(true);
        // Each formatting call works on the current selection, so the word is selected once more
        // to leave a known final selection for the checks below.
        r.select(red_at, 5);
    });
    EXPECT_TRUE(pane_matches(pane));
    EXPECT_EQ(pane->textCursor().selectedText(), "rouge");
    EXPECT_EQ(pane->textCursor().position(), pane->textCursor().selectionStart());  // caret at the start

    // What the user selects comes back in model offsets, a line end counting two.
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(pane_model().sel_start(), text.size());
    // Back to the start first, so that Shift+Down extends the selection from offset 0.
    QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(pane_model().sel_start(), 0u);
    // The first line has 18 characters and its CR LF counts two, so the model selection is 20
    // long, although the pane selects 19.
    EXPECT_EQ(pane_model().sel_length(), text.find("Deux"));
}

TEST_F(RichPane, EditsAndFormattingInAnyOrderKeepThePaneExact) {
    TextPaneView* pane = make_pane();
    // The seed is fixed and the draws use plain remainders instead of library distributions, whose
    // results may differ between implementations. A failing step therefore comes back at the same
    // number.
    std::mt19937 random(20240611);
    constexpr std::string_view e_acute = "é"_w, oeuf = "œuf"_w;
    // CR and LF also occur alone, so two neighbouring fragments can join into one line end, and an
    // insertion can split an existing pair.
    const std::vector<std::string> fragments = {"a", "mot ", std::string(e_acute), "\r\n", std::string(oeuf), "\n", "\r"};
    const std::vector<Color> colours = {colors::black, rgb(255, 0, 0), rgb(0, 0, 255)};
    const auto some_text = [&] {
        std::string t;
        // Between 0 and 4 fragments. An empty result is wanted too: it makes set_sel_text a plain
        // deletion and set_text a clearing of the pane.
        for (int n = static_cast<int>(random() % 5); n > 0; --n) t += fragments[random() % fragments.size()];
        return t;
    };
    for (int step = 0; step < 400; ++step) {
        const unsigned op = random() % 10;
        run([&] {
            ControlRef r = pane_model();
            const std::size_t length = r.text().size();
            // Any offset from 0 to the length may come up, the middle of a CR LF included. An
            // empty text gives 0 and avoids a pointless draw.
            const std::size_t start = length ? random() % (length + 1) : 0;
            const std::size_t count = length - start ? random() % (length - start + 1) : 0;
            r.select(start, count);
            switch (op) {
                case 0: case 1: r.set_sel_color(colours[random() % colours.size()]); break;
                case 2: r.set_sel_bold(random() % 2 == 0); break;
                case 3: r.set_sel_underline(random() % 2 == 0); break;
                case 4: r.set_sel_italic(random() % 2 == 0); break;
                case 5: case 6: r.set_sel_text(some_text()); break;
                case 7: case 8:  // append at the end in a colour of its own, as the commands fill a pane
                    // The random selection is replaced by an empty one at the end. The colour is
                    // set before the text, so that it applies to what is inserted next and not to
                    // what is already there.
                    r.select(length, 0);
                    r.set_sel_color(colours[random() % colours.size()]);
                    r.set_sel_text(some_text() + "\r\n");
                    break;
                default: r.set_text(some_text()); break;
            }
        });
        // Compared after every step and stopped at the first difference, since each step works on
        // the text left by the one before and later failures would only repeat it.
        ASSERT_TRUE(pane_matches(pane)) << "after step " << step << " (operation " << op << ")";
    }
}

TEST_F(RichPane, SelectingFarDownScrollsTheSelectionIntoView) {
    TextPaneView* pane = make_pane(1500);
    std::string text;
    for (int line = 0; line < 300; ++line) text += "ligne " + std::to_string(line) + "\r\n";
    run([&] {
        pane_model().set_text(text);
        pane_model().select(text.find("ligne 250"), 9);
    });
    const int far_down = pane->verticalScrollBar()->value();
    // The scroll bar has moved by more than one visible height, so the line could not have been in
    // view at the start.
    EXPECT_GT(far_down, pane->viewport()->height());
    EXPECT_TRUE(pane->viewport()->rect().contains(pane->cursorRect().center()));
    EXPECT_EQ(pane->textCursor().selectedText(), "ligne 250");
    // Brought up from below, the selection shows with the line after it; brought down from above,
    // with the line before it: a word is read with what surrounds it.
    const QRect below = pane->cursorRect();
    // cursorRect is in viewport coordinates. One more line of the same height must fit under the
    // caret's line.
    EXPECT_LE(below.bottom() + below.height(), pane->viewport()->height());
    run([&] { pane_model().select(text.find("ligne 200"), 9); });
    const QRect above = pane->cursorRect();
    EXPECT_GE(above.top(), above.height());
    EXPECT_TRUE(pane->viewport()->rect().contains(above));
    run([&] { pane_model().select(0, 0); });
    // Selecting offset 0 must bring the pane back to within one visible height of the top; the
    // exact scroll value is left open.
    EXPECT_LT(pane->verticalScrollBar()->value(), pane->viewport()->height());
    EXPECT_TRUE(pane->viewport()->rect().contains(pane->cursorRect().center()));
}

}  // namespace
