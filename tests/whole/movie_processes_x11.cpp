// The station's movies on air when their engine is slow or gone, on a real X display without a compositing manager,
// the station on two processors of its own: a start while a dozen busy loops hold those processors (every overlay
// comes up however late, none is named as failed), the movie renderer processes killed at start-up and while
// everything plays (every overlay back, nothing but the programme meanwhile, every slot back as soon as at a start),
// and the crawler switched on from the menu well after the start (its header movie shows).
// Checked from the screen.
#include "movie_slots.h"
#include "on_air.h"
#include "support/missing.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>

using namespace station;
using namespace station::testing::whole;

namespace {

// Every slot plays an innocent movie of its own colours, a square moving over a stage; the overlays are see-through,
// so only their squares show. The Flash ad turns between two ads of one colour each, three seconds long.
struct Innocent {
    const Slot* slot;
    QColor stage, box;
};
const Innocent kInnocents[] = {
    {&kLogoSlot, QColor(20, 20, 20), QColor(0, 0, 150)},
    {&kClockSlot, QColor(20, 20, 20), QColor(150, 0, 150)},
    {&kStickerSlot, QColor(20, 20, 20), QColor(0, 120, 0)},
    {&kTickerSlot, QColor(0, 110, 110), QColor(140, 70, 0)},
    {&kSideSlot, QColor(120, 0, 120), QColor(150, 80, 0)},
};
const QColor kAdA(120, 0, 0), kAdB(0, 0, 120);
const double kAdSeconds = 3;
const QColor kHeader(90, 30, 130), kHeaderBox(160, 110, 40);

QByteArray innocentMovie(const Innocent& i)
{
    if (i.slot == &kSideSlot)
        return movingMovie(kSidePanel, i.stage, i.box, 60, {120, 200}, {0, 5}, 50);
    const QSize size = i.slot->rect.size();
    return movingMovie(size, i.stage, i.box, 40, {0, qreal(size.height() - 40) / 2}, {qreal(size.width() - 40) / 50, 0},
                       50);
}
QByteArray solid(QSize size, QColor c, double seconds)
{
    swf::Writer w(8, size, 25);
    w.setBackground(c);
    w.place(w.defineRect(QRectF(QPointF(), size), c), 1);
    for (int f = 0; f < int(seconds * 25 + 0.5); ++f) w.showFrame();
    return w.finish();
}

class MovieProcesses : public StationOnScreen<> {
protected:
    void SetUp() override
    {
        STATION_NEEDS_TOOL("taskset");
        StationOnScreen::SetUp();
        err_ = dir_.path() + QStringLiteral("/stderr.txt");
    }
    // Every slot with its innocent movie; the crawler's own ad (a header movie over a plain strip) ready, and on when
    // asked.
    void layInnocents(bool crawlerOn = false)
    {
        const QString clip = st_ + "/Programmes/turning.mp4";
        ASSERT_TRUE(makeTurningProgramme(clip, 90));
        ASSERT_TRUE(writePlaylist(st_, clip, 90));
        std::map<QByteArray, QByteArray> on;
        QByteArray windows;
        for (const Innocent& i : kInnocents) {
            QString path;
            if (i.slot == &kTickerSlot) {
                path = st_ + "/Media/FlashBN/bn.swf";
            } else if (i.slot == &kSideSlot) {
                path = st_ + "/Media/LeftSideAd/Innocent";
                ASSERT_TRUE(write(path + "/side.swf", innocentMovie(i)));
            } else {
                path = st_ + "/Media/" + i.slot->section + "/Innocent/movie.swf";
            }
            if (i.slot != &kSideSlot) ASSERT_TRUE(write(path, innocentMovie(i)));
            on[i.slot->section] = slotKeys(*i.slot, path);
            windows += windowPlace(*i.slot);
        }
        const QString ads = st_ + "/Media/FlashAd/Innocent";
        ASSERT_TRUE(write(ads + "/a.swf", solid(kFlashAdSlot.rect.size(), kAdA, kAdSeconds)));
        ASSERT_TRUE(write(ads + "/b.swf", solid(kFlashAdSlot.rect.size(), kAdB, kAdSeconds)));
        on["FlashAd"] = slotKeys(kFlashAdSlot, ads);
        windows += windowPlace(kFlashAdSlot);
        // The crawler: one ad of our own, its header a movie across the strip.
        ASSERT_TRUE(QDir(st_ + "/Ads").removeRecursively());
        const QString ad = st_ + "/Ads/Header";
        ASSERT_TRUE(write(ad + "/header.swf",
                          movingMovie({1280, 36}, kHeader, kHeaderBox, 30, {0, 3}, {8, 0}, 50)));
        ASSERT_TRUE(makePicture(ad + "/scorl.jpg", QColor(60, 60, 60)));
        ASSERT_TRUE(write(ad + "/adinfo.ini",
                          "[Info]\r\nCompanyName=Header\r\nAddress=Street 1\r\nStartDate=1/1/2000\r\nEndDate=12/31/2099\r\n"
                          "Active=1\r\nHeader=header.swf\r\nLeft=\r\nRight=\r\n[Settings]\r\nSpeed=45\r\n"
                          "HeaderHeight=540\r\nSideWidth=1350\r\nAdTop=0\r\n"));
        if (crawlerOn) on["AdSettings"] = "";
        ASSERT_TRUE(write(st_ + "/Settings.ini", settingsWith(st_, on)));
        ASSERT_TRUE(write(st_ + "/Window.ini", windows));
    }
    // Which slots show their innocent movie in the look (the Flash ad: either of its ads).
    std::vector<bool> slotsUp(const Look& s) const
    {
        std::vector<bool> up;
        for (const Innocent& i : kInnocents)
            up.push_back(shareIn(s, i.slot->rect, [&](std::uint32_t p) { return nearRgb(p, i.box); }) > 0.003);
        up.push_back(shareIn(s, kFlashAdSlot.rect, [](std::uint32_t p) { return nearRgb(p, kAdA) || nearRgb(p, kAdB); }) >
                     0.5);
        return up;
    }
    static std::string slotName(size_t i) { return i < std::size(kInnocents) ? kInnocents[i].slot->name : "Flash ad"; }
    // Anything in a slot but the programme through it and the movie's own colours: a white, grey or black box, a
    // panel, an engine page.
    std::string boxIn(const Look& s) const
    {
        const QColor now(QRgb(meanOf(s, kProgrammePatch)));
        for (const Innocent& i : kInnocents) {
            // What lies beneath a slot is the programme, or the output's black where the slot lies beyond the
            // picture (the ticker): as the line just above the slot shows it.
            const QRect r = i.slot->rect;
            const QColor beneath(QRgb(meanOf(s, QRect(r.left(), std::max(r.top() - 4, 0), r.width(), 2))));
            const double fits = shareIn(s, r, [&](std::uint32_t p) {
                return nearRgb(p, now, 90) || nearRgb(p, beneath, 60) || nearRgb(p, i.box) || nearRgb(p, i.stage);
            });
            if (fits < 0.95) return i.slot->name;
        }
        const double fits = shareIn(s, kFlashAdSlot.rect, [&](std::uint32_t p) {
            return nearRgb(p, now, 90) || nearRgb(p, kAdA) || nearRgb(p, kAdB);
        });
        return fits < 0.95 ? "Flash ad" : "";
    }
    QStringList failures() const { return linesWith(err_, QStringLiteral(" cannot play: ")); }

