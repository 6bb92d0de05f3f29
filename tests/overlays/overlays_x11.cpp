// An overlay with a generated movie over the output playing a clip, on a real X display: without a compositing
// manager (a shape cut from the key colour) and with one started here (true alpha). The programme shows through
// where the movie draws nothing, the movie is drawn, a drag moves the overlay and the stored left edge brings it
// back after unload and load, and the overlay stays above the output.
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/store/store.h"
#include "overlays/overlay_window.h"
#include "platform/forms.h"
#include "platform/movie/swf_writer.h"
#include "platform/platform.h"
#include "platform/real/real_platform.h"
#include "support/wait.h"
#include <QFile>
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

bool near(QColor a, QColor b, int tolerance = 48)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString tool(const char* name)
{
    const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (p.isEmpty() && qEnvironmentVariable("CI") == QLatin1String("true"))
        ADD_FAILURE() << name << " is missing (install it with scripts/deps)";
    return p;
}

class OverlayOnX11 : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            const QString xcompmgr = tool("xcompmgr");
            if (xcompmgr.isEmpty()) GTEST_SKIP() << "xcompmgr is not installed";
            compositor_.start(xcompmgr, {});
            ASSERT_TRUE(compositor_.waitForStarted(5000));
        }
        platform_ = createRealPlatform();
        platform_->setAppPath(dir_.path());
        Platform::install(platform_.get());
        outputhooks::hooks() = {};
        if (GetParam())
            ASSERT_TRUE(waitFor([] { return platform().desktop().compositing(); }, 5s)) << "no compositing manager";
        else
            ASSERT_FALSE(platform().desktop().compositing());
    }
    void TearDown() override
    {
        Forms::unloadAll();
        if (Platform::installed()) Platform::install(nullptr);
        platform_.reset();
        if (compositor_.state() != QProcess::NotRunning) {
            compositor_.terminate();
            compositor_.waitForFinished(3000);
        }
    }
    // A green programme: a clip of one colour, made with ffmpeg.
    QString greenClip()
    {
        const QString path = dir_.filePath(QStringLiteral("green.mp4"));
        QProcess ff;
        ff.start(tool("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                  "color=c=0x00ff00:size=640x360:rate=25:duration=30", "-c:v", "libx264", "-preset",
                                  "ultrafast", "-pix_fmt", "yuv420p", path});
        ff.waitForFinished(60000);
        return QFile::exists(path) ? path : QString();
    }
    // A movie with a red square in its top-left quarter and nothing else, on a 25 fps timeline.
    QString redSquareMovie()
    {
        swf::Writer w(8, QSize(200, 160), 25);
        w.place(w.defineRect(QRectF(0, 0, 60, 60), Qt::red), 1);
        w.showFrame();
        const QString path = dir_.filePath(QStringLiteral("Media/Logo/Red/square.swf"));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(w.finish());
        return path;
    }
    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    QTemporaryDir dir_;
    std::unique_ptr<Platform> platform_;
    QProcess compositor_;
};

TEST_P(OverlayOnX11, MovieOverTheProgrammeDragAndRestore)
{
    const QString clip = greenClip();
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg made no clip";
    const QString movie = redSquareMovie();
    QFile ini(dir_.filePath(QStringLiteral("Settings.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Logo]\nPath=%1\nLeft=1500\n").arg(movie).toUtf8());
    ini.close();

    auto& logo = Forms::get<FrmLogoShow>();
    logo.move(100, 100);
    logo.show();
    auto& out = Forms::get<frmPlayer>();
    out.show();   // the output shown after the overlay must not cover it
    out.MainPlay(clip);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&out, 10000));

    // The overlay stands at the stored left edge (1500 twips = 100 px) and 246 x 224 px.
    const QRect r = logo.frameGeometry();
    QImage shot;
    const QPoint red = r.topLeft() + QPoint(20, 20), clear = r.topLeft() + QPoint(r.width() - 20, r.height() - 20);
    const bool drawn = waitFor(
        [&] {
            shot = screen();
            // Where the movie draws nothing the output shows, as it does beside the overlay.
            const QColor programme = shot.pixelColor(r.right() + 200, r.bottom());
            return near(shot.pixelColor(red), Qt::red) && near(shot.pixelColor(clear), programme, 24);
        },
        60s);
    ASSERT_TRUE(drawn) << "movie pixel " << shot.pixelColor(red).name().toStdString() << ", programme pixel "
                       << shot.pixelColor(clear).name().toStdString() << ", output beside the overlay "
                       << shot.pixelColor(r.right() + 200, r.bottom()).name().toStdString();
    EXPECT_FALSE(near(shot.pixelColor(clear), QColor(204, 204, 255), 10)) << "the key colour shows";

    // Drag with the left button: the window follows and its left edge is stored.
    const QString xdotool = tool("xdotool");
    ASSERT_FALSE(xdotool.isEmpty());
    const QPoint grab = logo.frameGeometry().topLeft() + QPoint(30, 30);
    QProcess::startDetached(xdotool, {"mousemove", QString::number(grab.x()), QString::number(grab.y()), "mousedown",
                                      "1", "sleep", "0.3", "mousemove", QString::number(grab.x() + 150),
                                      QString::number(grab.y() + 40), "sleep", "0.5", "mouseup", "1"});
    const int startX = logo.frameGeometry().x();
    ASSERT_TRUE(waitFor([&] { return logo.frameGeometry().x() >= startX + 140 && !platform().desktop().leftButtonDown(); },
                        15s))
        << "the overlay did not follow the drag: at " << logo.frameGeometry().x();
    ASSERT_TRUE(waitFor([&] { return IniSett().ReadValue("Logo", "Left") != "1500"; }, 5s));
    const double storedLeft = IniSett().ReadValue("Logo", "Left").toDouble();
    const int movedTo = logo.frameGeometry().x();

    Forms::unload<FrmLogoShow>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto& again = Forms::get<FrmLogoShow>();
    again.move(0, 100);
    again.show();
    ASSERT_TRUE(waitFor([&] { return again.frameGeometry().x() == movedTo; }, 5s))
        << "stored " << storedLeft << " at " << again.frameGeometry().x();

    // Still above the output: the movie's red shows where the overlay now stands.
    const QPoint redAgain = again.frameGeometry().topLeft() + QPoint(20, 20);
    EXPECT_TRUE(waitFor([&] { return near(screen().pixelColor(redAgain), Qt::red); }, 60s));
}

INSTANTIATE_TEST_SUITE_P(Desktop, OverlayOnX11, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithCompositor" : "ShapeFromKeyColour"; });

} // namespace
