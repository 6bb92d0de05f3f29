// How many movie renderer processes the whole station starts with every feature on, on a real X display, the
// station on two processors of its own: no more than the windows on the screen need. The dialogs the start loads
// hidden (the crawler's settings and its preview, given the strip's ads as they turn) take none until they are
// opened, whether the crawler's ads bring pictures or movies of the advertisers' own.
#include "every_feature.h"
#include "movie_slots.h"
#include "on_air.h"
#include "support/missing.h"
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>

using namespace station;
using namespace station::testing::whole;

namespace {

// The crawler's ads of a case: the demo's (header and ends are pictures), or one ad whose header and ends are movies.
enum class Ads { DemoPictures, Movies };
struct Case {
    const char* name;
    Ads ads;
    bool crawlerOn;
    // What the windows on the screen need: one for the station's own movies, one for the advertisers' movies of each
    // window (the Flash ad's; the output window's side panel and strip together) and one for the web feed.
    size_t most;
};
const Case kCases[] = {
    {"the demo's crawler ads on air", Ads::DemoPictures, true, 4},
    {"crawler ads of movies, the crawler off", Ads::Movies, false, 4},
    {"crawler ads of movies on air", Ads::Movies, true, 4},
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const QColor kHeader(90, 30, 130), kHeaderBox(160, 110, 40), kEnds(30, 120, 90);

class StartRenderers : public StationOnScreen<::testing::TestWithParam<Case>> {
protected:
    void SetUp() override
    {
        STATION_NEEDS_TOOL("taskset");
        StationOnScreen::SetUp();
    }
    void layCase(const Case& c)
    {
        const QString clip = st_ + "/Programmes/grey.mp4";
        ASSERT_TRUE(makeClip(clip, "gray", 120));
        ASSERT_TRUE(writePlaylist(st_, clip, 120));
        ASSERT_TRUE(layEveryFeature(st_, kFromDaysFirstEntry, 0, 1));
        // In place of the demo's ads (laying the station adds those it misses).
        if (c.ads == Ads::Movies) {
            ASSERT_TRUE(QDir(st_ + "/Ads").removeRecursively());
            const QString ad = st_ + "/Ads/Movies";
            ASSERT_TRUE(write(ad + "/header.swf", movingMovie({1280, 36}, kHeader, kHeaderBox, 30, {0, 3}, {8, 0}, 50)));
            for (const char* end : {"left.swf", "right.swf"})
                ASSERT_TRUE(write(ad + "/" + end, movingMovie({90, 156}, kEnds, kHeaderBox, 30, {0, 3}, {0, 2}, 50)));
            ASSERT_TRUE(makePicture(ad + "/scorl.jpg", QColor(60, 60, 60)));
            ASSERT_TRUE(write(ad + "/adinfo.ini",
                              "[Info]\r\nCompanyName=Movies\r\nAddress=Street 1\r\nStartDate=1/1/2000\r\n"
                              "EndDate=12/31/2099\r\nActive=1\r\nHeader=header.swf\r\nLeft=left.swf\r\n"
                              "Right=right.swf\r\n[Settings]\r\nSpeed=45\r\nHeaderHeight=540\r\nSideWidth=1350\r\n"
                              "AdTop=0\r\n"));
        }
        if (!c.crawlerOn) {
            QFile f(st_ + "/Settings.ini");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QByteArray s = f.readAll();
            f.close();
            ASSERT_TRUE(s.contains("[AdSettings]\nShow=True\n"));
            s.replace("[AdSettings]\nShow=True\n", "[AdSettings]\nShow=False\n");
            ASSERT_TRUE(write(st_ + "/Settings.ini", s));
        }
        // No break while the renderers are counted.
        QFile f(st_ + "/Settings.ini");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray s = f.readAll();
        f.close();
        s.replace("AdTime=1\n", "AdTime=30\n");
        ASSERT_TRUE(write(st_ + "/Settings.ini", s));
    }
};

// Every movie overlay up, then the renderers counted for ten seconds more; the most seen at once is what the start
// cost.
TEST_P(StartRenderers, AreNoMoreThanTheWindowsOnTheScreenNeed)
{
    const Case& c = GetParam();
    layCase(c);
    const QString cores = stationCores();
    ASSERT_TRUE(startStation(proc_, dir_.path(), st_, cores));
    QElapsedTimer t;
    t.start();
    bool ticker = false, flashAd = false, sideAd = false, web = false, header = false;
    const bool headerWanted = c.ads == Ads::Movies && c.crawlerOn;
    Look last;
    size_t most = 0;
    while (t.elapsed() < 60000 && proc_.state() == QProcess::Running &&
           !(ticker && flashAd && sideAd && web && (header || !headerWanted))) {
        last = lookAtScreen(display_);
        const auto seen = [&](QColor colour, double least) {
            return shareIn(last, {0, 0, 1280, 720}, [&](std::uint32_t p) { return nearRgb(p, colour); }) > least;
        };
        ticker |= seen(kTicker, 0.003);
        flashAd |= seen(kFlashAd, 0.003);
        sideAd |= seen(kSideAd, 0.003);
        web |= seen(kWebBox, 0.003);
        header |= seen(kHeader, 0.005);
        most = std::max(most, rendererPids(proc_.processId()).size());
        QTest::qWait(200);
    }
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    ASSERT_TRUE(ticker && flashAd && sideAd && web) << "not every movie came up: ticker " << ticker << ", Flash ad "
                                                    << flashAd << ", side ad " << sideAd << ", web feed " << web
                                                    << keep(last, "start-renderers");
    EXPECT_TRUE(header || !headerWanted) << "the crawler's header movie never showed" << keep(last, "start-header");
    const qint64 upAt = t.elapsed();
    while (t.elapsed() < upAt + 10000) {
        most = std::max(most, rendererPids(proc_.processId()).size());
        QTest::qWait(250);
    }
    std::printf("%s: up at %lld ms, %zu renderer(s) at most\n", c.name, static_cast<long long>(upAt), most);
    RecordProperty("renderers", int(most));
    EXPECT_LE(most, c.most) << "the start took more renderer processes than the windows on the screen need";
}

INSTANTIATE_TEST_SUITE_P(EveryFeature, StartRenderers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             switch (i.index) {
                             case 0: return std::string("DemoAds");
                             case 1: return std::string("MovieAdsCrawlerOff");
                             default: return std::string("MovieAdsOnAir");
                             }
                         });

} // namespace
