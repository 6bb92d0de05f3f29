#pragma once
// What the movie player needs to know of a .swf file before it plays it: size, frame rate, frame count, background
// colour and whether it is an ActionScript 3 movie. Compressed movies ("CWS", zlib, and "ZWS", LZMA) are unpacked as
// far as needed.
// Every read is bounded: a short or hostile file gives an invalid or partial result, never a read past its end.
#include "platform/file_start.h"
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

namespace station {

struct SwfInfo {
    bool valid = false;          // a complete header was read
    char signature = 0;          // 'F', 'C' (zlib) or 'Z' (LZMA)
    int version = 0;
    quint32 fileLength = 0;      // length after decompression, as stored
    int xMinTwips = 0, xMaxTwips = 0, yMinTwips = 0, yMaxTwips = 0;
    double frameRate = 0;        // frames per second (8.8 fixed point in the file)
    int frameCount = 0;
    bool as3 = false;            // FileAttributes says ActionScript 3
    bool hasBackground = false;
    QColor background;
    bool hasSound = false;       // a tag plays or defines sound (set by checkSwfFile, which walks every tag)
    // The first few script addresses ("javascript:...") the movie's bytes hold, each cut to its first 64
    // characters (set by checkSwfFile): what the page can refuse without telling who asked.
    QStringList scriptAddresses;

    int widthPixels() const;     // (xMax - xMin) / 20, rounded to the nearest whole number
    int heightPixels() const;
};

// Reads the header of a movie held in memory (the whole file or its start).
SwfInfo readSwfInfo(const QByteArray& bytes);
// Reads the header of a movie file; invalid when the file cannot be read or is not a movie.
SwfInfo readSwfInfoFile(const QString& path);
// True when bytes start like a movie ("FWS", "CWS" or "ZWS").
bool looksLikeSwf(const QByteArray& bytes);


// Inflates a zlib stream, stopping after at most maxOut bytes or at the end of the input; what could be inflated
// before an error is returned.
QByteArray inflatePrefix(const char* data, qsizetype size, qsizetype maxOut);
// Unpacks raw LZMA data as a "ZWS" movie stores it after its 5 bytes of properties, the same way: at most maxOut
// bytes, and what came out before an error.
QByteArray unpackLzmaPrefix(const char* props, const char* data, qsizetype size, qsizetype maxOut);

} // namespace station
