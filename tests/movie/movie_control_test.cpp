// The movie control without a display: pictures, and what it does with no movie or an unreadable one.
#include "platform/movie/movie_page.h"
#include "platform/movie/movie_picture.h"
#include "platform/movie/movie_real.h"
#include "support/fake_platform.h"
#include "support/missing.h"
#include "support/special_files.h"
#include "support/wait.h"
#include "swf_fixtures.h"
#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

namespace {

class MovieControlTest : public ::testing::Test {
protected:
    MovieControlTest() { parent.resize(200, 100); }
    std::unique_ptr<RealMovie> make(MovieControl::WindowMode mode = MovieControl::WindowMode::Window)
    {
        auto m = std::make_unique<RealMovie>(&parent, fp.fakeClock);
        m->view()->setGeometry(0, 0, 200, 100);
        m->setWindowMode(mode);
        return m;
    }
    // The control alone, drawn over a fully transparent image.
    static QImage render(MovieControl& m)
    {
        QImage img(m.view()->size(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        m.view()->render(&img, {}, {}, QWidget::DrawChildren);
        return img;
    }
    static bool near(QColor a, QColor b, int tolerance = 12)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
               && std::abs(a.blue() - b.blue()) <= tolerance;
    }
    // The frame shown after each step of fake time, from the moment the movie was given.
    static void expectFrames(FakeClock& clock, MovieControl& m, std::initializer_list<std::pair<int, int>> steps)
    {
        qint64 at = 0;
        for (auto [ms, frame] : steps) {
            clock.advanceMs(ms - at);
            at = ms;
            EXPECT_EQ(m.currentFrame(), frame) << "at " << ms << " ms";
        }
    }

    FakePlatform fp;
    QWidget parent;
};

} // namespace

TEST_F(MovieControlTest, NoMovieReadsZeroFramesAndShowsNothing)
{
    auto m = make();
    EXPECT_EQ(m->totalFrames(), 0);
    EXPECT_EQ(m->currentFrame(), 0);
    m->setVariable("text1", "x");
    EXPECT_EQ(m->getVariable("text1"), "");
    EXPECT_EQ(render(*m).pixelColor(100, 50).alpha(), 0);
}

TEST_F(MovieControlTest, UnreadableFilesReadZeroFramesWithoutAMessage)
{
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        QImage(50, 50, QImage::Format_RGB32).save(&b, "PNG");
    }
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        QImage red(200, 100, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(&b, "JPG");
    }
    struct { const char* name; QString path; } cases[] = {
        {"missing", fp.path("Media/none.swf")},
        {"empty", fp.writeFile("Media/empty.swf")},
        {"garbage", fp.writeFile("Media/garbage.jpg", "this is not a picture")},
        {"cut picture", fp.writeFile("Media/cut.png", png.left(30))},
        {"folder", fp.path("Media")},
        {"fifo", fp.path("Media/pipe.swf")},
        {"fifo named like a picture", fp.path("Media/pipe.png")},
        {"socket", fp.path("Media/socket.swf")},
        {"device", QStringLiteral("/dev/zero")},
        // Shown as a picture it would air in a movie's place, and stay under the next movie's first frame.
        {"picture named like a movie", fp.writeFile("Media/ad.swf", jpeg)},
    };
    // None of these may hold the program: a FIFO is not even opened for reading in a way that waits for a writer.
    ASSERT_TRUE(makeFifo(fp.path("Media/pipe.swf")));
    ASSERT_TRUE(makeFifo(fp.path("Media/pipe.png")));
    SocketFile socket(fp.path("Media/socket.swf"));
    ASSERT_TRUE(socket.ok());
    for (const auto& c : cases) {
        auto m = make();
        FifoRescue swfRescue(fp.path("Media/pipe.swf")), pngRescue(fp.path("Media/pipe.png"));
        m->setMovie(c.path);
        EXPECT_FALSE(swfRescue.rescued() || pngRescue.rescued()) << c.name << ": blocked opening a FIFO";
        EXPECT_EQ(m->movie(), c.path) << c.name;   // the path is kept all the same
        EXPECT_EQ(m->totalFrames(), 0) << c.name;
        EXPECT_EQ(m->currentFrame(), 0) << c.name;
        EXPECT_EQ(render(*m).pixelColor(100, 50).alpha(), 0) << c.name;
        EXPECT_FALSE(m->failure().isEmpty()) << c.name << ": says why it cannot play";
    }
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
}