    // Looks until every slot showed its movie (each noted with the time of its first look) or `untilMs` of `t`.
    bool lookUntilAllUp(const QElapsedTimer& t, qint64 untilMs, std::vector<qint64>& upAt, bool stopWhenUp = true)
    {
        upAt.resize(std::size(kInnocents) + 1, -1);
        bool all = false;
        while (t.elapsed() < untilMs && proc_.state() == QProcess::Running) {
            last_ = lookAtScreen(display_);
            const std::vector<bool> up = slotsUp(last_);
            all = true;
            for (size_t i = 0; i < up.size(); ++i) {
                if (up[i] && upAt[i] < 0) upAt[i] = t.elapsed();
                all = all && upAt[i] >= 0;
            }
            if (all && stopWhenUp) return true;
            noteBox(t.elapsed());
            QTest::qWait(200);
        }
        return all;
    }
    // The first look with anything in a slot but the programme through it and the movie's own colours.
    void noteBox(qint64 ms)
    {
        if (!box_.empty() || last_.pixels.empty() || !programmeOnAir(last_)) return;
        if (!(box_ = boxIn(last_)).empty()) boxLook_ = last_, boxMs_ = ms;
    }
    void expectNoBox()
    {
        EXPECT_TRUE(box_.empty()) << "something but the programme and the movie stood in the " << box_ << " at "
                                  << boxMs_ << " ms" << keep(boxLook_, "processes-box");
    }
    // Ctrl+M brings up the control window; its menu "Advertisment > Show Ads > Show crawlers Ad" taken from the
    // keyboard; then Ctrl+H hides the control window again, as an operator does.
    void crawlerOnFromTheMenu()
    {
        auto xdotool = [](const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; };
        ASSERT_TRUE(xdotool({"key", "ctrl+m"}));
        QString mid;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QProcess search;
                search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^Merivon [0-9.]+$"});
                search.waitForFinished(5000);
                mid = QString::fromLatin1(search.readAllStandardOutput().split('\n').value(0).trimmed());
                return !mid.isEmpty();
            },
            10000))
            << "the control window did not come up";
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", mid}));
        for (const char* key : {"alt+a", "Right", "Return"}) {
            ASSERT_TRUE(xdotool({"key", key}));
            QTest::qWait(400);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return value(st_ + "/Settings.ini", "AdSettings/Show") == "True"; }, 5000))
            << "the menu did not switch the crawler on";
        xdotool({"key", "ctrl+h"});
    }

    QString err_;
    Look last_, boxLook_;
    std::string box_;
    qint64 boxMs_ = -1;
};

