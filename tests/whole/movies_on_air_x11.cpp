// The movies of the overlays and of the movie-ad rotations as they reach the air, on a real X display without a
// compositing manager, checked from the screen: the built program laid out by scripts/lay-station, the programme a
// clip whose colour keeps turning round the colour wheel (so that anything grey, dark or pale on it is not the
// programme). Bad movies in every overlay and rotation at once must leave no key colour and no engine panel on the
// screen while the programme and the playable ads go on; a rotation of short ads keeps each ad on air for its own
// length while other processes keep the machine busy.
#include "../../bench/screen_sampler.h"
#include "bad_movies.h"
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

using namespace station;
using namespace station::testing::whole;
using station::bench::blue;
using station::bench::green;
using station::bench::Look;
using station::bench::red;

namespace {

// Places in pixels (the INI files hold twips, 15 a pixel, on the tests' 96 DPI screen).
struct Place {
    const char* section;   // Settings.ini
    const char* window;    // Window.ini
    QRect rect;
};
const Place kLogo{"Logo", "FrmLogoShow", {300, 40, 160, 120}};
const Place kClock{"Clock", "frmClockShow", {500, 40, 160, 120}};
const Place kSticker{"Stiker", "frmStikerShow", {700, 40, 160, 120}};
const Place kTicker{"BreakingNews", "frmBreakingNews", {250, 600, 780, 56}};
const Place kFlashAd{"FlashAd", "frmFlashAdShow", {300, 300, 320, 180}};
const int kSidePanelWidth = 200;
// Where the left-side ad's movie would be, inside its panel at the left edge: the right half of the panel, which
// the programme's picture covers while the panel is off the screen (the picture, 3:2 on the 16:9 screen, then
// leaves black bars of 100 pixels at its sides).
const QRect kSideAd{110, 200, 80, 320};
// Where the programme's picture is whatever the left-side panel does to its width and height, and a patch of it
// that no overlay covers.
const QRect kPicture{250, 0, 880, 720};
const QRect kProgramme{900, 280, 60, 60};

QByteArray twips(int px) { return QByteArray::number(px * 15); }

// Settings.ini: the output and a playlist of one programme, every feature off but the sections given (their keys
// beside Show=True).
QByteArray settings(const QString& st, const std::map<QByteArray, QByteArray>& on)
{
    QByteArray s = "[Output]\nShow=True\nMonitor2=False\n[Playlist]\nFolderPath=" + st.toUtf8() +
                   "/Programmes\nLastPlaylist=Day.plt\nPlayLocation=0\nOneAfterAnother=1\nLastPlay=1\n"
                   "LastPlaySchdule=1\nLastPositionSchdule=0\n"
                   "[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\nNeedPass=0\n";
    for (const char* section :
         {"AdSettings", "VideoAd", "WebFeed", "Logo", "Clock", "Stiker", "BreakingNews", "FlashAd", "LeftSideAd"}) {
        const auto it = on.find(section);
        s += "[" + QByteArray(section) + "]\nShow=" + (it == on.end() ? "False\n" : "True\n" + it->second);
    }
    return s;
}
QByteArray rotationKeys(const Place& p)
{
    return "Left=" + twips(p.rect.x()) + "\nWidth=" + twips(p.rect.width()) + "\nHeight=" + twips(p.rect.height()) +
           "\n";
}
QByteArray overlayKeys(const Place& p, const QString& path)
{
    return rotationKeys(p) + "Path=" + path.toUtf8() + "\n";
}
QByteArray windowPlace(const Place& p)
{
    return "[" + QByteArray(p.window) + "]\nLeft=" + twips(p.rect.x()) + "\nTop=" + twips(p.rect.y()) + "\nWidth=" +
           twips(p.rect.width()) + "\nHeight=" + twips(p.rect.height()) + "\n";
}

// The demo station laid out once for the program's tests; each test works on a copy of it.
class MoviesOnAir : public ::testing::Test {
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
    // The playlist of one programme, `seconds` long, of the clip at path.
    bool writePlaylist(const QString& clip, int seconds)
    {
        return write(st_ + "/Playlist/Day.plt", "\r\n[09:00:00 AM]\r\nDuration=0:" + QByteArray::number(seconds / 60) +
                                                    ":" + QByteArray::number(seconds % 60) +
                                                    "\r\nEndTime=09:01:00 AM\r\nFileName=programme\r\nPath=" +
                                                    clip.toUtf8() + "\r\n");
    }
    bool start() { return startStation(proc_, dir_.path(), st_); }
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

