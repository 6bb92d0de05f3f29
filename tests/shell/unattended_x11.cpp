// The whole program started unattended on a real X display with bad files in its settings: a logo whose file is
// missing, a crawler ad whose pictures are FIFOs, and a Flash-ad movie deleted while its rotation runs. Nobody
// presses a key: start-up ends, the programme plays, the files are named on standard error, and no notice stands
// over the output window.
#include "platform/movie/swf_writer.h"
#include "support/missing.h"
#include "support/special_files.h"
#include "support/wait.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

QString buildDir()
{
    const QString b = qEnvironmentVariable("STATION_BUILD_DIR");
    return b.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : b;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool makeClip(const QString& out, const char* colour, int seconds)
{
    QDir().mkpath(QFileInfo(out).path());
    const QString s = QString::number(seconds);
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              QStringLiteral("color=c=%1:size=320x240:rate=25:duration=%2")
                                  .arg(QLatin1String(colour), s),
                              "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", out}) == 0;
}

// A one-frame movie: the rotation takes it for ended after its least second on air.
QByteArray oneFrameMovie()
{
    swf::Writer w(8, QSize(200, 150), 25);
    w.place(w.defineRect(QRectF(0, 0, 200, 150), QColor(255, 128, 0)), 1);
    w.showFrame();
    return w.finish();
}

// The share of the screen near the colour (decoders shift colours a little).
double share(const QImage& img, QColor c, int tolerance = 60)
{
    if (img.isNull()) return 0;
    qint64 near = 0, all = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4, ++all) {
            const QColor p = img.pixelColor(x, y);
            near += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <=
                    tolerance;
        }
    return all ? double(near) / all : 0;
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// A window of the program as the X server shows it.
struct ShownWindow {
    QString name;
    QRect rect;
};

// The program's windows that are mapped now.
std::vector<ShownWindow> shownWindows(qint64 pid)
{
    std::vector<ShownWindow> out;
    const QStringList ids = run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        QHash<QString, int> g;
        for (const QString& line : run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", id}).split('\n'))
            if (const int eq = line.indexOf('='); eq > 0) g[line.left(eq)] = line.mid(eq + 1).toInt();
        out.push_back({run(QStringLiteral("xdotool"), {"getwindowname", id}).trimmed(),
                       QRect(g["X"], g["Y"], g["WIDTH"], g["HEIGHT"])});
    }
    return out;
}

