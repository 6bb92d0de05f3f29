#pragma once
// The program's folder (the folder of the executable unless set otherwise, as tests do). Every file of the station
// lies below it. Kept apart from the platform so that the settings store can find its files without it.
#include <QString>

namespace station {

QString appFolder();                      // without a closing separator
void setAppFolder(const QString& folder);

} // namespace station
