#pragma once
// Helpers of the front-end tests: a model window mirrored by a FrontEnd at a fixed scale (15 twips
// a pixel, so that pixel positions are exact), answers for modal dialogs, and image checks.

#include "gui/caption_fit.h"
#include "gui/container_widget.h"
#include "gui/front_end.h"
#include "gui/qt_text.h"
#include "layout_check.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch.h"
#include "platform/scripted_dialogs.h"
#include "platform/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>
#include <QPointer>
#include <QImage>
#include <QKeyEvent>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vd::testing {

inline const TwipScale test_scale{15.0};

// Runs `act` on the next modal dialog as soon as it is up (from inside its own event loop). A
// dialog that `act` leaves open (a failed assertion in it) is closed, so the test ends.
inline void when_dialog(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        const QPointer<QWidget> guard(dialog);
        act(dialog);
        if (auto* left_open = qobject_cast<QDialog*>(guard.data()); left_open && left_open->isVisible())
            left_open->reject();
    });
    timer->start();
}

// Types `text` into `widget` one key at a time, as a keyboard would, accented letters included.
inline void type_text(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
        QKeyEvent press(QEvent::KeyPress, ch.unicode() < 128 ? key : Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, ch.unicode() < 128 ? key : Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// How many different colours an image holds; a blank image holds one.
inline int distinct_colors(const QImage& image) {
    QSet<QRgb> seen;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) seen.insert(rgb.pixel(x, y));
    return static_cast<int>(seen.size());
}

// Every caption that the window shows fits its control, measured in the fonts the front end draws
// with: an option or check box's text beside its indicator (Qt's own size hint), a button's text
// inside its bevel, a painted label's text wrapped inside its rectangle, a frame's caption between
// its corners, the lines printed in a picture box before its right edge. Fails naming each control
// whose caption is cut or spills out.
inline void expect_captions_fit(const WindowView& view) {
    const Window& w = view.model();
    for (std::size_t i = 0; i < w.control_slots(); ++i) {
        const auto id = static_cast<ControlId>(i);
        if (!w.is_loaded(id)) continue;
        const Control& c = w.get(id);
        if ((c.text.empty() && c.kind != ControlKind::picture_box) || !c.visible) continue;
        const QString text = to_display_lines(c.text);
        std::string cut;  // what is wrong, empty when the caption fits
        if (c.kind == ControlKind::label) {
            const ContainerWidget* container = view.container_of(id);
            if (!container || !(container == view.surface() || container->isVisibleTo(&view))) continue;
            if (c.auto_size && !c.word_wrap) continue;  // sized to its caption
            const int border = c.border_style != 0 ? 1 : 0;
            const QRectF room = QRectF(container->painted_rect(id)).adjusted(border, border, -border, -border);
            const QFontMetricsF metrics(container->label_font(id, c));
            const QRectF needed = metrics.boundingRect(QRectF(room.topLeft(), QSizeF(room.width(), 1e6)),
                                                       Qt::TextShowMnemonic | Qt::TextWordWrap, text);
            // The last line may lose the tails of its descenders, not its letters.
            if (needed.width() > room.width() + 0.5 || needed.height() - metrics.descent() > room.height() + 0.5)
                cut = "needs " + std::to_string(needed.width()) + " x " + std::to_string(needed.height()) + " in " +
                      std::to_string(room.width()) + " x " + std::to_string(room.height());
        } else {
            QWidget* widget = view.widget_of(id);
            if (!widget || !widget->isVisibleTo(&view)) continue;
            const QFontMetricsF metrics(widget->font());
            const QSizeF inner = metrics.size(Qt::TextShowMnemonic, text);
            if (c.kind == ControlKind::option_button || c.kind == ControlKind::check_box) {
                if (widget->sizeHint().width() > widget->width() || inner.height() > widget->height())
                    cut = "needs " + std::to_string(widget->sizeHint().width()) + " in " + std::to_string(widget->width());
            } else if (c.kind == ControlKind::command_button) {
                QStyleOptionButton option;
                option.initFrom(widget);
                const QRect contents = widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
                if (inner.width() > contents.width() || inner.height() > contents.height())
                    cut = "needs " + std::to_string(inner.width()) + " in " + std::to_string(contents.width());
            } else if (c.kind == ControlKind::picture_box) {
                // The lines printed in it end before its right edge.
                const auto* picture = static_cast<const ContainerWidget*>(widget);
                const QPoint origin = picture->inner_origin();
                const int room_width = widget->width() - 2 * origin.x();
                for (const DrawItem& item : std::get<PictureState>(c.detail).items) {
                    if (item.kind != DrawItem::Kind::text || item.text.empty()) continue;
                    const int x = view.scale().px(item.x1);
                    const int y = view.scale().px(item.y1);
                    if (x < 0 || x >= room_width || y < 0 || y >= widget->height() - 2 * origin.y()) continue;
                    const QString line = to_qstring(item.text);
                    const QFont font = printed_text_font(to_qfont(item.font), line, room_width - x);
                    const double end = x + QFontMetricsF(font).horizontalAdvance(line);
                    if (end > room_width)
                        cut += "\"" + to_utf8(item.text) + "\" ends at " + std::to_string(end) + " of " + std::to_string(room_width) + "; ";
                }
            } else if (c.kind == ControlKind::frame && c.border_style != 0) {
                const auto* frame = static_cast<const ContainerWidget*>(widget);
                const double needed = QFontMetricsF(frame->frame_caption_font(c)).horizontalAdvance(text);
                if (needed > widget->width() - 16)
                    cut = "needs " + std::to_string(needed) + " in " + std::to_string(widget->width() - 16);
            }
        }
        if (!cut.empty())
            ADD_FAILURE() << "caption cut: " << w.control_label(id) << " \"" << to_utf8(c.text) << "\" " << cut;
    }
}

// The screenshot of a panel test: `part` (the whole window when null) grabbed and saved as
// <screenshots>/<name>.png, after checking that every caption of the window fits its control and
// that nothing the window shows is cut or covered.
inline QImage screenshot(WindowView& view, const std::string& name, QWidget* part = nullptr) {
    expect_captions_fit(view);
    expect_nothing_hidden(view);
    const QImage image = (part ? part : &view)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::filesystem::path file = std::filesystem::path(VIRDALON_SCREENSHOTS) / (name + ".png");
    std::filesystem::create_directories(file.parent_path());
    image.save(QString::fromStdString(file.string()));
    return image;
}

// A scratch folder per test.
inline std::filesystem::path scratch_folder() { return test_scratch_folder(); }

// A model window of the test's own, shown by a front end.
class ViewFixture : public ::testing::Test {
protected:
    // Mirrors the window as built so far and shows it.
    WindowView& show() {
        if (window.width() == 0) {
            window.set_width(12000);
            window.set_height(9000);
        }
        front = std::make_unique<FrontEnd>(dispatcher, std::vector<Window*>{&window}, test_scale);
        window.show();
        front->sync();
        return *front->view(window.name());
    }
    WindowView& view() { return *front->view(window.name()); }
    QWidget* widget(std::string_view name, int index = -1) {
        return view().widget_of(*window.find(name, index));
    }
    // Runs `command` as a user's input would (through the dispatcher), then syncs.
    void run(const std::function<void()>& command) { front->run_input(command); }

    void TearDown() override {
        if (front) {
            EXPECT_EQ(front->harness_failure(), "");
        }
    }

    ScriptedDialogs dialogs;
    Dispatcher dispatcher{dialogs};
    Window window{"Essai"};
    std::unique_ptr<FrontEnd> front;
};

}  // namespace vd::testing
