/*
 * Forwards each call to the application's QClipboard and keeps no copy, so text() also returns
 * what other programs put there.
 */
#include "gui/qt_clipboard.h"

#include "gui/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vd {

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::set_text(std::string_view text) { QGuiApplication::clipboard()->setText(to_qstring(text)); }

std::string QtClipboard::text() const { return from_qstring(QGuiApplication::clipboard()->text()); }

}  // namespace vd