// The picture view itself reads only regular files, whoever hands it a path.
TEST_F(MovieControlTest, ThePictureViewRefusesWhatIsNoRegularFileWithoutBlocking)
{
    MoviePicture view(&parent);
    for (const BadFile& bad : makeBadFiles(fp.path("Media"), QStringLiteral(".gif"))) {
        FifoRescue rescue(bad.path);
        EXPECT_FALSE(view.load(bad.path)) << bad.kind;
        EXPECT_FALSE(rescue.rescued()) << bad.kind << ": blocked opening it";
        EXPECT_FALSE(view.loaded()) << bad.kind;
    }
    EXPECT_TRUE(view.load(savePicture(fp.path("ok.png"), {40, 20}, Qt::red, "PNG")));
    EXPECT_EQ(view.frameCount(), 1);
}

TEST_F(MovieControlTest, PicturesShowInEveryFormat)
{
    struct { const char* file; const char* format; } cases[] = {
        {"p.png", "PNG"}, {"p.jpg", "JPEG"}, {"p.bmp", "BMP"}, {"p.jpeg", "JPEG"},
    };
    for (const auto& c : cases) {
        auto m = make();
        m->setMovie(savePicture(fp.path(c.file), {40, 20}, QColor(200, 30, 40), c.format));
        EXPECT_EQ(m->totalFrames(), 1) << c.file;
        EXPECT_EQ(m->currentFrame(), 0) << c.file;
        QImage img = render(*m);
        EXPECT_TRUE(near(img.pixelColor(100, 50), QColor(200, 30, 40))) << c.file;
        // Shown whole and in proportion (2:1 into 2:1 fills the control).
        EXPECT_TRUE(near(img.pixelColor(2, 2), QColor(200, 30, 40))) << c.file;
    }
}

TEST_F(MovieControlTest, TransparentModeLeavesTheSurroundingsClear)
{
    // A square picture in a 2:1 control: shown all, it leaves bands at the sides.
    QString path = savePicture(fp.path("square.png"), {20, 20}, QColor(0, 200, 0), "PNG");
    auto clear = make(MovieControl::WindowMode::Transparent);
    clear->setMovie(path);
    QImage img = render(*clear);
    EXPECT_EQ(img.pixelColor(2, 2).alpha(), 0);
    EXPECT_TRUE(near(img.pixelColor(100, 50), QColor(0, 200, 0)));

    auto opaque = make(MovieControl::WindowMode::Window);
    opaque->setBackgroundColor(QColor(10, 10, 90));
    opaque->setMovie(path);
    img = render(*opaque);
    EXPECT_EQ(img.pixelColor(2, 2).alpha(), 255);
    EXPECT_TRUE(near(img.pixelColor(2, 2), QColor(10, 10, 90)));
}

TEST_F(MovieControlTest, AnimatedGifPlaysItsFramesAndKeepsPlayingWhenGivenAgain)
{
    // QMovie steps through the frames on its own real timers: this test waits on real time.
    QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) STATION_MISSING("ImageMagick (convert) is not installed");
    QString gif = fp.path("anim.gif");
    ASSERT_EQ(QProcess::execute(convert, {"-delay", "4", "-size", "20x10", "xc:red", "xc:lime", "xc:blue", "xc:white",
                                          "-loop", "0", gif}),
              0);
    auto m = make();
    m->setMovie(gif);
    EXPECT_EQ(m->totalFrames(), 4);
    ASSERT_TRUE(waitFor([&] { return m->currentFrame() >= 2; })) << "frame " << m->currentFrame();
    int before = m->currentFrame();
    m->setMovie(gif);   // the side-ad rotation gives the same movie at every step
    EXPECT_EQ(m->currentFrame(), before);
    // It loops: frame 0 comes round again.
    ASSERT_TRUE(waitFor([&] { return m->currentFrame() == 0; })) << "frame " << m->currentFrame();
    EXPECT_GE(m->endsReported(), 1) << "its last frame went by";
    EXPECT_EQ(m->failure(), QString());
}

