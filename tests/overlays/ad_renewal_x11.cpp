// The movie-ad rotation over a real movie control while its movie page is renewed a second into an ad (a fresh page
// in a fresh process takes over, and the movie on air starts over there): the ad keeps its count, so its time on air,
// from its first frame on the screen to the hand-over of the next, is its own length, not cut short because its
// counter went back to the first frame.
#include "../../bench/screen_sampler.h"
#include "movie/swf_fixtures.h"
#include "overlays/flash_ad_rotation.h"
#include "platform/movie/movie_page.h"
#include "platform/movie/movie_real.h"
#include "platform/qt/qt_clock.h"
#include "support/missing.h"
#include "support/wait.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

struct Ad {
    const char* file;
    QColor colour;
    bool (*is)(std::uint32_t);
};
const Ad kAds[] = {
    {"a.swf", QColor(255, 0, 0), [](std::uint32_t p) { return bench::red(p) > 170 && bench::green(p) < 90; }},
    {"b.swf", QColor(0, 255, 0), [](std::uint32_t p) { return bench::green(p) > 170 && bench::red(p) < 90; }},
};
constexpr double kSeconds = 3;
int adOf(std::uint32_t p)
{
    for (int i = 0; i < 2; ++i)
        if (kAds[i].is(p)) return i;
    return -1;
}

// Every movie change renews the pages while it lives (the process's growth allowed is below nothing).
class RenewAtEveryChange {
public:
    RenewAtEveryChange() { MoviePage::settlingMs = 0, MoviePage::growthAllowedKb = -1024 * 1024; }
    ~RenewAtEveryChange() { MoviePage::settlingMs = settling_, MoviePage::growthAllowedKb = allowed_; }

private:
    int settling_ = MoviePage::settlingMs;
    qint64 allowed_ = MoviePage::growthAllowedKb;
};

TEST(AdRenewal, AdOnAirWhileItsPageIsRenewedKeepsItsLength)
{
    if (!qEnvironmentVariableIsSet("DISPLAY")) STATION_MISSING("an X display");
    if (MoviePage::ruffleFolder().isEmpty()) STATION_MISSING("the movie player (Ruffle)");
    QTemporaryDir dir;
    QtClock clock;
    QWidget win;
    win.setWindowFlag(Qt::FramelessWindowHint);
    win.setGeometry(40, 40, 360, 200);
    QPalette pal = win.palette();
    pal.setColor(QPalette::Window, Qt::gray);
    win.setPalette(pal);
    win.setAutoFillBackground(true);
    RealMovie ad(&win, clock), other(&win, clock);
    ad.view()->setGeometry(0, 0, 200, 200);
    other.view()->setGeometry(240, 40, 100, 100);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    for (const Ad& a : kAds) {
        TestMovie m;
        m.size = {200, 200};
        m.background = m.box = a.colour;
        m.boxRect = QRectF(0, 0, 200, 200);
        m.frames = int(kSeconds * m.fps);
        m.save(dir.filePath(a.file));
    }
    TestMovie filler;
    other.setMovie(filler.save(dir.filePath("other1.swf")));
    filler.save(dir.filePath("other2.swf"));
    filler.save(dir.filePath("other3.swf"));
    ASSERT_TRUE(waitFor([&] { return other.reported(); }, 40s)) << "the movie page did not start";

    std::vector<std::int64_t> handedOver;   // when each ad was handed over, on the sampler's clock
    QDir().mkpath(dir.filePath("ads"));
    for (const Ad& a : kAds) QFile::copy(dir.filePath(a.file), dir.filePath(QStringLiteral("ads/") + a.file));
    AdRotation rotation{AdRotation::Context{clock, [&]() -> MovieControl* { return &ad; },
                                            [&](const QString& p) {
                                                handedOver.push_back(bench::nowNs());
                                                ad.setMovie(p);
                                            },
                                            {}, {}}};
    rotation.File.SetPath(dir.filePath("ads"));
    rotation.setRunning(true);

    const QPoint centre = win.geometry().topLeft() + QPoint(100, 100);
    bench::ScreenSampler sampler(QRect(centre - QPoint(2, 2), QSize(5, 5)));
    ASSERT_TRUE(waitFor([&] { return ad.reported() && ad.movie().endsWith("a.swf"); }, 40s)) << "no ad came";
    sampler.recordCentre();
    // A second into each of the next two ads the pages are renewed (two movie changes of the other control: the
    // first takes the process's level, the second finds it grown).
    int renewals = 0;
    for (const char* next : {"b.swf", "a.swf"}) {
        ASSERT_TRUE(waitFor([&] { return ad.movie().endsWith(next) && ad.drawing(); }, 30s)) << next;
        QTest::qWait(1000);
        RenewAtEveryChange renew;
        other.setMovie(dir.filePath(renewals ? "other3.swf" : "other2.swf"));
        other.setMovie(dir.filePath("other1.swf"));
        ++renewals;
        EXPECT_TRUE(ad.page()->renewing()) << "no renewal during " << next;
    }
    // The ad after the second renewed one, to see that one end.
    ASSERT_TRUE(waitFor([&] { return ad.movie().endsWith("b.swf"); }, 10s));
    QTest::qWait(1000);
    sampler.stop();
    ASSERT_FALSE(sampler.failed()) << "the screen could not be read";

    // When each ad first showed on the screen.
    std::vector<std::pair<int, std::int64_t>> cameAt;
    const auto changes = sampler.centreChanges();
    for (size_t i = 0; i < changes.size(); ++i) {
        const auto& c = changes[i];
        if (i + 1 < changes.size() && changes[i + 1].ns - c.ns < 20'000'000) continue;   // caught mid-repaint
        const int a = adOf(c.centre);
        if (a >= 0 && (cameAt.empty() || cameAt.back().first != a)) cameAt.push_back({a, c.ns});
    }
    // Each renewed ad (the second and third seen) is on the air, from its first frame on the screen to the hand-over
    // of the next ad, for its own length. (Until the next has drawn its picture stays up: how long the renewed page
    // takes to start the next ad is the page's matter, not the ad's time.)
    int measured = 0;
    for (size_t i = 1; i < cameAt.size() && i < 3; ++i) {
        const auto next = std::find_if(handedOver.begin(), handedOver.end(), [&](std::int64_t t) { return t > cameAt[i].second; });
        if (next == handedOver.end()) continue;
        const double seconds = double(*next - cameAt[i].second) / 1e9;
        std::printf("%s %.3f s\n", kAds[cameAt[i].first].file, seconds);
        ++measured;
        EXPECT_NEAR(seconds, kSeconds, 0.25) << kAds[cameAt[i].first].file << ", renewed while on air";
    }
    EXPECT_EQ(measured, 2) << "the renewed ads were not seen from start to end";
}

} // namespace
