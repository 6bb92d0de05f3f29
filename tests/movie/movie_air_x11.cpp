// What reaches the air from the movie control on the real engine: movies that cannot play leave nothing in their
// place, ends are counted however late anyone looks, and audio outputs do not pile up.
#include "movie_window.h"
#include "support/special_files.h"
#include "swf_fixtures.h"
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>
#include <csignal>
#include <optional>
#include <vector>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

QString save(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

} // namespace

TEST_F(MovieWindow, MoviesThatCannotPlayLeaveNothingOnAirAndTheOthersPlayOn)
{
    std::unique_ptr<RealMovie> steady, bad;
    ASSERT_NO_FATAL_FAILURE(playSteadyAbove(steady, bad, QStringLiteral("steady.swf")));
    const TestMovie good = movingBox();

    TestMovie zlib;
    zlib.packing = swf::Packing::Zlib;
    zlib.frames = 100;
    QByteArray random(3000, '\0');
    QRandomGenerator gen(11);
    for (char& c : random) c = char(gen.bounded(256));
    ASSERT_TRUE(makeFifo(path("pipe.swf")));
    TestMovie as3;
    as3.actionScript3 = true;
    // A movie the host cannot load shows only the host's empty stage: it fails once it is overdue.
    struct StartLimit {
        int kept = MoviePage::startLimitMs;
        StartLimit() { MoviePage::startLimitMs = 3000; }
        ~StartLimit() { MoviePage::startLimitMs = kept; }
    } limit;
    // How each bad movie is given: most are simply set; one is taken away after its check, before the player reads
    // it; one takes its page's process down while it loads.
    enum class Way { Set, GoneBeforeThePlayerReadsIt, CrashesThePage };
    struct {
        const char* name;
        QString file;
        Way way;
    } cases[] = {
        {"missing", path("none.swf"), Way::Set},
        {"empty file", save(path("empty.swf"), {}), Way::Set},
        {"FIFO", path("pipe.swf"), Way::Set},
        {"truncated", save(path("cut.swf"), zlib.bytes().left(zlib.bytes().size() / 2)), Way::Set},
        {"random bytes", save(path("random.swf"), random), Way::Set},
        {"no frame", save(path("noframe.swf"), BadMovies::noFrame()), Way::Set},
        {"LZMA bomb", save(path("bomb.swf"), BadMovies::lzmaBomb()), Way::Set},
        {"4 GB dictionary", save(path("dict.swf"), BadMovies::hugeDictionary()), Way::Set},
        {"declares 4 GB", save(path("huge.swf"), BadMovies::declaring(zlib.bytes(), 0xffffffffu)), Way::Set},
        {"refused by the player", as3.save(path("gone.swf")), Way::GoneBeforeThePlayerReadsIt},
        {"hosted, never loaded", good.save(path("gone2.swf")), Way::GoneBeforeThePlayerReadsIt},
        {"crashes its page", good.save(path("crash.swf")), Way::CrashesThePage},
    };
    const QRect slot(win.geometry().topLeft() + bad->view()->geometry().topLeft(), bad->view()->size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bad->setMovie({});
        bad->setMovie(c.file);
        if (c.way == Way::GoneBeforeThePlayerReadsIt) QFile::remove(c.file);
        // A movie that takes its process down does so every time it loads: a process killed once is no one's
        // fault, so the process is killed each time the movie loads in it, until the movie alone is found.
        qint64 killed = 0;
        auto crashIfLoading = [&] {
            if (c.way != Way::CrashesThePage || !bad->page() || bad->reported()) return;
            const qint64 pid = bad->page()->webView()->page()->renderProcessPid();
            if (pid <= 0 || pid == killed || !bad->page()->ready() || MoviePage::blame(0).held(bad.get())) return;
            killed = pid;
            ::kill(pid_t(pid), SIGKILL);
        };
        ASSERT_TRUE(waitFor(
            [&] {
                crashIfLoading();
                return !bad->failure().isEmpty();
            },
            c.way == Way::CrashesThePage ? kLoadTimeout * 2 : 20s))
            << "no failure";
        // Whatever the player made of it (its error or crash panel) is gone at once; the slot shows the window.
        QImage shot;
        const bool clear = waitFor(
            [&] {
                shot = screen();
                for (QPoint p : {slot.center(), slot.topLeft() + QPoint(4, 4), slot.bottomRight() - QPoint(4, 4)})
                    if (!near(shot.pixelColor(p), QColor(0, 0, 255), 24)) return false;
                return true;
            },
            2s);
        EXPECT_TRUE(clear) << "the slot shows " << shot.pixelColor(slot.center()).name().toStdString() << ", says "
                           << bad->failure().toStdString();
        // The window's other movie plays on.
        const int before = steady->currentFrame();
        EXPECT_TRUE(waitFor([&] { return steady->reported() && steady->currentFrame() != before; }, kLoadTimeout))
            << "the other movie stopped";
        EXPECT_EQ(bad->endsReported(), 0);
    }
}

