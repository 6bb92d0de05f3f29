#pragma once
// What the station tells the operator of a file it cannot show.
#include "platform/file_start.h"
#include <QString>

namespace station::shared {

// Tells the operator why the file at path cannot be shown after a read that went as `how` (nothing for Read), in a
// notice that waits for no one: the texts the movie header reader has always given. A good read (Read) ends what was
// told of the file, so that it is told again when it breaks again.
void noticeUnreadable(FileStart how, const QString& path);
// True when the file at path can be read; otherwise says so as noticeUnreadable does. For what is read later by
// someone else (a movie handed to the movie control), so that the operator hears of a bad file all the same.
bool readableOrNoticed(const QString& path);

} // namespace station::shared
