// Nothing of an overlay reaches the screen where its movie draws nothing, on a real X display, without a compositing
// manager (a shape cut from the key colour) and with one started here (true alpha). The overlay's part of the screen
// is looked at every 50 ms from the root window: every pixel there is the programme's (a green window below) or the
// movie's own colour, never the key colour, the button face or black; from the moment the overlay is shown, while
// its movie loads, for a movie with an empty frame, for an empty path, between two Flash ads and after the last
// Flash ad of the category on air was deleted.
#include "overlays/frmFlashAdSett.h"
#include "overlays/mdlFlash.h"
#include "overlays/overlay_window.h"
#include "platform/forms.h"
#include "platform/movie/swf_writer.h"
#include "platform/platform.h"
#include "platform/real/real_platform.h"
#include "support/fake_devices.h"
#include "support/missing.h"
#include "support/wait.h"
#include "screen_watch.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

const QColor kProgramme(0, 255, 0);
const QColor kRed(255, 0, 0), kBlue(0, 0, 255);

// The real platform with scripted dialogs: an empty path makes the header reader tell the operator, and a real
// message box would wait for a click.
class QuietPlatform : public Platform {
public:
    QuietPlatform() : real_(createRealPlatform()) {}
    Clock& clock() override { return real_->clock(); }
    Dialogs& dialogs() override { return dialogs_; }
    Desktop& desktop() override { return real_->desktop(); }
    Monitors& monitors() override { return real_->monitors(); }
    Connectivity& connectivity() override { return real_->connectivity(); }
    std::unique_ptr<MediaPlayer> createMediaPlayer(QWidget* p) override { return real_->createMediaPlayer(p); }
    std::unique_ptr<MovieControl> createMovie(QWidget* p) override { return real_->createMovie(p); }
    std::unique_ptr<WebBrowser> createBrowser(QWidget* p) override { return real_->createBrowser(p); }
    std::unique_ptr<TrayIcon> createTrayIcon() override { return real_->createTrayIcon(); }
    void setFolder(const QString& path)
    {
        setAppPath(path);
        real_->setAppPath(path);
    }

private:
    std::unique_ptr<Platform> real_;
    FakeDialogs dialogs_;
};

// A 200 x 160 stage at 25 frames a second with the given squares on it (none: an empty frame), shown for `frames`.
QByteArray squaresMovie(const std::vector<std::pair<QRectF, QColor>>& squares, int frames = 25)
{
    swf::Writer w(8, QSize(200, 160), 25);
    int depth = 1;
    for (const auto& [rect, colour] : squares) w.place(w.defineRect(rect, colour), depth++);
    for (int f = 0; f < frames; ++f) w.showFrame();
    return w.finish();
}

// A red square that jumps between two corners of the stage at every frame, 25 times a second: a shape cut from an
// earlier picture would show the key colour in the corner the square just left.
QByteArray jumpingMovie()
{
    swf::Writer w(8, QSize(200, 160), 25);
    w.place(w.defineRect(QRectF(0, 0, 60, 60), kRed), 1);
    for (int f = 0; f < 50; ++f) {
        w.move(1, f % 2 ? QPointF(140, 100) : QPointF(0, 0));
        w.showFrame();
    }
    return w.finish();
}

class NothingShown : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            STATION_NEEDS_TOOL("xcompmgr");
            compositor_.start(QStandardPaths::findExecutable(QStringLiteral("xcompmgr")), {});
            ASSERT_TRUE(compositor_.waitForStarted(5000));
        }
        platform_.setFolder(dir_.path());
        Platform::install(&platform_);
        if (GetParam())
            ASSERT_TRUE(waitFor([] { return platform().desktop().compositing(); }, 5s)) << "no compositing manager";
        else
            ASSERT_FALSE(platform().desktop().compositing());
        // The programme: one colour over the whole screen, below the overlays.
        programme_.setWindowFlag(Qt::FramelessWindowHint);
        programme_.setAutoFillBackground(true);
        QPalette pal = programme_.palette();
        pal.setColor(QPalette::Window, kProgramme);
        programme_.setPalette(pal);
        programme_.setGeometry(QGuiApplication::primaryScreen()->geometry());
        programme_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&programme_, 5000));
        // A compositing manager puts the window on the screen a moment later.
        ASSERT_TRUE(waitFor(
            [] {
                const QImage s = QGuiApplication::primaryScreen()->grabWindow(0, 100, 100, 200, 160).toImage();
                return nearColour(s.pixelColor(0, 0), kProgramme) && nearColour(s.pixelColor(199, 159), kProgramme);
            },
            5s))
            << "the programme is not on the screen";
    }
    void TearDown() override
    {
        Forms::unloadAll();
        programme_.hide();
        Platform::install(nullptr);
        if (compositor_.state() != QProcess::NotRunning) {
            compositor_.terminate();
            compositor_.waitForFinished(3000);
        }
    }
    QString write(const QString& sub, const QByteArray& bytes)
    {
        const QString p = dir_.filePath(sub);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    // The overlay at 100, 100 with the movie's stage size (1:1, so no edge is blended with the background).
    template <class W> W& overlay(const QByteArray& settings = {})
    {
        write(QStringLiteral("Settings.ini"), settings);
        W& w = Forms::get<W>();
        w.Timer1->setEnabled(false);   // it would move the window to the stored left edge
        qint16 h = 160 * 15, wd = 200 * 15;
        w.SetSize(h, wd);
        w.move(100, 100);
        return w;
    }
    // The overlay's part of the screen: the programme's colour and the movie's, nothing else.
    static std::string watch(const QWidget& w, int ms, std::vector<QColor> movie,
                             const std::function<bool(const QImage&)>& enough = {})
    {
        movie.push_back(kProgramme);
        return watchScreen(w.frameGeometry(), ms, movie, enough);
    }

    QTemporaryDir dir_;
    QuietPlatform platform_;
    QWidget programme_;
    QProcess compositor_;
};