TEST(PictureTarget, ScaleModes)
{
    using S = MovieControl::ScaleMode;
    QRectF area(0, 0, 200, 100);
    struct { S mode; QSizeF image; QRectF target; } cases[] = {
        {S::ShowAll, {20, 20}, {50, 0, 100, 100}},
        {S::ShowAll, {400, 100}, {0, 25, 200, 50}},
        {S::NoBorder, {20, 20}, {0, -50, 200, 200}},
        {S::ExactFit, {20, 20}, {0, 0, 200, 100}},
        {S::NoScale, {20, 20}, {90, 40, 20, 20}},
    };
    for (const auto& c : cases) EXPECT_EQ(pictureTarget(c.image, area, c.mode), c.target) << int(c.mode);
    EXPECT_TRUE(pictureTarget({}, area, S::ShowAll).isEmpty());
}

TEST_F(MovieControlTest, MovieCountsFromItsHeaderUntilThePageReports)
{
    // The rotations read the counters on the very next tick after giving a movie: it must not look ended then.
    TestMovie movie;
    movie.frames = 50;
    movie.fps = 25;
    auto m = make();   // its window is never shown: the page cannot run the movie
    m->setMovie(movie.save(fp.path("fifty.swf")));
    EXPECT_EQ(m->kind(), RealMovie::Kind::Hosted);
    EXPECT_EQ(m->totalFrames(), 50);
    // A control that is not on screen goes on counting at the movie's frame rate, and wraps.
    expectFrames(fp.fakeClock, *m, {{0, 0}, {399, 9}, {400, 10}, {1999, 49}, {2000, 0}, {2440, 11}});
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
}

TEST_F(MovieControlTest, HostedMovieTakesItsEndsFromTheHostsCount)
{
    // The host counts the ends at every frame; the control keeps the highest count it was told, so a report that
    // comes late or out of order never takes an end back. Counters of an older host (no count) give none.
    TestMovie movie;
    auto m = make();
    m->setMovie(movie.save(fp.path("ten.swf")));
    struct { const char* report; int ends; } steps[] = {
        {"1,10", 0}, {"5,10,0", 0}, {"10,10,1", 1}, {"2,10,1", 1}, {"7,10,4", 4}, {"3,10,3", 4}, {"x,10,9", 4},
    };
    for (const auto& s : steps) {
        m->framesReported(QString::fromLatin1(s.report));
        EXPECT_EQ(m->endsReported(), s.ends) << s.report;
    }
    m->setMovie({});
    EXPECT_EQ(m->endsReported(), 0) << "a new movie starts counting afresh";
}

// A fetch of the counters already on its way when the control was given another movie answers for the movie before:
// its frames and ends must not count for the new one (they would end the new ad a second after it came on).
TEST_F(MovieControlTest, CountersOfTheMovieBeforeDoNotCountForTheNext)
{
    TestMovie movie;
    auto m = make();
    m->setMovie(movie.save(fp.path("first.swf")));
    m->framesReported("3,10,0,1");
    EXPECT_EQ(m->totalFrames(), 10);
    m->setMovie(movie.save(fp.path("second.swf")));
    m->framesReported("46,48,7,1");   // the first movie's late answer
    EXPECT_EQ(m->endsReported(), 0);
    EXPECT_EQ(m->totalFrames(), 10) << "the header's count stands until the new movie answers";
    m->framesReported("2,10,0,2");
    m->framesReported("10,10,1,2");
    EXPECT_EQ(m->endsReported(), 1);
}

