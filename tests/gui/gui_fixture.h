#pragma once
// Helpers of the front-end tests: a model window mirrored by a FrontEnd at a fixed scale (15 twips
// a pixel, so that pixel positions are exact), answers for modal dialogs, and image checks.

#include "gui/container_widget.h"
#include "gui/front_end.h"
#include "gui/qt_text.h"
#include "platform/scripted_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QImage>
#include <QKeyEvent>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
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

// A scratch folder per test.
inline std::filesystem::path scratch_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = std::filesystem::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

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