TEST_F(MovieProcesses, ABusyStartBringsEveryOverlayUpNamesNoneAsFailedAndTheCrawlerSwitchedOnLaterShowsItsHeader)
{
    layInnocents();
    const QString cores = stationCores();
    BusyLoops load(12, cores);
    ASSERT_EQ(load.running(), 12u) << "the busy loops did not start";
    ASSERT_TRUE(startStation(proc_, dir_.path(), st_, cores, err_));
    // The first 40 seconds under the dozen loops, then 20 more on free processors: every slot must have come up.
    QElapsedTimer t;
    t.start();
    std::vector<qint64> upAt;
    lookUntilAllUp(t, 40000, upAt, false);
    load.stop();
    const bool allUp = lookUntilAllUp(t, 60000, upAt);
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    for (size_t i = 0; i < upAt.size(); ++i) {
        EXPECT_GE(upAt[i], 0) << "the " << slotName(i) << " never came up";
        std::printf("%s up at %lld ms\n", slotName(i).c_str(), static_cast<long long>(upAt[i]));
    }
    EXPECT_TRUE(allUp) << keep(last_, "busy-start");
    expectNoBox();
    EXPECT_TRUE(failures().isEmpty()) << "named as failed: " << failures().join(QLatin1String(" | ")).toStdString();

    // Then the crawler, switched on from the menu: its header movie runs across the top of its strip, near the
    // bottom of the output.
    crawlerOnFromTheMenu();
    bool seen = false;
    QElapsedTimer shown;
    shown.start();
    while (!seen && shown.elapsed() < 10000) {
        last_ = lookAtScreen(display_);
        seen = shareIn(last_, {0, 500, 1280, 220}, [](std::uint32_t p) { return nearRgb(p, kHeader); }) > 0.05;
        if (!seen) QTest::qWait(200);
    }
    EXPECT_TRUE(seen) << "the crawler's header movie did not show" << keep(last_, "crawler-header");
    EXPECT_TRUE(failures().isEmpty()) << "named as failed: " << failures().join(QLatin1String(" | ")).toStdString();
}

