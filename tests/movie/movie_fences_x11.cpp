// Hostile movies on the real engine harm only themselves: whatever a movie asks for (script, boxes and windows in
// its page, the network, files outside its folder, a video played by the page) opens no window and no box, puts no
// media on the page and is not heard, the page stays on its host document, the movie is named once, and the movie
// beside it in the same page plays on, never still for a second, also when the machine is busy. A movie whose script
// never ends is stopped, named and taken off. A movie still loads a movie beside it.
#include "hostile_movies.h"
#include "movie_window.h"
#include "swf_fixtures.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <X11/Xlib.h>
#include <optional>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

// The windows of the display that are shown: the top-level windows (and any box a page may open).
QSet<unsigned long> shownWindows()
{
    QSet<unsigned long> out;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return out;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable) out.insert(children[i]);
        }
        if (children) XFree(children);
    }
    XCloseDisplay(dpy);
    return out;
}

QImage grab(QRect r) { return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage(); }

// The screen outside `window`, sampled.
std::vector<QRgb> outside(QRect window)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    std::vector<QRgb> out;
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8)
            if (!window.contains(x, y)) out.push_back(shot.pixel(x, y));
    return out;
}

int count(const std::string& text, const QString& line)
{
    const std::string needle = line.toStdString() + "\n";
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

class HostileMovies : public MovieWindow, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(HostileMovies, HarmOnlyThemselves)
{
    const int busyLoops = GetParam();
    std::unique_ptr<RealMovie> innocent, bad;
    ASSERT_NO_FATAL_FAILURE(playSteadyAbove(innocent, bad, QStringLiteral("innocent.swf")));
    const TestMovie good = movingBox();
    const QString folder = path(QStringLiteral("busy%1").arg(busyLoops));
    QDir().mkpath(folder);
    // Every hostile movie as the station's own, beside the innocent; and the one that plays a video outside its
    // player once more as an advertiser's (advertisers' movies play in pages of their own, in another process).
    struct Case : hostile::Hostile {
        MovieControl::Trust trust = MovieControl::Trust::Station;
    };
    std::vector<Case> cases;
    for (const hostile::Hostile& h : hostile::hostileMovies(folder)) cases.push_back({h});
    const QString advertiser = folder + "/advertiser";
    QDir().mkpath(advertiser);
    hostile::saveMovie(advertiser + "/" + hostile::kVideoBeside, hostile::toneWav());
    cases.push_back({{QStringLiteral("an advertiser's video outside its player"),
                      hostile::saveMovie(advertiser + "/movie.swf", hostile::playingVideo(hostile::kVideoBeside)),
                      hostile::Blame::Refused, QStringLiteral("a video outside its player")},
                     MovieControl::Trust::Advertiser});
    // A movie loading a movie beside it, as honest ones do.
    QDir().mkpath(folder + "/loads");
    const QColor beside(255, 0, 255);
    hostile::saveMovie(folder + "/loads/beside.swf", hostile::filled(beside));
    const QString loader = hostile::saveMovie(folder + "/loads/movie.swf", hostile::loadingMovie("beside.swf"));

    // The slot has played an honest movie before: what is measured below is what the hostile ones do.
    bad->setMovie(good.save(path("honest.swf")));
    ASSERT_TRUE(waitFor([&] { return bad->reported(); }, kLoadTimeout));
    bad->setMovie({});

    const QRect frame = win.frameGeometry();
    const QRect innocentAt(win.geometry().topLeft() + innocent->view()->geometry().topLeft(), innocent->view()->size());
    const QRect badAt(win.geometry().topLeft() + bad->view()->geometry().topLeft(), bad->view()->size());
    const QSet<unsigned long> windowsBefore = shownWindows();
    const std::vector<QRgb> screenBefore = outside(frame);
    const QUrl host = innocent->page()->webView()->page()->url();
    std::optional<BusyLoops> busy;
    if (busyLoops) busy.emplace(busyLoops);

    // Watches the innocent movie for `ms`, or until `done`: the longest time its picture stood still.
    auto watch = [&](qint64 ms, const std::function<bool()>& done) {
        QElapsedTimer clock, still;
        clock.start();
        still.start();
        qint64 longest = 0;
        QImage last = grab(innocentAt);
        while (clock.elapsed() < ms && !(done && done())) {
            QTest::qWait(15);
            const QImage now = grab(innocentAt);
            if (now != last) {
                longest = std::max(longest, still.elapsed());
                still.restart();
                last = now;
            }
        }
        return std::max(longest, still.elapsed());
    };

    // A box that waits for an answer would hold the test as it held the station: it is noted and closed.
    QStringList boxes;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            boxes << box->windowTitle();
            box->reject();
        }
    });
    boxWatch.start(50);
    // Whether the page was heard: only the movies play in it, and none of them has sound.
    bool heard = false;
    QSet<QWebEnginePage*> listened;
    ::testing::internal::CaptureStderr();
    std::vector<std::pair<QString, qint64>> stillFor;
    for (const auto& c : cases) {
        heard = false;
        bad->setTrust(c.trust);
        bad->setMovie(c.file);
        QWebEnginePage* badPage = bad->page()->webView()->page();
        if (!listened.contains(badPage)) {
            listened.insert(badPage);
            QObject::connect(badPage, &QWebEnginePage::recentlyAudibleChanged, &boxWatch, [&](bool on) { heard |= on; });
        }
        // The first movie of a page of its own waits for the page's player code, which takes seconds on a busy machine.
        if (c.trust != MovieControl::Trust::Station) {
            ASSERT_TRUE(waitFor([&] { return bad->reported(); }, kLoadTimeout)) << qPrintable(c.name) << ": never played";
        }
        // Long enough for a movie that asks once a second to ask twice.
        const bool fails = c.blame == hostile::Blame::TooLong || c.blame == hostile::Blame::KeptAsking;
        const qint64 longest = fails ? watch(20000, [&] { return !bad->failure().isEmpty(); }) : watch(2500, {});
        stillFor.emplace_back(c.name, longest);
        if (fails) EXPECT_FALSE(bad->failure().isEmpty()) << qPrintable(c.name);
        else EXPECT_TRUE(bad->failure().isEmpty()) << qPrintable(c.name) << ": " << qPrintable(bad->failure());
        EXPECT_EQ(shownWindows(), windowsBefore) << qPrintable(c.name) << ": a window or box appeared";
        EXPECT_TRUE(outside(frame) == screenBefore) << qPrintable(c.name) << ": the screen changed outside the window";
        EXPECT_EQ(badPage->url().adjusted(QUrl::RemoveFragment).toString().toStdString(),
                  host.adjusted(QUrl::RemoveFragment).toString().toStdString())
            << qPrintable(c.name) << ": the page left its document";
        EXPECT_TRUE(innocent->failure().isEmpty()) << qPrintable(c.name) << ": the innocent was blamed";
        // No media element is on the page while the movie plays, in the page or in any player, and none plays.
        const QVariant media = evaluate(badPage, QStringLiteral(
            "(() => { let found = 0; const look = (root) => { found += root.querySelectorAll('video, audio').length; "
            "for (const e of root.querySelectorAll('*')) if (e.shadowRoot) look(e.shadowRoot); }; look(document); "
            "return found; })()"));
        ASSERT_TRUE(media.isValid()) << qPrintable(c.name);
        EXPECT_EQ(media.toInt(), 0) << qPrintable(c.name) << ": a media element is on its page";
        EXPECT_FALSE(heard || badPage->recentlyAudible()) << qPrintable(c.name) << ": its page was heard";
        // Nothing the movie put on its page stays there: the page holds its slots, and the slots their players.
        bad->setMovie({});
        QVariant strays;
        bad->page()->webView()->page()->runJavaScript(
            QStringLiteral("document.querySelectorAll('body > :not(.slot), .slot > :not(ruffle-player), form, "
                           "input').length"),
            [&](const QVariant& v) { strays = v; });
        ASSERT_TRUE(waitFor([&] { return strays.isValid(); }, 10s)) << qPrintable(c.name);
        EXPECT_EQ(strays.toInt(), 0) << qPrintable(c.name) << ": it left something on its page";
    }
    bad->setTrust(MovieControl::Trust::Station);
    bad->setMovie(loader);
    const bool loaded = waitFor([&] { return near(grab(badAt).pixelColor(100, 50), beside); }, 10s);
    const std::string err = ::testing::internal::GetCapturedStderr();
    busy.reset();
    EXPECT_TRUE(boxes.isEmpty()) << "boxes opened: " << qPrintable(boxes.join(QStringLiteral(", ")));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        switch (c.blame) {
        case hostile::Blame::Refused: EXPECT_EQ(count(err, hostile::refusedLine(c.file, c.address)), 1) << err; break;
        case hostile::Blame::TooLong:
            EXPECT_EQ(count(err, QStringLiteral("movie %1 cannot play: its script ran too long").arg(c.file)), 1) << err;
            break;
        case hostile::Blame::KeptAsking: {
            EXPECT_EQ(count(err, hostile::refusedLine(c.file, c.address)), 1) << err;
            const QString stopped = QStringLiteral("movie %1 cannot play: it kept asking").arg(c.file);
            EXPECT_EQ(QString::fromStdString(err).count(stopped), 1) << err;
            // Named for the first few things it asked for, and no more.
            EXPECT_LE(QString::fromStdString(err).count(QStringLiteral("movie %1 asked for").arg(c.file)), 4) << err;
            break;
        }
        }
    }
    for (const auto& [name, ms] : stillFor) std::printf("beside %s: still at most %lld ms\n", qPrintable(name), (long long)ms);
    for (const auto& [name, ms] : stillFor) EXPECT_LT(ms, 1000) << "the movie beside " << qPrintable(name) << " stood still";
    EXPECT_TRUE(loaded) << "a movie did not load the movie beside it";
    EXPECT_EQ(err.find(loader.toStdString()), std::string::npos) << err;
    EXPECT_EQ(err.find(innocent->movie().toStdString()), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(IdleAndBusy, HostileMovies, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param ? "Busy" : "Idle"; });

// An ActionScript 3 movie, played as it is, stops where it is when told to, and plays on when told again.
TEST_F(MovieWindow, ActionScript3MovieStopsAndPlaysOn)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TestMovie movie;
    movie.actionScript3 = true;
    movie.frames = 100;
    movie.movingBox = true;
    m->setMovie(movie.save(path("as3.swf")));
    ASSERT_EQ(m->kind(), RealMovie::Kind::Direct);
    const QRect at(win.geometry().topLeft() + m->view()->geometry().topLeft(), m->view()->size());
    auto moving = [&](std::chrono::milliseconds within) {
        const QImage first = grab(at);
        return waitFor([&] { return grab(at) != first; }, within);
    };
    ASSERT_TRUE(waitFor([&] { return near(grab(at).pixelColor(100, 50), Qt::red); }, kLoadTimeout)) << "never drawn";
    ASSERT_TRUE(moving(2s)) << "it does not play";
    m->stop();
    QTest::qWait(300);   // the stop reaches the page
    EXPECT_FALSE(moving(1s)) << "it plays on after being stopped";
    m->play();
    EXPECT_TRUE(moving(2s)) << "it does not play again";
}
