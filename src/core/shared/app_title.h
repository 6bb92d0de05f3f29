#pragma once
// The program's title, as the windows and the exit question show it.
#include <QString>

namespace station {

inline const QString kAppTitle = QStringLiteral("Merivon 6.0");

} // namespace station
