// The whole program on a real X display: started from a prepared station folder it shows its splash, resumes its
// playlist on the output window, goes on to the next programme, and ends on Ctrl+X answered Yes.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString programPath()
{
    const QString build = qEnvironmentVariable("STATION_BUILD_DIR");
    const QString dir = build.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : build;
    return QDir(dir).absoluteFilePath(QStringLiteral("Merivon"));
}

bool makeClip(const QString& out, const char* colour, int seconds)
{
    const QString s = QString::number(seconds);
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              QStringLiteral("color=c=%1:size=320x240:rate=25:duration=%2").arg(colour, s), "-f",
                              "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(s), "-c:v",
                              "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                              out}) == 0;
}

bool write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

QImage screenshot(const QString& file)
{
    if (QProcess::execute(QStringLiteral("import"), {"-silent", "-window", "root", file}) != 0) return {};
    return QImage(file);
}

// The share of the screen near the colour (decoders shift colours a little).
double share(const QImage& img, QColor c, int tolerance = 60)
{
    if (img.isNull()) return 0;
    const QImage small = img.scaled(img.width() / 4, img.height() / 4);
    qint64 near = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QColor p = small.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <=
                tolerance)
                ++near;
        }
    return double(near) / (small.width() * small.height());
}

TEST(Station, StartsResumesAdvancesAndExitsOnCtrlX)
{
    const QString program = programPath();
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    QTemporaryDir dir;
    const QString st = dir.path() + QStringLiteral("/station");
    ASSERT_TRUE(QDir().mkpath(st + "/Playlist") && QDir().mkpath(st + "/Programmes"));
    ASSERT_TRUE(QFile::copy(program, st + "/Merivon"));
    ASSERT_TRUE(makeClip(st + "/Programmes/red.mp4", "red", 3));
    ASSERT_TRUE(makeClip(st + "/Programmes/blue.mp4", "blue", 30));
    ASSERT_TRUE(write(st + "/Playlist/Test.plt",
                      "\r\n[09:00:00 AM]\r\nDuration=0:0:3\r\nEndTime=09:00:03 AM\r\nFileName=red\r\nPath=" +
                          st.toUtf8() + "/Programmes/red.mp4\r\n\r\n[09:00:03 AM]\r\nDuration=0:0:30\r\n"
                          "EndTime=09:00:33 AM\r\nFileName=blue\r\nPath=" + st.toUtf8() + "/Programmes/blue.mp4\r\n"));
    ASSERT_TRUE(write(st + "/Settings.ini",
                      "[Output]\nShow=True\nMonitor2=False\n[Playlist]\nLastPlaylist=Test.plt\nPlayLocation=0\n"
                      "OneAfterAnother=1\nLastPlay=1\nLastPlaySchdule=1\nLastPositionSchdule=0\n"
                      "[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\n[AdSettings]\nShow=False\n"));

    QProcess proc;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());   // the start-with-login entry goes there
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/.config"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.start(st + "/Merivon", {});
    ASSERT_TRUE(proc.waitForStarted(10000));
    const QString shot = dir.path() + QStringLiteral("/shot.png");

    // The splash: its yellow band.
    EXPECT_TRUE(QTest::qWaitFor([&] { return share(screenshot(shot), QColor(255, 204, 51)) > 0.005; }, 10000))
        << "no splash";
    // The resumed first programme fills the output, then the next one follows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return share(screenshot(shot), QColor(255, 0, 0)) > 0.5; }, 20000))
        << "the first programme did not play";
    EXPECT_TRUE(QTest::qWaitFor([&] { return share(screenshot(shot), QColor(0, 0, 255)) > 0.5; }, 20000))
        << "the output did not advance to the next programme";
    EXPECT_TRUE(QFile::exists(dir.path() + "/.config/autostart/My-App.desktop"));

    // Ctrl+X asks; Yes (the default button) ends the program.
    ASSERT_EQ(proc.state(), QProcess::Running);
    QProcess::execute(QStringLiteral("xdotool"), {"key", "ctrl+x"});
    bool asked = QTest::qWaitFor([&] { return share(screenshot(shot), QColor(0, 0, 255)) < 0.98; }, 5000);
    EXPECT_TRUE(asked);
    // Without a window manager the keyboard goes to the window under the pointer: the box sits in the middle.
    QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "640", "360"});
    QProcess::execute(QStringLiteral("xdotool"), {"key", "Return"});
    const bool ended = proc.waitForFinished(10000);
    EXPECT_TRUE(ended);
    if (!ended) {
        proc.kill();
        proc.waitForFinished();
    }
}

} // namespace
