#include "gui/qt_text.h"

#include "gui/pane_offsets.h"
#include "platform/files.h"
#include "platform/text.h"

#include <QByteArray>
#include <QStringList>

namespace vd {

QString to_qstring(std::string_view cp1252) {
    const std::string utf8 = to_utf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string from_qstring(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return from_typed_utf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString to_display_lines(std::string_view cp1252) { return to_qstring(pane_text(cp1252)); }

QColor to_qcolor(Color color) {
    return QColor(static_cast<int>(red_of(color)), static_cast<int>(green_of(color)),
                  static_cast<int>(blue_of(color)));
}

namespace {
// Design fonts whose every character has one width: panes that line words up in columns use them,
// so their stand-in must keep that.
bool fixed_pitch(std::string_view name) {
    for (const std::string_view fixed : {"Courier New", "Courier", "Lucida Console", "Consolas"})
        if (same_name(name, fixed)) return true;
    return false;
}
}  // namespace

QFont to_qfont(const Font& font) {
    QFont q;
    const bool fixed = fixed_pitch(font.name);
    // The stand-in of a proportional design face is the condensed cut of DejaVu Sans: at the same
    // size, the plain cut is a sixth wider than the faces the designs were measured for.
    q.setFamilies(fixed ? QStringList{to_qstring(font.name), QStringLiteral("DejaVu Sans Mono")}
                        : QStringList{to_qstring(font.name), QStringLiteral("DejaVu Sans Condensed"),
                                      QStringLiteral("DejaVu Sans")});
    q.setStyleHint(fixed ? QFont::Monospace : QFont::SansSerif);
    q.setPointSizeF(font.size > 0 ? font.size : 8.25);
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    return q;
}

}  // namespace vd
