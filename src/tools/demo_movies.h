#pragma once
// The demo station's movies, written with our own movie writer: a clock that shows the local time, the news ticker
// that runs the text the ticker window gives it, and a sticker. All are ActionScript 2 movies.
#include <QByteArray>
#include <QSize>
#include <QString>

namespace station::demo {

// The local time as "hh:mm:ss" in a text bound to the variable `time`, set from `new Date()` on every frame; two
// frames a second, looping.
QByteArray clockMovie(QSize size = {240, 64});

// The text of the variable `text1` (what the ticker window sets) runs from right to left across a band, behind a
// "NEWS" label at its left end; the position comes from the time played, so a slow frame does not slow the text.
QByteArray tickerMovie(QSize size = {1280, 56}, double pixelsPerSecond = 120);

// A coloured band with a word on it and a light beside the word that blinks once a second. What lies around the
// band is left undrawn.
QByteArray stickerMovie(QSize size = {200, 80}, const QString& word = QStringLiteral("LIVE"));

// An advertisement for the movie-ad rotations: a coloured stage with a word, and a white square that crosses it once
// over `seconds`, 12 frames a second (the rotation moves on when the last frames are reached). With `opens`, its first
// frame asks for that address in a new window, as an advertiser's ad may: the station refuses and names it. With
// `stops`, it stops on its first frame and never ends: the rotation takes it off after its length and a margin.
QByteArray adMovie(QSize size = {320, 180}, const QString& word = QStringLiteral("AD"), double seconds = 4,
                   const QString& opens = {}, bool stops = false);

} // namespace station::demo