TEST_F(MovieControlTest, HiddenMovieCarriesOnFromItsLastReport)
{
    TestMovie movie;
    movie.frames = 50;
    movie.fps = 25;
    auto m = make();
    m->setMovie(movie.save(fp.path("fifty.swf")));
    fp.fakeClock.advanceMs(1000);
    m->framesReported("5,48");   // the movie itself counts 48 frames and was at its fifth
    EXPECT_EQ(m->totalFrames(), 48);
    expectFrames(fp.fakeClock, *m, {{0, 4}, {200, 9}, {1760, 0}});

    m->setLoop(false);            // without looping it stays on its last frame
    fp.fakeClock.advanceMs(5000);
    EXPECT_EQ(m->currentFrame(), 47);
}

TEST_F(MovieControlTest, ActionScript3MovieCountsFromTheHeaderAndTheClock)
{
    swf::Writer w(10, {100, 100}, 50);
    w.setFileAttributes(true, false);
    for (int i = 0; i < 20; ++i) w.showFrame();
    QString path = fp.writeFile("as3.swf", w.finish(swf::Packing::Zlib));
    auto m = make();
    m->setMovie(path);
    EXPECT_EQ(m->kind(), RealMovie::Kind::Direct);
    EXPECT_EQ(m->totalFrames(), 20);
    expectFrames(fp.fakeClock, *m, {{0, 0}, {300, 15}, {399, 19}, {400, 0}});   // it loops
    m->setVariable("text1", "x");                                                 // not reachable in such a movie: ignored
    EXPECT_EQ(m->getVariable("text1"), "");
}

TEST_F(MovieControlTest, LzmaMoviesPlayLikeTheOthers)
{
    // Their header gives the kind of movie, its frame count and its frame rate as the other kinds' do.
    struct { const char* name; bool as3; RealMovie::Kind kind; } cases[] = {
        {"ActionScript 2", false, RealMovie::Kind::Hosted},
        {"ActionScript 3", true, RealMovie::Kind::Direct},
    };
    for (const auto& c : cases) {
        TestMovie movie;
        movie.packing = swf::Packing::Lzma;
        movie.actionScript3 = c.as3;
        movie.frames = 30;
        movie.fps = 30;
        auto m = make();
        m->setMovie(movie.save(fp.path(QStringLiteral("zws-%1.swf").arg(c.as3))));
        EXPECT_EQ(m->kind(), c.kind) << c.name;
        EXPECT_EQ(m->totalFrames(), 30) << c.name;
        EXPECT_DOUBLE_EQ(m->frameRate(), 30) << c.name;
        fp.fakeClock.advanceMs(500);
        EXPECT_EQ(m->currentFrame(), 15) << c.name;
    }
}