// A movie that makes the player break down (its script doubles a text until the player gives up) breaks the player
// code its whole page shares, and the players beside it break down with it: the page is made afresh without it, the
// movie beside it is not blamed, and the movies given after it, in its slot and beside it, play. Also when it came at
// a change that renewed the page, which gives every movie of the page again at once.
TEST_F(MovieWindow, AMovieThatBreaksThePlayerLeavesTheMoviesAfterItPlayable)
{
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    const TestMovie good = movingBox();
    const QString breaks = save(path("breaks.swf"), playerBreakingMovie());

    for (const bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "given at a change that renews the page" : "given to the page as it was");
        auto steady = addMovie({0, 0, 200, 100});
        auto bad = addMovie({0, 120, 200, 100});
        steady->setMovie(good.save(path("steady.swf")));
        ASSERT_TRUE(waitFor([&] { return steady->reported(); }, kLoadTimeout));
        std::optional<AnyGrowthRenews> renewAtTheChange;
        if (renewed) {
            renewAtTheChange.emplace();
            // The first change after a renewal takes the fresh process's level; the one after it renews.
            ASSERT_TRUE(waitFor([&] { return !steady->page()->renewing(); }, kLoadTimeout));
            for (int change = 0, renewals = -1; renewals != steady->page()->renewals() && change < 3; ++change) {
                renewals = steady->page()->renewals();
                bad->setMovie(good.save(path(QStringLiteral("level%1.swf").arg(change))));
                ASSERT_TRUE(waitFor([&] { return bad->reported() && !bad->page()->renewing(); }, kLoadTimeout));
            }
        }
        const int renewals = steady->page()->renewals();
        bad->setMovie(breaks);
        renewAtTheChange.reset();
        EXPECT_EQ(steady->page()->renewals() > renewals, renewed);
        ASSERT_TRUE(waitFor([&] { return !bad->failure().isEmpty(); }, 30s)) << "the player did not give up";

        EXPECT_TRUE(steady->failure().isEmpty()) << "the movie beside it was blamed: " << steady->failure().toStdString();
        bad->setMovie(good.save(path("after.swf")));
        EXPECT_TRUE(waitFor([&] { return bad->reported(); }, kLoadTimeout))
            << "the movie given after it does not play: " << bad->failure().toStdString();
        const int before = steady->currentFrame();
        EXPECT_TRUE(waitFor([&] { return steady->reported() && steady->currentFrame() != before; }, kLoadTimeout))
            << "the other movie stopped";
    }
}

// A movie whose control left it for another while it held its page (a rotation's next ad) and that broke its player
// then is the one named: the movie its control holds now plays, and the breaker given again fails at once.
TEST_F(MovieWindow, AMovieThatBreaksThePlayerAfterItsControlLeftItIsTheOneNamed)
{
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    const TestMovie good = movingBox();
    const QString breaks = save(path("breaks.swf"), playerBreakingMovie());
    auto m = addMovie({0, 0, 200, 100});
    m->setMovie(good.save(path("first.swf")));
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    // The breaker holds its page from its first frame on, before it reports: it is left once its process grows.
    const qint64 before = residentKbOf(pidOf(*m));
    m->setMovie(breaks);
    ASSERT_TRUE(waitFor([&] { return residentKbOf(pidOf(*m)) > before + 64 * 1024 || !m->failure().isEmpty(); },
                        kLoadTimeout));
    ASSERT_TRUE(m->failure().isEmpty()) << "the player gave up before the movie was left";
    m->setMovie(good.save(path("next.swf")));
    EXPECT_TRUE(waitFor([&] { return m->reported(); }, 60s))
        << "the movie given after it does not play: " << m->failure().toStdString();
    EXPECT_TRUE(m->failure().isEmpty()) << m->failure().toStdString();
    m->setMovie(breaks);
    EXPECT_EQ(m->failure(), QStringLiteral("the player gave up on it")) << "given again, the breaker was played";
}

