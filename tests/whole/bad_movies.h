#pragma once
// Movies no overlay can play, made with our own writer, and plain ones of one colour and a given length: what the
// whole-station tests put on air.
#include "movie/swf_fixtures.h"
#include "platform/movie/swf_writer.h"
#include "support/special_files.h"
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <lzma.h>

namespace station::testing::whole {

enum class BadMovie {
    EmptyFrame,       // one frame with nothing in it
    Missing,          // a name that leads to no file (a link to nowhere inside a folder)
    EmptyFile,        // no bytes at all
    Fifo,             // a pipe that nobody writes
    Truncated,        // the first half of a packed movie
    RandomBytes,      // noise behind a movie's name
    LzmaBomb,         // ~150 KB of LZMA that inflates to a gigabyte of zeros behind a valid movie
    HugeDictionary,   // a valid LZMA movie whose properties ask for a 4 GB dictionary
    CrashesPage,      // a valid movie whose script doubles a text until the player gives up (Ruffle panics)
};

inline const char* name(BadMovie kind)
{
    switch (kind) {
    case BadMovie::EmptyFrame: return "empty frame";
    case BadMovie::Missing: return "missing";
    case BadMovie::EmptyFile: return "empty file";
    case BadMovie::Fifo: return "FIFO";
    case BadMovie::Truncated: return "truncated";
    case BadMovie::RandomBytes: return "random bytes";
    case BadMovie::LzmaBomb: return "LZMA bomb";
    case BadMovie::HugeDictionary: return "4 GB dictionary";
    case BadMovie::CrashesPage: return "crashes its page";
    }
    return "?";
}

// The stage of the movie that crashes its page: a valid movie, whose own stage an opaque window may show until its
// script makes the player give up.
inline const QColor kCrashingStage(0, 150, 150);

// One colour over the whole stage for `seconds` at 25 frames a second.
inline QByteArray solidMovie(QSize size, QColor colour, double seconds)
{
    TestMovie m;
    m.size = size;
    m.background = colour;
    m.box = colour;
    m.boxRect = QRectF(QPointF(), size);
    m.frames = qMax(1, int(seconds * m.fps + 0.5));
    return m.bytes();
}

namespace detail {

inline void u32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i) out.append(char(v >> (8 * i) & 0xff));
}

// A "ZWS" movie: a valid body followed by `zeros` zero bytes, packed with a fast LZMA preset (zeros pack about
// 7000 to 1), its header declaring nearly 4 GB.
inline QByteArray lzmaBomb(qint64 zeros)
{
    const QByteArray plain = solidMovie({160, 120}, Qt::red, 1);
    const QByteArray body = plain.mid(8);
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, 1);
    opt.ext_flags = 0;
    opt.ext_size_low = opt.ext_size_high = 0;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_filter plainFilter = {LZMA_FILTER_LZMA1, &opt};
    uint8_t props[5] = {};
    if (lzma_properties_encode(&plainFilter, props) != LZMA_OK) return {};
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&strm, filters) != LZMA_OK) return {};
    QByteArray packed, chunk(1 << 20, '\0'), out(1 << 16, '\0');
    auto feed = [&](const QByteArray& in, lzma_action action) {
        strm.next_in = reinterpret_cast<const uint8_t*>(in.constData());
        strm.avail_in = size_t(in.size());
        for (;;) {
            strm.next_out = reinterpret_cast<uint8_t*>(out.data());
            strm.avail_out = size_t(out.size());
            const lzma_ret r = lzma_code(&strm, action);
            packed.append(out.constData(), out.size() - qsizetype(strm.avail_out));
            if (r == LZMA_STREAM_END) return true;
            if (r != LZMA_OK) return false;
            if (strm.avail_in == 0 && action == LZMA_RUN) return true;
        }
    };
    bool ok = feed(body, LZMA_RUN);
    for (qint64 left = zeros; ok && left > 0; left -= chunk.size())
        ok = feed(left >= chunk.size() ? chunk : chunk.left(qsizetype(left)), LZMA_RUN);
    ok = ok && feed({}, LZMA_FINISH);
    lzma_end(&strm);
    if (!ok) return {};
    QByteArray movie("ZWS");
    movie.append(char(8));
    u32(movie, 0xfffffff0u);
    u32(movie, quint32(packed.size()));
    movie.append(reinterpret_cast<const char*>(props), 5);
    return movie + packed;
}

} // namespace detail

// The bytes of a bad movie of the kind; empty for the kinds that are no plain file (missing, FIFO, empty file).
inline QByteArray badMovieBytes(BadMovie kind)
{
    switch (kind) {
    case BadMovie::EmptyFrame: {
        swf::Writer w(8, QSize(160, 120), 25);
        w.showFrame();
        return w.finish();
    }
    case BadMovie::Truncated: {
        TestMovie m;
        m.frames = 100;
        m.movingBox = true;
        m.packing = swf::Packing::Zlib;
        const QByteArray whole = m.bytes();
        return whole.left(whole.size() / 2);
    }
    case BadMovie::RandomBytes: {
        QByteArray noise(8192, '\0');
        QRandomGenerator gen(20261214);
        for (char& c : noise) c = char(gen.bounded(256));
        return noise;
    }
    case BadMovie::LzmaBomb: return detail::lzmaBomb(qint64(1) << 30);
    case BadMovie::HugeDictionary: {
        TestMovie m;
        m.packing = swf::Packing::Lzma;
        QByteArray movie = m.bytes();
        // "ZWS", version, length, packed length, then the properties: a byte, then the dictionary's size.
        for (int i = 13; i < 17; ++i) movie[i] = char(0xff);
        return movie;
    }
    case BadMovie::CrashesPage: return playerBreakingMovie(kCrashingStage);
    case BadMovie::Missing:
    case BadMovie::EmptyFile:
    case BadMovie::Fifo: return {};
    }
    return {};
}

// Writes a bad movie of the kind at path; false when it could not be made. The bomb's bytes are made once.
inline bool makeBadMovie(BadMovie kind, const QString& path)
{
    switch (kind) {
    case BadMovie::Missing:
        return QFile::link(path + QStringLiteral(".gone"), path);
    case BadMovie::Fifo: return makeFifo(path);
    default: break;
    }
    static QByteArray bomb;
    if (kind == BadMovie::LzmaBomb && bomb.isEmpty()) bomb = badMovieBytes(kind);
    const QByteArray bytes = kind == BadMovie::LzmaBomb ? bomb : badMovieBytes(kind);
    if (kind != BadMovie::EmptyFile && bytes.isEmpty()) return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace station::testing::whole