    static QTemporaryDir* laid_;
    static bool laidOk_;
    QTemporaryDir dir_;
    QString st_;
    QProcess proc_;
    Display* display_ = nullptr;
};
QTemporaryDir* MoviesOnAir::laid_ = nullptr;
bool MoviesOnAir::laidOk_ = false;

// The share of the pixels of the rectangle (of a look at the whole screen) that pass the test.
double share(const Look& screen, const QRect& r, const std::function<bool(std::uint32_t)>& test)
{
    if (screen.pixels.empty()) return 0;
    qint64 n = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2, ++all) n += test(screen.at(x, y)) ? 1 : 0;
    return all ? double(n) / double(all) : 0;
}
int spread(std::uint32_t p) { return std::max({red(p), green(p), blue(p)}) - std::min({red(p), green(p), blue(p)}); }
bool keyColour(std::uint32_t p)
{
    return std::abs(red(p) - 204) <= 8 && std::abs(green(p) - 204) <= 8 && std::abs(blue(p) - 255) <= 8;
}
bool near(std::uint32_t p, QColor c, int tolerance = 60)
{
    return std::abs(red(p) - c.red()) + std::abs(green(p) - c.green()) + std::abs(blue(p) - c.blue()) <= tolerance;
}
std::uint32_t mean(const Look& screen, const QRect& r)
{
    qint64 sum[3] = {}, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n) {
            const std::uint32_t p = screen.at(x, y);
            sum[0] += red(p), sum[1] += green(p), sum[2] += blue(p);
        }
    return n ? std::uint32_t(sum[0] / n << 16 | sum[1] / n << 8 | sum[2] / n) : 0;
}

// Keeps a look for whoever reads a failure: a picture in the temporary folder, named in the message.
std::string keep(const Look& screen, const char* name)
{
    QImage img(screen.width, screen.height, QImage::Format_RGB32);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) img.setPixel(x, y, 0xff000000u | screen.at(x, y));
    const QString path = QDir::tempPath() + QStringLiteral("/movies-on-air-%1.png").arg(QLatin1String(name));
    return img.save(path) ? " (screen kept in " + path.toStdString() + ")" : std::string();
}

// The programme is on air when its patch shows one of its full colours.
bool programmeOnAir(const Look& screen)
{
    return !screen.pixels.empty() && spread(mean(screen, kProgramme)) > 180;
}

// The programme: full colours turning once round the wheel every six seconds, 3:2 like the picture beside the
// left-side panel.
bool makeProgramme(const QString& clip)
{
    return makeClip(clip, QStringLiteral("color=c=red:size=360x240:rate=25"), 60, QStringLiteral("hue=H=2*PI*t/6"));
}

const QColor kFlashAdGood(255, 128, 0), kSideAdGood(128, 0, 255);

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
    ASSERT_TRUE(write(st_ + "/Settings.ini", settings(st_, on)));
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
        const std::uint32_t now = mean(s, kProgramme);
        auto programmeOr = [now](QColor ad) {
            return [now, ad](std::uint32_t p) { return near(p, QColor(QRgb(now)), 90) || near(p, ad); };
        };
        for (const Case& c : cases) {
            const QRect r = c.place ? c.place->rect : kSideAd;
            const QColor ad = c.place == &kFlashAd ? kFlashAdGood : c.place ? QColor(QRgb(now)) : kSideAdGood;
            const std::string where = c.place ? c.place->section : "LeftSideAd";
            if (share(s, r, programmeOr(ad)) < 0.6 && boxes[where]++ == 0) boxLooks[where] = s;
        }
        // Over the rest of the picture (outside the Flash ad and the ticker, looked at above) nothing but the
        // programme.
        const QRegion picture = QRegion(kPicture) - kFlashAd.rect - kTicker.rect;
        qint64 other = 0, all = 0;
        for (const QRect& r : picture)
            for (int y = r.top(); y <= r.bottom(); y += 4)
                for (int x = r.left(); x <= r.right(); x += 4, ++all)
                    other += near(s.at(x, y), QColor(QRgb(now)), 90) ? 0 : 1;
        if (all && double(other) / double(all) > 0.01 && strayLooks++ == 0) strayLook = s;
        flashAdPlayed |= share(s, kFlashAd.rect, [](std::uint32_t p) { return near(p, kFlashAdGood); }) > 0.5;
        sideAdPlayed |= share(s, kSideAd, [](std::uint32_t p) { return near(p, kSideAdGood); }) > 0.5;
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

// Busy loops that keep the machine's processors busy while they live.
class Load {
public:
    explicit Load(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("sh"), {"-c", "while :; do :; done"});
            if (p->waitForStarted(5000)) loops_.push_back(std::move(p));
        }
    }
    ~Load()
    {
        for (auto& p : loops_) {
            p->kill();
            p->waitForFinished();
        }
    }
    size_t running() const { return loops_.size(); }