TEST_F(MovieControlTest, ActionScript3MovieEndsOnTheClock)
{
    // The page cannot see an ActionScript 3 movie's frames: its ends come from the time it played, its last frame
    // (frame 9 of 10 at 10 a second) reached at 0.9 s, 1.9 s...
    TestMovie movie;
    movie.actionScript3 = true;
    movie.fps = 10;
    struct { bool loop; int ms; int ends; } cases[] = {
        {true, 850, 0}, {true, 900, 1}, {true, 1899, 1}, {true, 1900, 2}, {true, 10'000, 10},
        {false, 850, 0}, {false, 900, 1}, {false, 10'000, 1},
    };
    for (const auto& c : cases) {
        auto m = make();
        m->setLoop(c.loop);
        m->setMovie(movie.save(fp.path(QStringLiteral("as3-%1.swf").arg(c.ms))));
        fp.fakeClock.advanceMs(c.ms);
        EXPECT_EQ(m->endsReported(), c.ends) << c.ms << " ms, loop " << c.loop;
    }
}

TEST_F(MovieControlTest, SharedViewCoversOnlyTheVisibleControlsAndKeepsTheWindowsOrder)
{
    // The crawler strip: header movie, the scrolling picture below it, an end panel over each end.
    QWidget win;
    win.resize(320, 240);
    QWidget strip(&win);
    strip.setGeometry(0, 140, 320, 100);
    auto header = std::make_unique<RealMovie>(&strip);
    header->view()->setGeometry(0, 0, 320, 40);
    QWidget pic(&strip);
    pic.setGeometry(0, 40, 320, 60);
    auto left = std::make_unique<RealMovie>(&strip);
    left->view()->setGeometry(0, 0, 40, 100);
    auto right = std::make_unique<RealMovie>(&strip);
    right->view()->setGeometry(280, 0, 40, 100);
    QWidget layer(&win);   // a layer the window keeps above the strip (the video-ad picture)
    layer.setGeometry(0, 0, 320, 100);
    win.show();

    QString movie = TestMovie().save(fp.path("m.swf"));
    for (RealMovie* m : {header.get(), left.get(), right.get()}) m->setMovie(movie);
    MoviePage* page = header->page();
    ASSERT_TRUE(page);
    EXPECT_EQ(left->page(), page);
    QRegion expected = QRegion(0, 140, 320, 40) + QRegion(0, 140, 40, 100) + QRegion(280, 140, 40, 100);
    ASSERT_TRUE(waitFor([&] { return page->coveredRegion() == expected; }));
    const QObjectList& kids = win.children();
    QWidget* view = page->webView();
    EXPECT_GT(kids.indexOf(view), kids.indexOf(&strip));
    EXPECT_LT(kids.indexOf(view), kids.indexOf(&layer));

    // An end panel hidden (no end movie) gives its place back to the picture.
    right->view()->hide();
    expected = QRegion(0, 140, 320, 40) + QRegion(0, 140, 40, 100);
    ASSERT_TRUE(waitFor([&] { return page->coveredRegion() == expected; }));
    // Nothing visible: the view goes away altogether.
    strip.hide();
    ASSERT_TRUE(waitFor([&] { return page->coveredRegion().isEmpty(); }));
    EXPECT_TRUE(view->isHidden());
}

TEST_F(MovieControlTest, EachMovieAndCauseIsNamedOnceOnStandardError)
{
    // A rotation gives the same bad movie over and over: the log names it once per cause, not at every turn.
    const QString missing = fp.path("Media/gone-for-good.swf");
    auto a = make();
    auto b = make();
    ::testing::internal::CaptureStderr();
    for (int turn = 0; turn < 3; ++turn) {
        a->setMovie(missing);
        a->setMovie({});
        b->setMovie(missing);
        b->setMovie({});
    }
    fp.writeFile("Media/gone-for-good.swf");   // now there, and empty: another cause
    a->setMovie(missing);
    const QString log = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(log.count(missing), 2) << log.toStdString();
    EXPECT_EQ(log.count(QLatin1Char('\n')), 2) << log.toStdString();
    EXPECT_EQ(a->failure(), QStringLiteral("the file is empty"));
}

// A movie given again to a page (the page renewed in a fresh process, or started again after a crash) starts over
// there from its first frame. Its count goes on from where it stood: on the clock while the new page loads it, then
// from the new page's reports. Read as it was, the counter going back to the first frame looked like the movie
// wrapping round, and the rotation cut the ad on air short.
TEST_F(MovieControlTest, MovieGivenAgainToAPageKeepsItsCount)
{
    TestMovie movie;
    movie.frames = 48;
    movie.fps = 12;   // 4 s
    parent.show();    // on the screen, the control takes the page's counters as they come
    auto m = make();
    m->setMovie(movie.save(fp.path("four.swf")));
    ASSERT_TRUE(m->page());
    fp.fakeClock.advanceMs(1000);
    m->framesReported("13,48,0,1");   // a second after it was given, at its 13th frame: 12 frames played
    struct Step {
        int ms;                 // on the clock from here
        // What the page reports then ("" none; "reload": the movie is given to a page again; "lost": its page's
        // process died and it is given to a page made afresh).
        const char* report;
        int frame, ends;
    } steps[] = {
        {0, "", 12, 0},
        {500, "reload", 18, 0},      // half a second on since the report: 6 frames more
        {1000, "", 24, 0},           // the new page loads it: the count goes on on the clock
        {1500, "", 30, 0},
        {1500, "1,48,0,2", 30, 0},   // the new page's first frame
        {1500, "3,48,0,1", 30, 0},   // a late answer of the page before: not this load's
        {2000, "7,48,0,2", 36, 0},
        {3000, "18,48,0,2", 47, 1},  // its last frame, counted through both pages: its end
        {3100, "19,48,0,2", 0, 1},
        {3200, "20,48,0,2", 1, 1},
        {3700, "lost", 7, 1},        // its page's process died: given to a page made afresh
        {5700, "", 7, 1},            // nothing shows it meanwhile: its count stands
        {5700, "1,48,0,3", 7, 1},    // its first frame there
        {6200, "7,48,0,3", 13, 1},
    };
    for (const Step& s : steps) {
        fp.fakeClock.advanceMs(s.ms - (&s == steps ? 0 : (&s)[-1].ms));
        if (QByteArray(s.report) == "reload") m->reloadInPage();
        else if (QByteArray(s.report) == "lost") m->pageLost(), m->reloadInPage();
        else if (*s.report) m->framesReported(QString::fromLatin1(s.report));
        EXPECT_EQ(m->currentFrame(), s.frame) << s.ms << " ms, " << s.report;
        EXPECT_EQ(m->endsReported(), s.ends) << s.ms << " ms, " << s.report;
    }
    EXPECT_TRUE(m->drawing()) << "its picture stayed up all the while";
}

// A big movie is walked on another thread: the control answers at once, shows its header's counts meanwhile (so a
// rotation does not take it for ended), counts neither as drawing nor as loading (a crash of its page is none of its
// doing), and goes to the page, or names why it cannot, once the walk is done. Given again unchanged, it is known.
TEST_F(MovieControlTest, BigMovieIsCheckedAsideWhileTheWindowsGoOn)
{
    auto bigMovie = [](int frames) {
        swf::Writer w(8, {200, 100}, 25);
        w.setFileAttributes(false, true);
        w.tag(87, QByteArray::fromHex("0100" "00000000") + QByteArray(int(RealMovie::kCheckedAsideFrom) + 1024, 'x'));
        for (int f = 0; f < frames; ++f) w.showFrame();
        return w.finish(swf::Packing::Zlib);
    };
    const QByteArray good = bigMovie(40);
    QByteArray cut = good.left(good.size() / 2);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool plays;
    };
    for (const Case& c : {Case{"good", good, true}, Case{"cut short", cut, false}}) {
        SCOPED_TRACE(c.name);
        auto m = make();
        const QString path = fp.path(QStringLiteral("big %1.swf").arg(QLatin1String(c.name)));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        m->setMovie(path);
        EXPECT_TRUE(m->checking());
        EXPECT_TRUE(m->failure().isEmpty());
        EXPECT_EQ(m->totalFrames(), 40);
        EXPECT_FALSE(m->drawing());
        EXPECT_FALSE(m->loading());
        ASSERT_TRUE(waitFor([&] { return !m->checking(); }, std::chrono::seconds(20))) << "the check never ended";
        if (c.plays) {
            EXPECT_TRUE(m->failure().isEmpty()) << qPrintable(m->failure());
            EXPECT_EQ(m->kind(), RealMovie::Kind::Hosted);
        } else {
            EXPECT_TRUE(m->failure().contains(QStringLiteral("cut short"))) << qPrintable(m->failure());
            EXPECT_EQ(m->kind(), RealMovie::Kind::None);
        }
        m->setMovie({});
        m->setMovie(path);
        EXPECT_FALSE(m->checking());
        EXPECT_EQ(m->failure().isEmpty(), c.plays);
    }
    // A control let go of while its movie is checked hears nothing of it.
    {
        auto m = make();
        const QString path = fp.path(QStringLiteral("big again.swf"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bigMovie(41));
        f.close();
        m->setMovie(path);
        ASSERT_TRUE(m->checking());
        m.reset();
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));
        QCoreApplication::processEvents();   // its result arrives, for nobody
    }
}
