// What the movie pages cost the program's own process beside their page's: the engine's helpers they wake.
#include "movie_window.h"
#include "swf_fixtures.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

// Ruffle asks for the gamepads as it plays; the engine answers the first ask with a thread in the program's own
// process that polls the machine's game controllers many times a second for good. The pages never let it start.
TEST_F(MovieWindow, PlayingMoviesNeverStartsTheEnginesGamepadPolling)
{
    auto threadNames = [] {
        QStringList names;
        for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(QStringLiteral("/proc/self/task/%1/comm").arg(t));
            if (f.open(QIODevice::ReadOnly)) names << QString::fromUtf8(f.readAll().trimmed());
        }
        return names;
    };
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    TestMovie movie;
    movie.frames = 10;
    movie.movingBox = true;
    m->setMovie(movie.save(path("moving.swf")));
    ASSERT_TRUE(waitFor([&] { return m->totalFrames() == 10; }, kLoadTimeout));
    // Some laps of the movie: Ruffle has asked by then, frame after frame.
    int laps = 0, last = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            const int f = m->currentFrame();
            if (f < last) ++laps;
            last = f;
            return laps >= 3;
        },
        20s));
    const QStringList names = threadNames();
    EXPECT_FALSE(names.contains(QStringLiteral("Gamepad polling"))) << names.join(' ').toStdString();
}
