#pragma once
// What a player can tell about an item before it opens it: a local file that is not there, is no regular file (a
// folder, a pipe, a device), cannot be read or holds nothing can never play. Such an item counts as ended at once, so
// the station moves on to the next programme instead of resting on it.
#include <QString>

namespace station {

// True for a text that names a stream by its scheme ("http://...", "av://..."): nothing about it can be known
// before it is opened.
bool isStreamUrl(const QString& url);

// Why the item can never play, or "" when it may (a stream, or a readable non-empty regular file).
QString whyUnplayable(const QString& url);

} // namespace station
