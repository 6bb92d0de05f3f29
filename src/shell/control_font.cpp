/*
 * Builds the control windows' 8 pt condensed face and sets it as the application-wide default
 * font.
 */
#include "control_font.h"
#include <QApplication>

namespace station {

QFont controlFont()
{
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    f.setPointSizeF(8);
    return f;
}

void useControlFont() { QApplication::setFont(controlFont()); }

} // namespace station
