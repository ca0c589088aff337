#pragma once
// The boundary between the model's Windows-1252 text, colours and fonts and Qt's. Text always goes
// through UTF-8 with the project's converters: Qt's Latin-1 conversions would turn 0x80-0x9F (the
// euro sign, œ, curly quotes) into control characters.

#include "platform/controls/color.h"
#include "platform/controls/font.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <string>
#include <string_view>

namespace vd {

QString to_qstring(std::string_view cp1252);
// What the user typed or pasted, converted as imported text is: a letter that Windows-1252 lacks
// becomes its base letter, another character that the set lacks leaves nothing.
std::string from_qstring(const QString& text);

// Text for a widget that shows lines: every CR LF, lone CR or lone LF becomes "\n".
QString to_display_lines(std::string_view cp1252);

QColor to_qcolor(Color color);
// The model's fonts name Windows families; a family missing here falls back to DejaVu Sans Mono
// for a fixed-pitch face, else to DejaVu Sans Condensed (then DejaVu Sans), at the same size.
QFont to_qfont(const Font& font);

}  // namespace vd
