#pragma once
// A movie is checked whole before it reaches the player: the player trusts the length a movie declares and unpacks
// all of it into memory, so one hostile file (a packed movie declaring gigabytes, an LZMA dictionary of 4 GB, a
// small file that unpacks without end) could take the page's process, and with it every movie of the window, down.
// The check streams through the file in small pieces and never holds more than a piece of it unpacked.
#include "swf_header.h"
#include <QString>

namespace station {

// The most a movie may unpack to (its declared length); far above any logo, clock or advertisement.
constexpr quint32 kMovieSizeLimit = 64u * 1024 * 1024;

// Walks the whole movie at path (its header read already into info): "" when it may be played, or why not. Sets
// info.hasSound when a tag of the movie plays sound, and info.scriptAddresses.
QString checkSwfFile(const QString& path, SwfInfo& info);

// What checkSwfFile found for the file at path, when it has checked it as it is now: true, with why and info set.
// Both may be called from any thread.
bool checkedBefore(const QString& path, SwfInfo& info, QString& why);

// The same over a movie held in memory (tests, fuzzing).
QString checkSwfBytes(const QByteArray& bytes, SwfInfo& info);

} // namespace station
