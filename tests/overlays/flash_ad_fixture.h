#pragma once
// Stand-ins for the movie-ad rotations: a movie control whose frame counters run on the fake clock as a playing
// movie's do, and a category folder of ads beside the program.
#include "support/fake_platform.h"
#include <QHash>
#include <QStringList>
#include <cmath>

namespace station::testing {

// FakeMovie with counters that follow the clock: each movie path plays at its own rate and length from the moment
// it is given, loops, and may stop at a frame (a movie that ends in a stop) or show nothing at all (total 0).
class ClockMovie : public FakeMovie {
public:
    struct Ad {
        int total = 100;
        double fps = 25;
        int stopsAt = -1;   // the frame it stays on, -1 to loop
    };
    explicit ClockMovie(Clock& clock) : FakeMovie(nullptr), clock_(clock) {}
    void setMovie(const QString& path) override
    {
        FakeMovie::setMovie(path);
        loadedAt_ = clock_.elapsedMicros();
    }
    int totalFrames() const override { return movie().isEmpty() ? 0 : ads.value(name(), Ad{}).total; }
    int currentFrame() const override
    {
        const Ad a = ads.value(name(), Ad{});
        if (movie().isEmpty() || a.total <= 0) return 0;
        const long long f = (long long)std::floor(double(clock_.elapsedMicros() - loadedAt_) * a.fps / 1e6);
        if (a.stopsAt >= 0 && f >= a.stopsAt) return a.stopsAt;
        return int(f % a.total);
    }
    QString name() const { return movie().section(QLatin1Char('/'), -1); }
    // The file names given, in order.
    QStringList names() const
    {
        QStringList n;
        for (const QString& m : movies) n << m.section(QLatin1Char('/'), -1);
        return n;
    }

    QHash<QString, Ad> ads;   // by file name; a name not listed is a 100-frame movie at 25 fps

private:
    Clock& clock_;
    qint64 loadedAt_ = 0;
};

// One tick of the rotations' timer.
inline constexpr std::chrono::microseconds kTick{15625};

// Writes one empty file per name into <program>/<folder>; returns the folder's full path.
inline QString makeCategory(FakePlatform& fp, const QString& folder, const QStringList& names)
{
    for (const QString& n : names) fp.writeFile(folder + QLatin1Char('/') + n, "FWS");
    return fp.path(folder);
}

} // namespace station::testing