private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

TEST_F(MoviesOnAir, ShortAdsUnderLoadEachStayOnAirForTheirOwnLength)
{
    struct Ad {
        const char* file;
        QColor colour;
        double seconds;
        bool (*is)(std::uint32_t);
    };
    const Ad ads[] = {
        {"a red.swf", QColor(255, 0, 0), 1,
         [](std::uint32_t p) { return red(p) > 170 && green(p) < 90 && blue(p) < 90; }},
        {"b green.swf", QColor(0, 255, 0), 2,
         [](std::uint32_t p) { return green(p) > 170 && red(p) < 90 && blue(p) < 90; }},
        {"c blue.swf", QColor(0, 0, 255), 3,
         [](std::uint32_t p) { return blue(p) > 170 && red(p) < 90 && green(p) < 90; }},
    };
    const double kTolerance = 0.25;   // seconds
    const QString clip = st_ + "/Programmes/grey.mp4";
    ASSERT_TRUE(makeClip(clip, "gray", 60));
    ASSERT_TRUE(writePlaylist(clip, 60));
    const QString folder = st_ + "/Media/FlashAd/Short";
    QDir().mkpath(folder);
    for (const Ad& a : ads)
        ASSERT_TRUE(write(folder + "/" + a.file, solidMovie(kFlashAd.rect.size(), a.colour, a.seconds)));
    ASSERT_TRUE(write(st_ + "/Settings.ini",
                      settings(st_, {{"FlashAd", "LastPath=" + folder.toUtf8() + "\n" + rotationKeys(kFlashAd)}})));
    ASSERT_TRUE(write(st_ + "/Window.ini", windowPlace(kFlashAd)));

    Load load(3);
    ASSERT_EQ(load.running(), 3u) << "the busy loops did not start";
    ASSERT_TRUE(start());
    const QRect centre(kFlashAd.rect.center() - QPoint(2, 2), QSize(5, 5));
    auto adOf = [&](std::uint32_t p) {
        for (int i = 0; i < 3; ++i)
            if (ads[i].is(p)) return i;
        return -1;
    };
    ASSERT_TRUE(watch([&](const Look& s) { return adOf(s.at(centre.center().x(), centre.center().y())) >= 0; }, 30000,
                      100))
        << "no ad came on air" << keep(look({0, 0, 1280, 720}), "rotation");
    // Two rounds of the rotation, every change of the ad's centre pixel timed.
    bench::ScreenSampler sampler(centre);
    sampler.recordCentre();
    QTest::qWait(13000);
    sampler.stop();
    ASSERT_FALSE(sampler.failed()) << "the screen could not be read";
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";

    // Runs of one ad on the screen; the first may have begun before the sampling and the last goes on after it.
    struct Run {
        int ad;
        std::int64_t from, to;
    };
    // A look that lasted shorter than 20 ms (half a frame of the output) was caught while a window repainted: no
    // frame of the output holds it, so it counts for neither side of it.
    const auto changes = sampler.centreChanges();
    std::vector<Run> runs;
    for (size_t i = 0; i < changes.size(); ++i) {
        const auto& c = changes[i];
        if (i + 1 < changes.size() && changes[i + 1].ns - c.ns < 20'000'000) continue;
        const int ad = adOf(c.centre);
        if (!runs.empty() && runs.back().ad == ad) continue;
        if (!runs.empty()) runs.back().to = c.ns;
        runs.push_back({ad, c.ns, -1});
    }
    std::map<int, int> measured;
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        const Run& r = runs[i];
        const double seconds = double(r.to - r.from) / 1e9;
        std::printf("%s %.3f s\n", r.ad < 0 ? "no ad" : ads[r.ad].file, seconds);
        if (r.ad < 0) {
            // Between ads the screen may show the programme for a moment; that time is no ad's.
            EXPECT_LT(seconds, 0.1) << "the screen showed no ad for " << seconds * 1000 << " ms";
            continue;
        }
        // An ad that left the air does not come back before the next: that would flicker.
        if (i >= 2 && runs[i - 2].ad == r.ad) {
            ADD_FAILURE() << ads[r.ad].file << " came back on air for " << seconds * 1000 << " ms after "
                          << double(r.from - runs[i - 1].from) / 1e6 << " ms off it";
            continue;
        }
        ++measured[r.ad];
        EXPECT_NEAR(seconds, ads[r.ad].seconds, kTolerance) << ads[r.ad].file << " on air";
    }
    for (int i = 0; i < 3; ++i) EXPECT_GE(measured[i], 1) << ads[i].file << " was never seen on air from start to end";
}

} // namespace
