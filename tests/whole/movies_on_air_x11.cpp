// The movies of the overlays and of the movie-ad rotations as they reach the air, on a real X display without a
// compositing manager, checked from the screen: the built program laid out by scripts/lay-station, the programme a
// clip whose colour keeps turning round the colour wheel (so that anything grey, dark or pale on it is not the
// programme). Bad movies in every overlay and rotation at once must leave no key colour and no engine panel on the
// screen while the programme and the playable ads go on; a rotation of short ads keeps each ad on air for its own
// length while other processes keep the machine busy.
#include "on_air.h"
#include <QTest>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing::whole;
using namespace station::testing::whole::on_air;
using station::bench::blue;
using station::bench::green;
using station::bench::Look;
using station::bench::red;

namespace {

TEST_F(MoviesOnAir, BadMoviesInEveryOverlayAndRotationLeaveNoKeyColourNoPanelAndTheRestGoesOn)
{
    using enum BadMovie;
    // Each overlay of one movie gets one bad movie; each rotation holds several, with one playable ad among them.
    struct Case {
        const Place* place;   // nullptr: the left-side panel
        std::vector<BadMovie> movies;
    };
    const Case cases[] = {
        {&kLogo, {LzmaBomb}},
        {&kClock, {HugeDictionary}},
        {&kSticker, {Fifo}},
        {&kTicker, {Truncated}},
        {&kFlashAd, {EmptyFrame, Missing, EmptyFile, RandomBytes, HugeDictionary, Truncated, CrashesPage}},
        // The panel plays its movie opaquely: an empty frame there shows the movie's own white stage.
        {nullptr, {Missing, EmptyFile, Fifo, RandomBytes, LzmaBomb}},
    };
    const QString clip = st_ + "/Programmes/turning.mp4";
    ASSERT_TRUE(makeProgramme(clip));
    ASSERT_TRUE(writePlaylist(clip, 60));
    std::map<QByteArray, QByteArray> on;
    QByteArray windows;
    for (const Case& c : cases) {
        const QString section = QLatin1String(c.place ? c.place->section : "LeftSideAd");
        if (c.place == &kTicker) {
            QFile::remove(st_ + "/Media/FlashBN/bn.swf");
            ASSERT_TRUE(makeBadMovie(c.movies[0], st_ + "/Media/FlashBN/bn.swf")) << name(c.movies[0]);
            on[c.place->section] = "Left=" + twips(c.place->rect.x()) + "\n";
        } else if (c.movies.size() == 1) {
            const QString path = st_ + "/Media/" + section + "/Bad/" + name(c.movies[0]) + ".swf";
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_TRUE(makeBadMovie(c.movies[0], path)) << name(c.movies[0]);
            on[c.place->section] = overlayKeys(*c.place, path);
        } else {
            const QString folder = st_ + "/Media/" + section + "/Bad";
            QDir().mkpath(folder);
            for (BadMovie m : c.movies)
                ASSERT_TRUE(makeBadMovie(m, folder + "/" + name(m) + ".swf")) << name(m);
            // The playable ad comes last in the list.
            ASSERT_TRUE(write(folder + "/zz playable.swf",
                              solidMovie(c.place ? kFlashAd.rect.size() : kSideAd.size(),
                                         c.place ? kFlashAdGood : kSideAdGood, 2)));
            on[section.toUtf8()] = "LastPath=" + folder.toUtf8() + "\n" +
                                   (c.place ? rotationKeys(*c.place) : "Width=" + twips(kSidePanelWidth) + "\n");
        }
        if (c.place) windows += windowPlace(*c.place);
    }
    ASSERT_TRUE(write(st_ + "/Settings.ini", settingsWith(st_, on)));
    ASSERT_TRUE(write(st_ + "/Window.ini", windows));
    ASSERT_TRUE(start());

    Look last;
    EXPECT_TRUE(watch([&](const Look& s) { return programmeOnAir(last = s); }, 30000))
        << "the programme did not come on air" << keep(last, "start");
    // Then every look for a while: what reached the screen, and where. The programme is one colour at a time, so
    // anything else where a bad movie would be is the engine's panel or a placeholder.
    std::map<std::string, int> boxes;   // where the movie would be -> looks with something else there
    int keyLooks = 0, strayLooks = 0, looks = 0;
    QPoint keyAt;
    Look keyLook, strayLook;
    std::map<std::string, Look> boxLooks;   // the first of those looks
    std::vector<std::uint32_t> programme;
    bool flashAdPlayed = false, sideAdPlayed = false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 25000 && proc_.state() == QProcess::Running) {
        const Look s = look({0, 0, 1280, 720});
        ASSERT_FALSE(s.pixels.empty()) << "no look at the screen";
        ++looks;
        for (int y = 0; y < s.height; y += 2)
            for (int x = 0; x < s.width; x += 2)
                if (keyColour(s.at(x, y))) {
                    if (keyLooks++ == 0) keyAt = {x, y}, keyLook = s;
                    y = s.height;
                    break;
                }
        const std::uint32_t now = meanOf(s, kProgrammePatch);
        auto programmeOr = [now](QColor ad) {
            return [now, ad](std::uint32_t p) { return nearRgb(p, QColor(QRgb(now)), 90) || nearRgb(p, ad); };
        };
        for (const Case& c : cases) {
            const QRect r = c.place ? c.place->rect : kSideAd;
            const QColor ad = c.place == &kFlashAd ? kFlashAdGood : c.place ? QColor(QRgb(now)) : kSideAdGood;
            const std::string where = c.place ? c.place->section : "LeftSideAd";
            if (shareIn(s, r, programmeOr(ad)) < 0.6 && boxes[where]++ == 0) boxLooks[where] = s;
        }
        // Over the rest of the picture (outside the Flash ad and the ticker, looked at above) nothing but the
        // programme.
        const QRegion picture = QRegion(kPictureArea) - kFlashAd.rect - kTicker.rect;
        qint64 other = 0, all = 0;
        for (const QRect& r : picture)
            for (int y = r.top(); y <= r.bottom(); y += 4)
                for (int x = r.left(); x <= r.right(); x += 4, ++all)
                    other += nearRgb(s.at(x, y), QColor(QRgb(now)), 90) ? 0 : 1;
        if (all && double(other) / double(all) > 0.01 && strayLooks++ == 0) strayLook = s;
        flashAdPlayed |= shareIn(s, kFlashAd.rect, [](std::uint32_t p) { return nearRgb(p, kFlashAdGood); }) > 0.5;
        sideAdPlayed |= shareIn(s, kSideAd, [](std::uint32_t p) { return nearRgb(p, kSideAdGood); }) > 0.5;
        programme.push_back(now);
        last = s;
        if (looks % 4 == 0) answerBoxes();
        QTest::qWait(250);
    }
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    EXPECT_EQ(keyLooks, 0) << "the key colour (204,204,255) was on the screen in " << keyLooks << " of " << looks
                           << " looks, first at " << keyAt.x() << "," << keyAt.y()
                           << (keyLooks ? keep(keyLook, "key") : "");
    for (const auto& [where, n] : boxes)
        EXPECT_EQ(n, 0) << "something other than the programme (a panel, a placeholder) stood where the " << where
            << " movie would be in " << n << " of " << looks << " looks"
            << (n ? keep(boxLooks[where], where.c_str()) : "");
    EXPECT_EQ(strayLooks, 0) << "something other than the programme (a box, a message) stood over the picture in "
                             << strayLooks << " of " << looks << " looks"
                             << (strayLooks ? keep(strayLook, "stray") : "");
    EXPECT_TRUE(flashAdPlayed) << "the Flash-ad rotation never reached its playable ad" << keep(last, "last");
    EXPECT_TRUE(sideAdPlayed) << "the left-side rotation never reached its playable ad";
    // The programme's picture went on changing: its colour was seen at several places of the wheel.
    std::vector<std::uint32_t> distinct;
    for (std::uint32_t p : programme)
        if (std::none_of(distinct.begin(), distinct.end(), [&](std::uint32_t d) {
                return std::abs(red(p) - red(d)) + std::abs(green(p) - green(d)) + std::abs(blue(p) - blue(d)) < 90;
            }))
            distinct.push_back(p);
    EXPECT_GE(distinct.size(), 3u) << "the programme's picture stood still";
}


