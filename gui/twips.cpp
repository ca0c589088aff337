/*
 * Turns the primary screen's logical resolution into twips per pixel: 144 dots per inch gives 10.
 */
#include "gui/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace vd {

TwipScale TwipScale::of_screen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return TwipScale{dpi > 0 ? 1440.0 / dpi : 15.0};
}

}  // namespace vd
