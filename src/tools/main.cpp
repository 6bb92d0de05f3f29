// merivon-movies: writes the demo station's movies.
//   merivon-movies clock|ticker|sticker <file.swf> [WIDTHxHEIGHT]
//   merivon-movies ad <file.swf> [WIDTHxHEIGHT [WORD [SECONDS [ADDRESS]]]]   (ADDRESS: asked for on its first frame)
//   merivon-movies stuck-ad <file.swf> [WIDTHxHEIGHT [WORD [SECONDS]]]        (stops on its first frame)
// The file is written under a temporary name and renamed, so a station never sees half a movie.
#include "demo_movies.h"
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>

using namespace station;

int main(int argc, char** argv)
{
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QSize size;
    if (argc > 3) {
        const auto m = QRegularExpression(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$")).match(QString::fromLocal8Bit(argv[3]));
        if (m.hasMatch()) size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        if (size.isEmpty()) {
            std::fprintf(stderr, "merivon-movies: the size is WIDTHxHEIGHT in pixels, not %s\n", argv[3]);
            return 2;
        }
    }
    QByteArray movie;
    if (kind == QLatin1String("clock")) movie = size.isValid() ? demo::clockMovie(size) : demo::clockMovie();
    else if (kind == QLatin1String("ticker")) movie = size.isValid() ? demo::tickerMovie(size) : demo::tickerMovie();
    else if (kind == QLatin1String("sticker")) movie = size.isValid() ? demo::stickerMovie(size) : demo::stickerMovie();
    else if (kind == QLatin1String("ad") || kind == QLatin1String("stuck-ad")) {
        const QString word = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("AD");
        bool ok = true;
        const double seconds = argc > 5 ? QString::fromLocal8Bit(argv[5]).toDouble(&ok) : 4;
        const bool stuck = kind == QLatin1String("stuck-ad");
        const QString opens = argc > 6 && !stuck ? QString::fromLocal8Bit(argv[6]) : QString();
        if (ok && seconds > 0 && seconds <= 600)
            movie = demo::adMovie(size.isValid() ? size : QSize(320, 180), word, seconds, opens, stuck);
    }
    const int most = kind == QLatin1String("ad") ? 7 : kind == QLatin1String("stuck-ad") ? 6 : 4;
    if (movie.isEmpty() || file.isEmpty() || argc > most) {
        std::fprintf(stderr, "usage: merivon-movies clock|ticker|sticker <file.swf> [WIDTHxHEIGHT]\n"
                             "       merivon-movies ad <file.swf> [WIDTHxHEIGHT [WORD [SECONDS [ADDRESS]]]]\n"
                             "       merivon-movies stuck-ad <file.swf> [WIDTHxHEIGHT [WORD [SECONDS]]]\n");
        return 2;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(movie) != movie.size() || !out.commit()) {
        std::fprintf(stderr, "merivon-movies: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}
