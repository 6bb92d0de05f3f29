#pragma once
// Unpacking the body of a packed movie ("CWS": zlib, "ZWS": LZMA) piece by piece, never holding more than a piece
// of it: the header reader takes its first bytes, the whole-movie check walks all of it.
#include <QByteArray>
#include <QString>
#include <functional>

namespace station::swf {

// Reads up to n bytes; 0 at the end, -1 on an error.
using Reader = std::function<qsizetype(char*, qsizetype)>;
// Takes the next unpacked piece; false when it wants no more.
using Sink = std::function<bool(const char*, qsizetype)>;

constexpr qsizetype kUnpackPiece = 64 * 1024;

// Both give "" or what went wrong; what came out before an error has reached the sink.
QString unpackZlib(const Reader& read, const Sink& sink);
// props: the 5 bytes of LZMA properties. reach: the most the body can be long; no data of it reaches further back,
// so the dictionary is held to it (a hostile dictionary size asks for no more memory than that).
QString unpackLzma(const Reader& read, const uchar props[5], quint64 reach, const Sink& sink);

// Reads bytes from `from` on.
Reader bytesReader(const QByteArray& bytes, qsizetype from = 0);

} // namespace station::swf