// The station with its bad files, started once for every check below.
class Unattended : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!haveTool("ffmpeg") || !haveTool("xdotool") || !haveTool("import")) return;
        dir_ = new QTemporaryDir;
        st_ = dir_->path() + QStringLiteral("/station");
        const QString build = buildDir();
        QDir().mkpath(st_);
        if (!QFile::copy(build + "/Merivon", st_ + "/Merivon")) return;
        QProcess::execute(QStringLiteral("cp"), {"-r", build + "/ruffle", st_ + "/ruffle"});
        const QByteArray stb = st_.toUtf8();
        makeClip(st_ + "/Programmes/red.mp4", "red", 120);
        write(st_ + "/Playlist/Test.plt", "\r\n[09:00:00 AM]\r\nDuration=0:2:0\r\nEndTime=09:02:00 AM\r\n"
                                          "FileName=red\r\nPath=" + stb + "/Programmes/red.mp4\r\n");
        // The crawler's one ad: its header, its end and its strip picture are FIFOs nobody writes to.
        write(st_ + "/Ads/Strip/adinfo.ini", "[Info]\nActive=1\nHeader=head.jpg\nLeft=left.jpg\nRight=\n"
                                             "[Settings]\nSpeed=60\nHeaderHeight=600\nSideWidth=900\nAdTop=0\n");
        for (const char* name : {"head.jpg", "left.jpg", "scorl.jpg"}) makeFifo(st_ + "/Ads/Strip/" + name);
        for (const char* name : {"a.swf", "b.swf"}) write(st_ + "/Media/FlashAd/Plain/" + name, oneFrameMovie());
        write(st_ + "/Settings.ini",
              "[Output]\nShow=True\nMonitor2=False\n"
              "[Playlist]\nLastPlaylist=Test.plt\nPlayLocation=0\nOneAfterAnother=1\nLastPlay=1\n"
              "LastPlaySchdule=1\nLastPositionSchdule=0\n"
              "[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\nNeedPass=0\n"
              "[AdSettings]\nShow=True\nLastAd=1\n"
              "[Logo]\nShow=True\nPath=" + stb + "/Media/Logo/gone.swf\n"
              "[FlashAd]\nShow=True\nLastPath=" + stb + "/Media/FlashAd/Plain\n");
        write(st_ + "/Window.ini", "[frmFlashAdShow]\nLeft=5250\nTop=5250\n[FrmLogoShow]\nLeft=9300\nTop=900\n");

        proc_ = new QProcess;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_->path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_->path() + QStringLiteral("/.config"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        proc_->setProcessEnvironment(env);
        proc_->setStandardOutputFile(QProcess::nullDevice());
        QObject::connect(proc_, &QProcess::readyReadStandardError, [] {
            const QByteArray b = proc_->readAllStandardError();
            err_ += b;
            std::cerr << b.constData();
        });
        // Two processes keep the machine busy the whole time: nothing may come late enough to matter.
        for (auto*& busy : busy_) {
            busy = new QProcess;
            busy->start(QStringLiteral("sh"), {"-c", "while :; do :; done"});
        }
        proc_->start(st_ + "/Merivon", {});
        proc_->waitForStarted(10000);
    }
    static void TearDownTestSuite()
    {
        for (QProcess** p : {&proc_, &busy_[0], &busy_[1]}) {
            if (*p) {
                (*p)->kill();
                (*p)->waitForFinished();
            }
            delete *p;
            *p = nullptr;
        }
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        STATION_NEEDS_TOOL("ffmpeg");
        STATION_NEEDS_TOOL("xdotool");
        STATION_NEEDS_TOOL("import");
        ASSERT_TRUE(proc_ && proc_->state() == QProcess::Running) << "the station did not start";
    }

    static double onScreen(QColor c, int tolerance = 60)
    {
        const QString shot = dir_->path() + QStringLiteral("/shot.png");
        if (QProcess::execute(QStringLiteral("import"), {"-silent", "-window", "root", shot}) != 0) return 0;
        return share(QImage(shot), c, tolerance);
    }
    static double redShare() { return onScreen(QColor(255, 0, 0)); }
    static bool said(const QString& text) { return QString::fromLocal8Bit(err_).contains(text); }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QProcess* proc_ = nullptr;
    static inline QProcess* busy_[2] = {};
    static inline QString st_;
    static inline QByteArray err_;
};

// Nobody presses a key: a missing logo and a crawler ad of FIFOs neither hold start-up nor keep the programme off,
// and the logo that shows nothing puts no key colour on air either.
TEST_F(Unattended, StartUpEndsAndTheProgrammePlays)
{
    ASSERT_TRUE(waitFor([] { return redShare() > 0.4; }, 40s)) << "the programme did not come on air";
    EXPECT_TRUE(waitFor([] { return said(st_ + "/Media/Logo/gone.swf"); }, 5s)) << "the missing logo was not named";
    EXPECT_TRUE(said(QStringLiteral("File could not be opened.")));
    EXPECT_TRUE(waitFor([] { return said(QStringLiteral("Ads/Strip/scorl.jpg")); }, 5s))
        << "the FIFO strip picture was not named";
    EXPECT_TRUE(waitFor([] { return onScreen(QColor(204, 204, 255), 30) < 0.001; }, 10s))
        << "the overlays' key colour is on air";
}

// A Flash ad deleted while its rotation runs is told on standard error; no notice stands over the output, and the
// programme stays on air.
TEST_F(Unattended, AFlashAdDeletedWhileRotatingPutsNoBoxOverTheOutput)
{
    ASSERT_TRUE(waitFor([] { return redShare() > 0.4; }, 40s)) << "the programme did not come on air";
    const QString gone = st_ + "/Media/FlashAd/Plain/b.swf";
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(waitFor([&] { return said(gone); }, 20s)) << "the rotation did not meet the deleted ad";

    const auto windows = shownWindows(proc_->processId());
    QRect output;   // the output is the program's largest window
    for (const auto& w : windows)
        if (qint64(w.rect.width()) * w.rect.height() > qint64(output.width()) * output.height()) output = w.rect;
    ASSERT_FALSE(output.isEmpty()) << "no output window on the screen";
    for (const auto& w : windows) {
        if (!w.name.startsWith(QStringLiteral("Error"))) continue;
        EXPECT_FALSE(w.rect.intersects(output))
            << "\"" << w.name.toStdString() << "\" stands over the output at " << w.rect.x() << "," << w.rect.y();
    }
    EXPECT_GT(redShare(), 0.4) << "the programme left the screen";
    EXPECT_EQ(proc_->state(), QProcess::Running);
}

} // namespace
