#include "web_feed_files.h"

namespace station {

QString& CurrentPageName()
{
    static QString name;
    return name;
}

// Seven significant digits, as a single-precision value prints.
QString pageNumberText(double v) { return QString::number(double(float(v)), 'g', 7); }

} // namespace station
