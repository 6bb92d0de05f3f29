#pragma once
// What the movie player needs to know of a .swf file before it plays it: size, frame rate, frame count, background
// colour and whether it is an ActionScript 3 movie. Compressed movies ("CWS", zlib, and "ZWS", LZMA) are unpacked as
// far as needed.
// Every read is bounded: a short or hostile file gives an invalid or partial result, never a read past its end.
#include <QByteArray>
#include <QColor>
#include <QString>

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

    int widthPixels() const;     // (xMax - xMin) / 20, rounded to the nearest whole number
    int heightPixels() const;
};

// Reads the header of a movie held in memory (the whole file or its start).
SwfInfo readSwfInfo(const QByteArray& bytes);
// Reads the header of a movie file; invalid when the file cannot be read or is not a movie.
SwfInfo readSwfInfoFile(const QString& path);
// True when bytes start like a movie ("FWS", "CWS" or "ZWS").
bool looksLikeSwf(const QByteArray& bytes);

// How reading the start of a file went.
enum class FileStart { Read, NotAFile, Empty, Failed };
// Reads up to maxBytes from the start of the file at path into out. Only a regular file is read: a path that cannot
// be opened (missing, not permitted) or names a FIFO, a folder, a device or a socket is NotAFile, found without
// blocking (a FIFO named like a movie would otherwise hold the user-interface thread until something writes to it). The bytes are copied, never mapped: a file that shrinks under
// a mapping kills the program when the lost part is touched. Empty: a regular file with nothing in it.
FileStart readFileStart(const QString& path, qsizetype maxBytes, QByteArray& out);

// Inflates a zlib stream, stopping after at most maxOut bytes or at the end of the input; what could be inflated
// before an error is returned.
QByteArray inflatePrefix(const char* data, qsizetype size, qsizetype maxOut);
// Unpacks raw LZMA data as a "ZWS" movie stores it after its 5 bytes of properties, the same way: at most maxOut
// bytes, and what came out before an error. unpackedSize is the length the movie gives for its body, all ones when
// it is not known (the data then ends with an end marker).
QByteArray unpackLzmaPrefix(const char* props, const char* data, qsizetype size, quint64 unpackedSize,
                            qsizetype maxOut);

} // namespace station
