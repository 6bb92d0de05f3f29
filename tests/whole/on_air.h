#pragma once
// What the whole-station tests of movies on air share: the demo station laid out once and copied for each test (a
// fixture the tests of movies in slots use too), the settings that switch single features on at given places, and
// short ads timed on the screen. Looks at the screen come from movie_slots.h.
#include "../../bench/screen_sampler.h"
#include <QDir>
#include "bad_movies.h"
#include "movie_slots.h"
#include "support/missing.h"
#include "whole_station.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <memory>

namespace station::testing::whole {

// A fixture of the real-display tests: the demo station laid out once for each suite and copied for each test, the
// program's process ended with the test, and a connection to the X display to look at the screen through. A fixture
// that needs more tools checks them before it calls SetUp().
template <class Base = ::testing::Test>
class StationOnScreen : public Base {
protected:
    static void SetUpTestSuite()
    {
        laid_ = new QTemporaryDir;
        laidOk_ = !sourceDir().isEmpty() && layStation(laid_->path() + QStringLiteral("/station"));
    }
    static void TearDownTestSuite()
    {
        delete laid_;
        laid_ = nullptr;
    }
    void SetUp() override
    {
        STATION_NEEDS_TOOL("ffmpeg");
        STATION_NEEDS_TOOL("xdotool");
        ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
        ASSERT_TRUE(laidOk_) << "the station was not laid out";
        st_ = dir_.path() + QStringLiteral("/station");
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {"-a", laid_->path() + "/station", st_}), 0);
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "no X display";
    }
    void TearDown() override
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished();
        }
        if (display_) XCloseDisplay(display_);
    }

    inline static QTemporaryDir* laid_ = nullptr;
    inline static bool laidOk_ = false;
    QTemporaryDir dir_;
    QString st_;
    QProcess proc_;
    Display* display_ = nullptr;
};

} // namespace station::testing::whole

namespace station::testing::whole::on_air {

using namespace station;
using namespace station::testing::whole;
using station::bench::blue;
using station::bench::green;
using station::bench::Look;
using station::bench::red;


// Places in pixels (the INI files hold twips, 15 a pixel, on the tests' 96 DPI screen).
struct Place {
    const char* section;   // Settings.ini
    const char* window;    // Window.ini
    QRect rect;
};
inline const Place kLogo{"Logo", "FrmLogoShow", {300, 40, 160, 120}};
inline const Place kClock{"Clock", "frmClockShow", {500, 40, 160, 120}};
inline const Place kSticker{"Stiker", "frmStikerShow", {700, 40, 160, 120}};
inline const Place kTicker{"BreakingNews", "frmBreakingNews", {250, 600, 780, 56}};
inline const Place kFlashAd{"FlashAd", "frmFlashAdShow", {300, 300, 320, 180}};
inline const int kSidePanelWidth = 200;
// Where the left-side ad's movie would be, inside its panel at the left edge: the right half of the panel, which
// the programme's picture covers while the panel is off the screen (the picture, 3:2 on the 16:9 screen, then
// leaves black bars of 100 pixels at its sides).
inline const QRect kSideAd{110, 200, 80, 320};

inline QByteArray rotationKeys(const Place& p)
{
    return "Left=" + twips(p.rect.x()) + "\nWidth=" + twips(p.rect.width()) + "\nHeight=" + twips(p.rect.height()) +
           "\n";
}
inline QByteArray overlayKeys(const Place& p, const QString& path)
{
    return rotationKeys(p) + "Path=" + path.toUtf8() + "\n";
}
inline QByteArray windowPlace(const Place& p)
{
    return "[" + QByteArray(p.window) + "]\nLeft=" + twips(p.rect.x()) + "\nTop=" + twips(p.rect.y()) + "\nWidth=" +
           twips(p.rect.width()) + "\nHeight=" + twips(p.rect.height()) + "\n";
}

// The demo station copied for each test, with the looks at the screen and the answers to boxes the tests share.
class MoviesOnAir : public StationOnScreen<> {
protected:
    // The playlist of one programme, `seconds` long, of the clip at path.
    bool writePlaylist(const QString& clip, int seconds) { return whole::writePlaylist(st_, clip, seconds); }
    bool start(const QString& cpus = {}) { return startStation(proc_, dir_.path(), st_, cpus); }
    Look look(const QRect& area)
    {
        Look l;
        if (!bench::lookAt(display_, area, l)) l = {};
        return l;
    }
    // Looks at the screen every `everyMs` until `cond` holds or `ms` run out.
    bool watch(const std::function<bool(const Look&)>& cond, int ms, int everyMs = 200)
    {
        QElapsedTimer t;
        t.start();
        do {
            if (cond(look({0, 0, 1280, 720}))) return true;
            answerBoxes();
            QTest::qWait(everyMs);
        } while (t.elapsed() < ms);
        return false;
    }

    // The station may wait for no one: a message box of the station's on the screen is a fault. It is noted, then
    // answered (the focus given to it, Return pressed) so that the test can go on to see what else is on air.
    void answerBoxes()
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {"search", "--all", "--onlyvisible", "--pid",
                                                 QString::number(proc_.processId()), "--name", "^Error "});
        if (!search.waitForFinished(5000)) return;
        for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
            if (id.trimmed().isEmpty()) continue;
            QProcess title;
            title.start(QStringLiteral("xdotool"), {"getwindowname", QString::fromLatin1(id.trimmed())});
            title.waitForFinished(5000);
            QProcess where;
            where.start(QStringLiteral("xdotool"), {"getwindowgeometry", QString::fromLatin1(id.trimmed())});
            where.waitForFinished(5000);
            ADD_FAILURE() << "a message box \"" << title.readAllStandardOutput().trimmed().toStdString()
                          << "\" waited for a person: " << where.readAllStandardOutput().simplified().toStdString();
            QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", QString::fromLatin1(id.trimmed())});
            QProcess::execute(QStringLiteral("xdotool"), {"key", "Return"});
        }
    }

    // Starts the station on processors 0 and 1 that three busy loops keep busy, waits up to a minute for one of the
    // short ads at the centre of `ad`, then times every change of that centre's pixel over two rounds of the rotation
    // and judges the runs (no ad between two for at most `gapAllowed` seconds). The screen is kept as `keptAs` when
    // no ad comes; `noAd` says so.
    void expectShortAdsRotatingUnderLoad(const QRect& ad, const char* noAd, const char* keptAs, double gapAllowed);
};

