// The crawler rotation: the ad list, the start from LastAd, the steps over inactive ads, clicks on rows, and an
// hour of strip ticks.
#include "crawler_fixture.h"
#include "core/output/crawl_step.h"
#include "platform/qt/controls_listview.h"

namespace station::testing {
namespace {

struct RotationCase {
    const char* what;
    std::vector<AdSpec> ads;
    const char* lastAd;          // nullptr: no LastAd key
    const char* steps;           // n: a rotation step; 1-9: the operator clicks that row
    QStringList shown;           // what the strip was handed, in order ("-": emptied)
    const char* lastAdAfter;
    int curAdAfter;
};

TEST(CrawlerRotation, EdgeCases)
{
    const RotationCase cases[] = {
        {"one ad reloads itself", {{"A", "1"}}, nullptr, "nnn", {"A", "A", "A", "A"}, "1", 1},
        {"LastAd 2 of two starts on 2 and shows it again", {{"A", "1"}, {"B", "1"}}, "2", "nnnn",
         {"B", "B", "A", "B", "A"}, "1", 1},
        {"two inactive in a row go on to the third row", {{"A", "1"}, {"B", "0"}, {"C", "0"}, {"D", "1"}}, "1", "nn",
         {"A", "D", "A"}, "1", 1},
        {"a folder without adinfo.ini is passed over", {{"A", "1"}, {"X", nullptr}}, "1", "nn", {"A", "A", "A"}, "1",
         1},
        {"a click on an active row shows it and leaves the rotation where it was",
         {{"A", "1"}, {"B", "1"}, {"C", "1"}}, "1", "3n", {"A", "C", "B"}, "2", 2},
        {"a click on an inactive row runs a step", {{"A", "1"}, {"B", "0"}, {"C", "1"}}, "1", "2", {"A", "C"}, "3",
         3},
        {"missing LastAd starts with the first active ad", {{"A", "0"}, {"B", "1"}}, nullptr, "n", {"B", "B"}, "2",
         2},
        {"LastAd 0 starts with the first active ad", {{"A", "0"}, {"B", "1"}}, "0", "", {"B"}, "2", 1},
        {"LastAd beyond the list starts with the first active ad", {{"A", "1"}, {"B", "1"}}, "7", "", {"A"}, "1", 1},
        {"LastAd that is no number starts with the first active ad", {{"A", "1"}, {"B", "1"}}, "x", "", {"A"}, "1",
         1},
        {"an empty list ends the step with an empty strip", {}, "1", "n", {"-"}, "1", 1},
        {"no active ad ends the step with an empty strip", {{"A", "0"}, {"B", "0"}}, "1", "n", {"-"}, "1", 1},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            CrawlerStation st;
            for (const AdSpec& a : c.ads) st.makeAd(a);
            st.setLastAd(c.lastAd);
            frmAdSett& d = st.dialog();
            for (const char* s = c.steps; *s; ++s) {
                if (*s == 'n') {
                    d.NextAd();
                } else {
                    // The operator's click selects the row, then its click handling runs.
                    d.ListAd->ItemClick(*s - '0');
                }
            }
            QStringList names;
            if (Forms::isLoaded<frmPlayer>()) names = st.shown();
            EXPECT_EQ(names, c.shown);
            EXPECT_EQ(d.rotation().CurAd, c.curAdAfter);
            // LastAd is written at most once a second: the latest row is stored once that second is over (the
            // strip held still meanwhile).
            if (Forms::isLoaded<frmPlayer>()) st.output().Timer1->setEnabled(false);
            st.pf.fakeClock.advanceMs(1000);
            EXPECT_EQ(st.lastAd(), QString::fromLatin1(c.lastAdAfter));
        }
    }
}

TEST_F(CrawlerTest, ListShowsEveryFolderWithItsStatusAndIgnoresPlainFiles)
{
    makeAds({{"beta", "1"}, {"Alpha", "0"}, {"gamma", "5"}, {"delta", nullptr}});
    pf.writeFile("Ads/readme.txt", "not an ad");
    ListView& list = *dialog().ListAd;
    ASSERT_EQ(list.Count(), 4);
    const QStringList names = {"Alpha", "beta", "delta", "gamma"};
    const QStringList status = {"Inactive", "Active", "Active", ""};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(list.Text(r), names[r - 1]);
        EXPECT_EQ(list.SubItem(r, 5), status[r - 1]) << r;
    }
    EXPECT_EQ(list.SubItem(2, 1), QStringLiteral("beta Ltd"));
    EXPECT_EQ(list.ColumnText(1), QStringLiteral("Ad Name"));
    EXPECT_EQ(list.ColumnText(6), QStringLiteral("Status"));
}

// Many inactive ads are passed over in one step without going deeper for each of them.
TEST_F(CrawlerTest, AStepOverThousandsOfInactiveAdsEnds)
{
    for (int i = 0; i < 3000; ++i)
        pf.writeFile(QStringLiteral("Ads/ad%1/adinfo.ini").arg(i, 4, 10, QLatin1Char('0')), "[Info]\r\nActive=0\r\n");
    frmAdSett& d = dialog();
    d.NextAd();
    EXPECT_EQ(d.rotation().count(), 3000);
    EXPECT_TRUE(CrawlHeaderPath.isEmpty());
}

// While no ad can be shown the strip takes no room over the programme; a later step shows an ad that became active.
TEST_F(CrawlerTest, EmptyStripLooksAgainAndShowsAnAdOnceThereIsOne)
{
    makeAds({{"A", "0", 40, 30}});
    dialog();
    frmPlayer& out = output();
    out.Timer1->setEnabled(true);
    pf.fakeClock.advanceMs(100);
    EXPECT_EQ(out.PicAd->height(), 0);
    EXPECT_FALSE(out.FlashLeft->view()->isVisibleTo(out.PicAd));
    OpenAdInfo(QStringLiteral("A"));
    IniAd().WriteValue(QStringLiteral("Info"), QStringLiteral("Active"), QStringLiteral("1"));
    pf.fakeClock.advanceMs(1100);
    EXPECT_EQ(CrawlHeaderPath, pf.path(QStringLiteral("Ads/A/header.swf")));
    EXPECT_EQ(out.PicAd->height(), 20 + 20);   // header 300 twips and the 20-pixel picture
}

// An hour of strip ticks over three ads whose passes take different numbers of ticks: a pass lasts while the
// picture's left edge has not passed its own width (floor(width / speed) + 1 moving ticks) plus the tick that asks.
TEST_F(CrawlerTest, AnHourOfStripTicks)
{
    const AdSpec ads[] = {{"A", "1", 400, 30}, {"B", "1", 600, 45}, {"C", "1", 300, 100}};
    for (const AdSpec& a : ads) makeAd(a);
    dialog();
    output().Timer1->setEnabled(true);

    constexpr qint64 kHourTicks = 3600LL * 1000000 / kLogicalTickMicros;
    QStringList expected = {"A"};
    qint64 tick = 0;
    int current = 0;
    for (;;) {
        const AdSpec& a = ads[current];
        tick += qint64(std::floor(a.pictureWidth * 15.0 / a.speed)) + 2;
        if (tick > kHourTicks) break;
        current = (current + 1) % 3;
        expected << QString::fromLatin1(ads[current].name);
    }
    for (int minute = 0; minute < 60; ++minute) pf.fakeClock.advance(std::chrono::minutes(1));
    const QStringList got = shown();
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(lastAd(), QString::number(current + 1));
}

} // namespace
} // namespace station::testing
