#pragma once
// Stand-ins for the movie-ad rotations: a movie control whose frame counters run on the fake clock as a playing
// movie's do, and a category folder of ads beside the program.
#include "movie/swf_fixtures.h"
#include "support/fake_platform.h"
#include <QHash>
#include <QStringList>
#include <chrono>
#include <cmath>
#include <utility>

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
        stale_ = {totalFrames() - 1, totalFrames()};
        FakeMovie::setMovie(path);
        givenAt_ = clock_.elapsedMicros();
        loadedAt_ = givenAt_ + firstFrameAfter.count();
    }
    // Nothing is up until the first frame comes.
    bool drawing() const override { return FakeMovie::drawing() && clock_.elapsedMicros() >= loadedAt_; }
    int totalFrames() const override
    {
        if (staleNow()) return stale_.second;
        return movie().isEmpty() ? 0 : ads.value(name(), Ad{}).total;
    }
    int currentFrame() const override
    {
        if (staleNow()) return stale_.first;
        const Ad a = ads.value(name(), Ad{});
        if (movie().isEmpty() || a.total <= 0) return 0;
        // The counter as last fetched: at whole multiples of fetchEvery on the clock, or now.
        qint64 at = clock_.elapsedMicros();
        if (fetchEvery.count() > 0) at = at / fetchEvery.count() * fetchEvery.count();
        if (at < loadedAt_) return 0;
        const long long f = played(at, a);
        if (a.stopsAt >= 0 && f >= a.stopsAt) return a.stopsAt;
        return int(f % a.total);
    }
    double frameRate() const override { return knowsRate && !movie().isEmpty() ? ads.value(name(), Ad{}).fps : 0; }
    qint64 fileLengthMicros() const override
    {
        const Ad a = ads.value(name(), Ad{});
        return fileGivesLength && !movie().isEmpty() ? qint64(std::ceil(a.total / a.fps * 1e6)) : 0;
    }
    // Every time the movie wrapped round since it was given, counted on the clock itself (never late).
    int endsReported() const override
    {
        const Ad a = ads.value(name(), Ad{});
        if (!reportsEnds || movie().isEmpty() || a.total <= 0 || a.stopsAt >= 0) return 0;
        return int(played(clock_.elapsedMicros(), a) / a.total);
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
    bool reportsEnds = false;            // the movie reports its ends (endsReported)
    bool knowsRate = false;              // frameRate() gives the ad's rate (0 otherwise, as a picture's)
    bool fileGivesLength = false;        // fileLengthMicros() gives the ad's length (0 otherwise)
    std::chrono::microseconds fetchEvery{0};   // the counters are fetched that seldom (0: always fresh)
    // For that long after a movie is given, the counters still read as the movie before's on its last frame (a
    // fetch that was under way when it was given).
    std::chrono::microseconds staleFor{0};
    // How long a movie given takes to put its first frame up; its counters stand at 0 until then.
    std::chrono::microseconds firstFrameAfter{0};

private:
    bool staleNow() const { return stale_.second > 0 && clock_.elapsedMicros() < givenAt_ + staleFor.count(); }
    std::pair<int, int> stale_{0, 0};
    long long played(qint64 at, const Ad& a) const
    {
        return at < loadedAt_ ? 0 : (long long)std::floor(double(at - loadedAt_) * a.fps / 1e6);
    }
    Clock& clock_;
    qint64 givenAt_ = 0, loadedAt_ = 0;   // when the movie was given, and when it puts its first frame up
};

// One tick of the rotations' timer.
inline constexpr std::chrono::microseconds kTick{15625};

// Writes a movie of `frames` frames at `fps` per name into <program>/<folder>, for rotations that read the ads'
// headers; returns the folder's full path.
inline QString makeMovieCategory(FakePlatform& fp, const QString& folder, const QStringList& names, int frames = 100,
                                 double fps = 25)
{
    TestMovie m;
    m.frames = frames;
    m.fps = fps;
    for (const QString& n : names) fp.writeFile(folder + QLatin1Char('/') + n, m.bytes());
    return fp.path(folder);
}

// Writes one empty file per name into <program>/<folder>; returns the folder's full path.
inline QString makeCategory(FakePlatform& fp, const QString& folder, const QStringList& names)
{
    for (const QString& n : names) fp.writeFile(folder + QLatin1Char('/') + n, "FWS");
    return fp.path(folder);
}

} // namespace station::testing