TEST_F(MovieProcesses, RenderersKilledAtStartUpLeaveNothingButTheProgrammeAndEveryOverlayComesUp)
{
    layInnocents();
    const QString cores = stationCores();
    BusyLoops load(kSteadyLoops, cores);
    ASSERT_EQ(load.running(), size_t(kSteadyLoops)) << "the busy loops did not start";
    ASSERT_TRUE(startStation(proc_, dir_.path(), st_, cores, err_));
    // The first renderer killed the moment it is there, while the first movies load into it.
    QElapsedTimer t;
    t.start();
    int killed = 0;
    while (!killed && t.elapsed() < 20000) {
        killed = killAll(rendererPids(proc_.processId()));
        if (!killed) QTest::qWait(20);
    }
    ASSERT_GT(killed, 0) << "no renderer process came up below the station";
    const qint64 killedAt = t.elapsed();
    std::printf("killed %d renderer(s) at start-up after %lld ms\n", killed, static_cast<long long>(killedAt));
    std::vector<qint64> upAt;
    const bool allUp = lookUntilAllUp(t, killedAt + 30000, upAt);
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    for (size_t i = 0; i < upAt.size(); ++i)
        EXPECT_GE(upAt[i], 0) << "the " << slotName(i) << " never came up after the kill";
    EXPECT_TRUE(allUp) << keep(last_, "killed-start");
    expectNoBox();
    std::printf("named: %s\n", qPrintable(linesWith(err_, QStringLiteral("movie ")).join(QLatin1String(" | "))));
}

// The crawler's header place: the strip's top, where its header movie plays, within the programme's picture. The
// strip is the header (36 pixels) over the scrolling picture (120) on the output's bottom edge.
const QRect kHeaderPlace{300, 568, 780, 28};

// Neither black, white nor grey: at most a speck of the header place has colours as flat as those. The programme's
// colours are full ones and the header movie's are not flat either.
bool flatBoxIn(const Look& place)
{
    return place.share([](std::uint32_t p) { return spread(p) < 50; }) > 0.05;
}
bool headerIn(const Look& place)
{
    return place.share([](std::uint32_t p) { return nearRgb(p, kHeader) || nearRgb(p, kHeaderBox); }) > 0.5;
}

// The crawler on from the start, the station on two busy processors: its header place shows the programme until
// the header movie draws, and again while the renderers are gone after a kill, never the strip's black (nor a white
// or grey page); the header comes back. The place is looked at every 30 ms or so.
TEST_F(MovieProcesses, TheCrawlerHeaderPlaceShowsTheProgrammeUntilItsMovieDrawsAndWhileItsRendererIsGone)
{
    layInnocents(true);
    const QString cores = stationCores();
    BusyLoops load(kSteadyLoops, cores);
    ASSERT_EQ(load.running(), size_t(kSteadyLoops)) << "the busy loops did not start";
    ASSERT_TRUE(startStation(proc_, dir_.path(), st_, cores, err_));
    QElapsedTimer t;
    t.start();
    Look place, patch, firstBox;
    qint64 boxAt = -1, looks = 0, programmeLooks = 0;
    // One look: the header place as it shows, judged while the programme is on air (before that the whole output
    // is black).
    auto lookOnce = [&] {
        if (!bench::lookAt(display_, kHeaderPlace, place) || !bench::lookAt(display_, kProgrammePatch, patch))
            return false;
        ++looks;
        if (spread(meanOf(patch, QRect(0, 0, patch.width, patch.height))) <= 180) return false;
        ++programmeLooks;
        if (boxAt < 0 && flatBoxIn(place)) boxAt = t.elapsed(), firstBox = place;
        return true;
    };
    qint64 headerAt = -1;
    while (headerAt < 0 && t.elapsed() < 90000 && proc_.state() == QProcess::Running) {
        if (lookOnce() && headerIn(place)) headerAt = t.elapsed();
        QTest::qWait(25);
    }
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    ASSERT_GE(headerAt, 0) << "the header movie never showed" << keep(lookAtScreen(display_), "header-never");
    std::printf("header up %lld ms after the start (%lld looks, %lld with the programme on air)\n",
                static_cast<long long>(headerAt), static_cast<long long>(looks),
                static_cast<long long>(programmeLooks));
    EXPECT_GT(programmeLooks, 20) << "the programme was hardly on air before the header came up";
    EXPECT_LT(boxAt, 0) << "black, white or grey in the header place " << boxAt << " ms after the start"
                        << keep(firstBox, "header-place-start");

    // Every renderer of the station killed: the header place shows the programme until the header is back.
    const int killed = killAll(rendererPids(proc_.processId()));
    ASSERT_GT(killed, 0) << "no renderer was found to kill";
    const qint64 killedAt = t.elapsed();
    boxAt = -1;
    bool wentOff = false;
    qint64 backAt = -1;
    while (backAt < 0 && t.elapsed() - killedAt < 60000 && proc_.state() == QProcess::Running) {
        if (lookOnce()) {
            if (!headerIn(place)) wentOff = true;
            else if (wentOff) backAt = t.elapsed() - killedAt;
        }
        QTest::qWait(25);
    }
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    std::printf("killed %d renderer(s); header back %lld ms after\n", killed, static_cast<long long>(backAt));
    EXPECT_GE(backAt, 0) << "the header never came back after the kill" << keep(lookAtScreen(display_), "header-back");
    EXPECT_LT(boxAt, 0) << "black, white or grey in the header place " << boxAt - killedAt << " ms after the kill"
                        << keep(firstBox, "header-place-kill");
}