// A movie that takes memory without end is stopped at its page's bound, and named, before its process has taken the
// machine's memory: the process stays below the ceiling at which every page of it would be renewed.
TEST_F(MovieWindow, AMovieThatTakesMemoryWithoutEndIsStoppedAtItsPagesBound)
{
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    auto m = addMovie({0, 0, 200, 100});
    m->setMovie(save(path("greedy.swf"), playerBreakingMovie()));
    qint64 most = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            most = std::max(most, residentKbOf(pidOf(*m)));
            return !m->failure().isEmpty();
        },
        60s))
        << "still playing, its process at " << most / 1024 << " MB";
    EXPECT_EQ(m->failure(), QStringLiteral("the player gave up on it"));
    EXPECT_LT(most, MoviePage::ceilingKb) << "its process took " << most / 1024 << " MB";
    RecordProperty("mostKb", int(most));
}

TEST_F(MovieWindow, EveryEndIsCountedUnderLoadHoweverLateItIsRead)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    TestMovie loop;   // 0.4 s a round
    loop.frames = 10;
    loop.fps = 25;
    loop.movingBox = true;
    m->setMovie(loop.save(path("loop.swf")));
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    BusyLoops busy(3);
    // A reader that looks seldom: once at the start and once after a few seconds, as a slow rotation does.
    QElapsedTimer played;
    int first = -1;
    ASSERT_TRUE(waitFor([&] { return (first = m->endsReported()) > 0; }, 5s)) << "no end reported";
    played.start();
    QTest::qWait(4000);
    int last = m->endsReported();
    qint64 ms = played.elapsed();
    waitFor([&] {   // the counters fetched for this read arrive
        last = m->endsReported();
        ms = played.elapsed();
        return false;
    }, 300ms);
    const double expected = double(ms) / 400.0;
    EXPECT_NEAR(last - first, expected, 1.0) << "over " << ms << " ms";
}

TEST_F(MovieWindow, AudioOutputsAreOnlyForMoviesWithSoundAndGoWithThem)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    swf::Writer w(8, {200, 100}, 25);
    w.tag(14, QByteArray::fromHex("0100" "02" "04000000" "00000000"));   // DefineSound: four silent samples
    w.showFrame();
    w.showFrame();
    const QString sound = save(path("sound.swf"), w.finish());
    const QString silent = TestMovie().save(path("silent.swf"));
    const QString silent2 = TestMovie().save(path("silent2.swf"));
    auto outputs = [&] { return evaluate(m->page()->webView()->page(), "station.audioOutputs()"); };
    m->setMovie(sound);
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    EXPECT_EQ(outputs(), QVariant(1)) << "a movie with sound has its output";
    // Many changes later (the engine refuses a page its seventeenth output), one is open at most.
    for (int i = 0; i < 24; ++i) {
        m->setMovie(i % 3 == 0 ? sound : i % 3 == 1 ? silent : silent2);
        ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout)) << "change " << i;
    }
    EXPECT_EQ(outputs(), QVariant(0)) << "a silent movie has none";
    m->setMovie(sound);
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    EXPECT_EQ(outputs(), QVariant(1));
    m->setMovie({});
    EXPECT_TRUE(waitFor([&] { return outputs() == QVariant(0); }, 5s)) << "the output went with the movie";
}

TEST_F(MovieWindow, MovieMadeToLoopOnceItPlaysGoesOnLooping)
{
    auto m = addMovie({0, 0, 200, 100});
    m->setLoop(false);
    win.show();
    TestMovie movie;   // 0.4 s a round
    movie.frames = 10;
    movie.movingBox = true;
    m->setMovie(movie.save(path("once.swf")));
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    m->setLoop(true);
    EXPECT_TRUE(waitFor([&] { return m->endsReported() >= 3; }, 10s)) << "ends " << m->endsReported();
}