// A movie with nothing on its frames, and a path that names no file: nothing shows, from the moment of showing on.
TEST_P(NothingShown, EmptyFrameAndEmptyPath)
{
    struct Case {
        const char* what;
        QByteArray settings;
    } cases[] = {
        {"a movie with an empty frame",
         "[Logo]\nPath=" + write(QStringLiteral("Media/Logo/A/empty.swf"), squaresMovie({})).toUtf8() + "\n"},
        {"an empty path", "[Logo]\nPath=\n"},
    };
    for (const Case& c : cases) {
        FrmLogoShow& w = overlay<FrmLogoShow>(c.settings);
        w.show();
        EXPECT_EQ(watch(w, 2500, {}), "") << c.what;
        Forms::unload<FrmLogoShow>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// From the show on, while the page loads the movie, until it draws, and while its square jumps about: its red
// square and the programme.
TEST_P(NothingShown, WhileTheMovieLoadsAndMoves)
{
    const QString movie = write(QStringLiteral("Media/Logo/A/red.swf"), jumpingMovie());
    FrmLogoShow& w = overlay<FrmLogoShow>("[Logo]\nPath=" + movie.toUtf8() + "\n");
    w.show();
    EXPECT_EQ(watch(w, 30000, {kRed}, seenAt(kRed, {30, 30})), "");
    EXPECT_EQ(watch(w, 2500, {kRed}), "") << "once drawn";
}

// The Flash-ad window before its first ad (once a grey box), and the change from one ad to the next and back.
TEST_P(NothingShown, BeforeAndBetweenFlashAds)
{
    const QString a = write(QStringLiteral("Media/FlashAd/C/a.swf"), squaresMovie({{{0, 0, 60, 60}, kRed}}));
    const QString b = write(QStringLiteral("Media/FlashAd/C/b.swf"), squaresMovie({{{140, 100, 60, 60}, kBlue}}));
    frmFlashAdShow& w = overlay<frmFlashAdShow>();
    w.show();
    EXPECT_EQ(watch(w, 1500, {}), "") << "before the first ad";
    mdlFlash::LoadFlashMovie(*w.Flash, a, &w);
    EXPECT_EQ(watch(w, 30000, {kRed}, seenAt(kRed, {30, 30})), "") << "the first ad";
    mdlFlash::LoadFlashMovie(*w.Flash, b, &w);
    EXPECT_EQ(watch(w, 30000, {kRed, kBlue}, seenAt(kBlue, {170, 130})), "") << "the second ad";
    mdlFlash::LoadFlashMovie(*w.Flash, a, &w);
    EXPECT_EQ(watch(w, 30000, {kRed, kBlue}, seenAt(kRed, {30, 30})), "") << "the first ad again";
}

// The only ad of the category on air deleted: the window shows nothing from then on, not the deleted ad looping.
TEST_P(NothingShown, AfterTheLastFlashAdIsDeleted)
{
    const QString folder = QFileInfo(write(QStringLiteral("Media/FlashAd/C/a.swf"),
                                           squaresMovie({{{0, 0, 60, 60}, kRed}})))
                               .path();
    frmFlashAdShow& w = overlay<frmFlashAdShow>("[FlashAd]\nShow=True\nLastPath=" + folder.toUtf8() + "\n");
    w.show();
    frmFlashAdSett& d = Forms::get<frmFlashAdSett>();
    ASSERT_TRUE(d.rotation().running());
    ASSERT_EQ(watch(w, 30000, {kRed}, seenAt(kRed, {30, 30})), "") << "the ad";
    d.btnDelete_Click();   // the scripted question is answered Yes
    ASSERT_FALSE(QFileInfo::exists(folder + QStringLiteral("/a.swf")));
    EXPECT_EQ(watch(w, 2500, {kRed}, seenAt(kProgramme, {30, 30})), "") << "taken off";
    EXPECT_EQ(watch(w, 2500, {}), "") << "nothing shows once the ad is gone";
}

// A movie drawn larger than its stage: the edges of its shapes are blended with what lies under them, and none of
// those blended pixels may come out near the key colour.
TEST_P(NothingShown, ScaledMovieEdges)
{
    const QString movie = write(QStringLiteral("Media/Logo/A/red.swf"), jumpingMovie());
    FrmLogoShow& w = overlay<FrmLogoShow>("[Logo]\nPath=" + movie.toUtf8() + "\n");
    qint16 h = 223 * 15, wd = 277 * 15;   // 1.385 times the stage
    w.SetSize(h, wd);
    w.show();
    const auto notKey = [](QColor c) { return !nearColour(c, kOverlayKey, 32); };
    EXPECT_EQ(watchScreen(w.frameGeometry(), 30000, notKey, seenAt(kRed, {40, 40})), "");
    EXPECT_EQ(watchScreen(w.frameGeometry(), 2000, notKey), "") << "once drawn";
}

INSTANTIATE_TEST_SUITE_P(Desktop, NothingShown, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithCompositor" : "ShapeFromKeyColour"; });

} // namespace