// When the renderers die: as soon as every slot came up (the pages' players new), or once everything has played a
// while (the players have grown and the processes are warm).
enum class Killed { Playing, Every };
void PrintTo(Killed k, std::ostream* os) { *os << (k == Killed::Playing ? "Playing" : "Every"); }
class RendererCrash : public MovieProcesses, public ::testing::WithParamInterface<Killed> {};

// Every renderer killed while everything plays: nothing stands by in reserve, so every page starts again in a fresh
// process, its players from nothing, on two busy processors. Every slot is back about as soon as it came up at the
// start (an ad slot may come back with its rotation's next ad; how long each took is recorded), nothing is blamed,
// the programme shows meanwhile, and the ad on air at the kill stays no longer than its time.
TEST_P(RendererCrash, WhileEverythingPlaysLeavesNothingButTheProgrammeAndEverySlotComesBackAsAtAStart)
{
    layInnocents();
    const QString cores = stationCores();
    BusyLoops load(kSteadyLoops, cores);
    ASSERT_EQ(load.running(), size_t(kSteadyLoops)) << "the busy loops did not start";
    ASSERT_TRUE(startStation(proc_, dir_.path(), st_, cores, err_));
    QElapsedTimer t;
    t.start();
    std::vector<qint64> upAt;
    ASSERT_TRUE(lookUntilAllUp(t, 40000, upAt)) << "not every slot came up" << keep(last_, "killed-run-start");
    if (GetParam() == Killed::Playing) QTest::qWait(20000);
    // Three processes play the movies, the station's own and the advertisers' of each window (the Flash ad's, the
    // output window's): nothing stands by in reserve.
    EXPECT_LE(rendererPids(proc_.processId()).size(), size_t(3)) << "more renderer processes than the windows need";
    auto toKill = [&] { return rendererPids(proc_.processId()); };

    // A second after the Flash ad changed, the renderers killed. Looks as often as the screen gives them, each
    // ad's first look timed.
    struct AdRun {
        int ad;
        qint64 from;
    };
    std::vector<AdRun> runs, looks;
    auto adIn = [](const Look& s) {
        const std::uint32_t c = s.at(kFlashAdSlot.rect.center().x(), kFlashAdSlot.rect.center().y());
        return nearRgb(c, kAdA) ? 0 : nearRgb(c, kAdB) ? 1 : -1;
    };
    qint64 killedAt = -1;
    int killed = 0;
    std::vector<qint64> backAt(std::size(kInnocents) + 1, -1);
    std::vector<bool> wentOff(backAt.size(), false);
    const qint64 from = t.elapsed();
    auto allBack = [&] {
        return std::all_of(backAt.begin(), backAt.end(), [](qint64 b) { return b >= 0; }) && killedAt >= 0 &&
               runs.back().from > killedAt + 1000;
    };
    while (t.elapsed() - from < 30000 && proc_.state() == QProcess::Running && !allBack()) {
        last_ = lookAtScreen(display_);
        const qint64 ms = t.elapsed();
        const int ad = adIn(last_);
        if (ad >= 0 && (runs.empty() || runs.back().ad != ad)) runs.push_back({ad, ms});
        looks.push_back({ad, ms});
        if (killedAt < 0 && runs.size() >= 2 && ms - runs.back().from >= 1000) {
            killed = killAll(toKill());
            killedAt = t.elapsed();
            std::printf("killed %d renderer(s) %lld ms into ad %c\n", killed,
                        static_cast<long long>(killedAt - runs.back().from), 'A' + runs.back().ad);
        }
        // A slot is back when it shows its movie again after it was seen without it: its last picture left up
        // while its process is gone is not the movie playing.
        if (killedAt >= 0) {
            const std::vector<bool> up = slotsUp(last_);
            for (size_t i = 0; i < up.size(); ++i) {
                if (!up[i]) wentOff[i] = true;
                else if (wentOff[i] && backAt[i] < 0) backAt[i] = ms - killedAt;
            }
        }
        noteBox(ms);
        QTest::qWait(30);
    }
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    ASSERT_GE(killedAt, 0) << "the Flash ad never changed, so nothing was killed" << keep(last_, "killed-no-change");
    EXPECT_GT(killed, 0) << "no renderer was found to kill";
    expectNoBox();
    for (size_t i = 0; i < backAt.size(); ++i) {
        EXPECT_GE(backAt[i], 0) << "the " << slotName(i) << " never came back after the kill"
                                << keep(last_, "killed-back");
        std::string key = "backAfterKillMs-" + slotName(i);
        std::replace(key.begin(), key.end(), ' ', '-');
        RecordProperty(key, int(backAt[i]));
        std::printf("%s back %lld ms after the kill\n", slotName(i).c_str(), static_cast<long long>(backAt[i]));
    }
    // The ad on air at the kill: its time on the screen, from its first look to the next ad's, less the time it was
    // off the screen meanwhile, is its own length.
    size_t onAir = runs.size();
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].from <= killedAt) onAir = i;
    ASSERT_LT(onAir + 1, runs.size()) << "no ad followed the one on air at the kill";
    qint64 shownMs = 0;
    for (size_t i = 0; i + 1 < looks.size(); ++i)
        if (looks[i].from >= runs[onAir].from && looks[i].from < runs[onAir + 1].from && looks[i].ad == runs[onAir].ad)
            shownMs += looks[i + 1].from - looks[i].from;
    const double seconds = double(shownMs) / 1000;
    std::printf("the ad on air at the kill was on the screen %.3f s (%.3f s from its first look to the next ad's)\n",
                seconds, double(runs[onAir + 1].from - runs[onAir].from) / 1000);
    // Cut short, it may leave with its process (the window comes back with the next ad); it never stays longer
    // than its length, but for its last picture left up until the engine has told of the process's death.
    EXPECT_LT(seconds, kAdSeconds + 1) << "the ad on air at the kill stayed past its time";
    std::printf("named: %s\n", qPrintable(linesWith(err_, QStringLiteral("movie ")).join(QLatin1String(" | "))));
    // A fresh process readies its players as at a start: no slot takes longer to come back than every slot took to
    // come up at the start of this run (on the same busy processors), and a few seconds more.
    const qint64 startMs = *std::max_element(upAt.begin(), upAt.end());
    std::printf("every slot was up %lld ms after the start\n", static_cast<long long>(startMs));
    for (size_t i = 0; i < backAt.size(); ++i)
        EXPECT_LT(backAt[i], startMs + 5000) << "the " << slotName(i) << " was back only after " << backAt[i]
                                             << " ms (every slot was up " << startMs << " ms after the start)";
    EXPECT_TRUE(failures().isEmpty()) << "named as failed: " << failures().join(QLatin1String(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Renderers, RendererCrash, ::testing::Values(Killed::Playing, Killed::Every),
                         [](const ::testing::TestParamInfo<Killed>& i) {
                             return i.param == Killed::Playing ? "Playing" : "Every";
                         });

} // namespace