// The programme: full colours turning once round the wheel every six seconds, 3:2 like the picture beside the
// left-side panel.
inline bool makeProgramme(const QString& clip)
{
    return makeClip(clip, QStringLiteral("color=c=red:size=360x240:rate=25"), 60, QStringLiteral("hue=H=2*PI*t/6"));
}

inline const QColor kFlashAdGood(255, 128, 0), kSideAdGood(128, 0, 255);

// Short ads of one solid colour each, 1, 2 and 3 s long, told apart by the colour of a pixel.
struct ShortAd {
    const char* file;
    QColor colour;
    double seconds;
    bool (*is)(std::uint32_t);
};
inline const ShortAd kShortAds[] = {
    {"a red.swf", QColor(255, 0, 0), 1, [](std::uint32_t p) { return red(p) > 170 && green(p) < 90 && blue(p) < 90; }},
    {"b green.swf", QColor(0, 255, 0), 2,
     [](std::uint32_t p) { return green(p) > 170 && red(p) < 90 && blue(p) < 90; }},
    {"c blue.swf", QColor(0, 0, 255), 3,
     [](std::uint32_t p) { return blue(p) > 170 && red(p) < 90 && green(p) < 90; }},
};
inline int shortAdOf(std::uint32_t p)
{
    for (int i = 0; i < 3; ++i)
        if (kShortAds[i].is(p)) return i;
    return -1;
}
// Writes the short ads into folder, each of the given size.
inline bool writeShortAds(const QString& folder, QSize size)
{
    QDir().mkpath(folder);
    for (const ShortAd& a : kShortAds)
        if (!write(folder + "/" + a.file, solidMovie(size, a.colour, a.seconds))) return false;
    return true;
}

// Judges the runs of one short ad after another at a pixel, from every change of its colour: each ad seen from start
// to end was on air its own length (within `tolerance` seconds), no ad came back on air after the next had come, and
// the screen showed no ad between two for at most `gapAllowed` seconds.
inline void expectShortAdsOnAirForTheirLength(const std::vector<bench::ScreenSampler::Change>& changes,
                                              double tolerance, double gapAllowed)
{
    // Runs of one ad on the screen; the first may have begun before the sampling and the last goes on after it.
    struct Run {
        int ad;
        std::int64_t from, to;
    };
    // A look that lasted shorter than 20 ms (half a frame of the output) was caught while a window repainted: no
    // frame of the output holds it, so it counts for neither side of it.
    std::vector<Run> runs;
    for (size_t i = 0; i < changes.size(); ++i) {
        const auto& c = changes[i];
        if (i + 1 < changes.size() && changes[i + 1].ns - c.ns < 20'000'000) continue;
        const int ad = shortAdOf(c.centre);
        if (!runs.empty() && runs.back().ad == ad) continue;
        if (!runs.empty()) runs.back().to = c.ns;
        runs.push_back({ad, c.ns, -1});
    }
    std::map<int, int> measured;
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        const Run& r = runs[i];
        const double seconds = double(r.to - r.from) / 1e9;
        std::printf("%s %.3f s\n", r.ad < 0 ? "no ad" : kShortAds[r.ad].file, seconds);
        if (r.ad < 0) {
            EXPECT_LE(seconds, gapAllowed) << "the screen showed no ad for " << seconds * 1000 << " ms";
            continue;
        }
        // An ad that left the air does not come back before the next: that would flicker.
        if (i >= 2 && runs[i - 2].ad == r.ad) {
            ADD_FAILURE() << kShortAds[r.ad].file << " came back on air for " << seconds * 1000 << " ms after "
                          << double(r.from - runs[i - 1].from) / 1e6 << " ms off it";
            continue;
        }
        ++measured[r.ad];
        EXPECT_NEAR(seconds, kShortAds[r.ad].seconds, tolerance) << kShortAds[r.ad].file << " on air";
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(measured[i], 1) << kShortAds[i].file << " was never seen on air from start to end";
}

inline void MoviesOnAir::expectShortAdsRotatingUnderLoad(const QRect& ad, const char* noAd, const char* keptAs,
                                                        double gapAllowed)
{
    BusyLoops load(3, "0,1");
    ASSERT_EQ(load.running(), 3u) << "the busy loops did not start";
    ASSERT_TRUE(start("0,1"));
    const QRect centre(ad.center() - QPoint(2, 2), QSize(5, 5));
    ASSERT_TRUE(watch(
        [&](const Look& s) { return shortAdOf(s.at(centre.center().x(), centre.center().y())) >= 0; }, 60000, 100))
        << noAd << keep(look({0, 0, 1280, 720}), keptAs);
    bench::ScreenSampler sampler(centre);
    sampler.recordCentre();
    QTest::qWait(13000);
    sampler.stop();
    ASSERT_FALSE(sampler.failed()) << "the screen could not be read";
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    expectShortAdsOnAirForTheirLength(sampler.centreChanges(), 0.25, gapAllowed);
}

} // namespace station::testing::whole::on_air