// The Flash-ad window's rotation of 1, 2 and 3 s ads on a station pinned to two processors that busy loops keep
// busy: each ad on air its own length from its first frame, and no ad back on air after the next came.
TEST_F(MoviesOnAir, ShortAdsUnderLoadEachStayOnAirForTheirOwnLength)
{
    STATION_NEEDS_TOOL("taskset");
    const QString clip = st_ + "/Programmes/grey.mp4";
    ASSERT_TRUE(makeClip(clip, "gray", 60));
    ASSERT_TRUE(writePlaylist(clip, 60));
    const QString folder = st_ + "/Media/FlashAd/Short";
    ASSERT_TRUE(writeShortAds(folder, kFlashAd.rect.size()));
    ASSERT_TRUE(write(st_ + "/Settings.ini",
                      settingsWith(st_, {{"FlashAd", "LastPath=" + folder.toUtf8() + "\n" + rotationKeys(kFlashAd)}})));
    ASSERT_TRUE(write(st_ + "/Window.ini", windowPlace(kFlashAd)));

    // Two rounds of the rotation, every change of the ad's centre pixel timed. Between ads the window may show the
    // programme for a moment (it leaves the screen while its next movie loads).
    expectShortAdsRotatingUnderLoad(kFlashAd.rect, "no ad came on air", "rotation", 0.1);
}

} // namespace
