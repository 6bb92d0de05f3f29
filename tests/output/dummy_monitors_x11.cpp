// MoveTo on two real monitors: an Xorg server with the dummy driver and a second output switched on with xrandr.
// The test starts the server, then runs itself again on that display as a child that moves the output window.
// Where the server cannot start here the test skips itself; on the CI machine (CI=true) it fails instead.
#include "core/output/frmPlayer.h"
#include "platform/real/real_platform.h"
#include "core/store/ini_file.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "support/missing.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace station::testing {
namespace {

const char* kChildFlag = "STATION_DUMMY_XORG_CHILD";

const char* kXorgConf = R"(Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "mon"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "mon"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3200 1200
  EndSubSection
EndSection
)";

class DummyXorg {
public:
    ~DummyXorg()
    {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(2000);
        }
    }
    // Starts the server and lays out two outputs side by side; the reason it could not, or "".
    QString start()
    {
        if (!dir_.isValid()) return QStringLiteral("no temporary folder");
        if (!QFile::exists(QStringLiteral("/usr/lib/xorg/modules/drivers/dummy_drv.so")))
            return QStringLiteral("the dummy video driver is not installed");
        const QString conf = dir_.filePath(QStringLiteral("xorg.conf"));
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the server configuration");
        f.write(kXorgConf);
        f.close();
        // -displayfd: the server picks a free display and writes its number to standard output once it is ready.
        server_.start(QStringLiteral("Xorg"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-config"), conf,
                       QStringLiteral("-configdir"), dir_.filePath(QStringLiteral("none")), QStringLiteral("-noreset"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-logfile"),
                       dir_.filePath(QStringLiteral("Xorg.log")), QStringLiteral("-novtswitch"),
                       QStringLiteral("-sharevts")});
        if (!server_.waitForStarted(5000)) return QStringLiteral("Xorg cannot be started");
        QByteArray out;
        while (!out.contains('\n') && server_.waitForReadyRead(15000)) out += server_.readAllStandardOutput();
        bool ok = false;
        const int n = out.trimmed().toInt(&ok);
        if (!ok) return QStringLiteral("Xorg did not come up: ") + QString::fromLocal8Bit(server_.readAllStandardError().right(300));
        display_ = QStringLiteral(":%1").arg(n);
        const QList<QStringList> steps = {
            {QStringLiteral("--newmode"), QStringLiteral("1024x768_st"), QStringLiteral("65.00"), QStringLiteral("1024"),
             QStringLiteral("1048"), QStringLiteral("1184"), QStringLiteral("1344"), QStringLiteral("768"),
             QStringLiteral("771"), QStringLiteral("777"), QStringLiteral("806"), QStringLiteral("-hsync"),
             QStringLiteral("-vsync")},
            {QStringLiteral("--addmode"), QStringLiteral("DUMMY1"), QStringLiteral("1024x768_st")},
            {QStringLiteral("--output"), QStringLiteral("DUMMY0"), QStringLiteral("--mode"), QStringLiteral("1280x720"),
             QStringLiteral("--pos"), QStringLiteral("0x0"), QStringLiteral("--primary"), QStringLiteral("--output"),
             QStringLiteral("DUMMY1"), QStringLiteral("--mode"), QStringLiteral("1024x768_st"), QStringLiteral("--pos"),
             QStringLiteral("1280x0")},
        };
        for (const QStringList& args : steps) {
            QProcess x;
            x.start(QStringLiteral("xrandr"), QStringList{QStringLiteral("-d"), display_} + args);
            if (!x.waitForFinished(10000) || x.exitCode() != 0)
                return QStringLiteral("xrandr failed: ") + QString::fromLocal8Bit(x.readAllStandardError());
        }
        return {};
    }
    QString display() const { return display_; }

private:
    QTemporaryDir dir_;
    QProcess server_;
    QString display_;
};

TEST(DummyXorg, MoveToTwoLandsTheOutputWindowOnTheSecondMonitor)
{
    if (qEnvironmentVariableIsSet(kChildFlag)) {
        // The child, on the two-output display.
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        auto platform = createRealPlatform();
        QTemporaryDir dir;
        platform->setAppPath(dir.path());
        Platform::install(platform.get());
        const auto monitors = platform->monitors().list();
        ASSERT_EQ(monitors.size(), 2);
        const QRect second = monitors[1].monitor;
        EXPECT_EQ(second, QRect(1280, 0, 1024, 768));
        {
            auto& w = Forms::get<frmPlayer>();
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
            EXPECT_EQ(w.geometry(), monitors[0].monitor);   // maximised on monitor 1
            w.MoveTo(2);
            EXPECT_FALSE(w.isMaximised());
            // Restored to its design size (1030 x 768), centred in the work area, capped at its width.
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.screen() && w.screen()->geometry() == second; }, 3000));
            EXPECT_TRUE(second.contains(w.geometry().center()));
            EXPECT_EQ(w.pos(), QPoint(1280, 0));
            EXPECT_EQ(w.screen()->geometry(), second);
            // The re-layout two seconds after the load keeps the window on the monitor it was placed on.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Timer4->isEnabled(); }, 5000)) << "no re-layout";
            EXPECT_EQ(w.pos(), QPoint(1280, 0));
            EXPECT_EQ(w.screen()->geometry(), second);
            EXPECT_EQ(w.size(), QSize(1030, 768));
            w.MoveTo(2);                                       // already there: nothing changes
            EXPECT_EQ(w.pos(), QPoint(1280, 0));
            // Its place is recorded once it has settled.
            IniFile record;
            record.setFilePath(dir.filePath(QStringLiteral("Window.ini")));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !record.ReadValue(QStringLiteral("frmPlayer"), QStringLiteral("Left")).isEmpty(); }, 5000))
                << "the place was not recorded";
        }
        {
            // The next load opens the window maximised on the monitor it was left on.
            Forms::unload<frmPlayer>();
            auto& w = Forms::get<frmPlayer>();
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
            EXPECT_TRUE(w.isMaximised());
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.geometry() == second; }, 3000)) << "not on the second monitor";
            EXPECT_EQ(w.screen()->geometry(), second);
            w.MoveTo(1);
            EXPECT_EQ(w.pos(), QPoint((1280 - 1030) / 2, 0));
        }
        Forms::unloadAll();
        Platform::install(nullptr);
        return;
    }
    DummyXorg server;
    const QString why = server.start();
    if (!why.isEmpty())
        STATION_MISSING("a two-monitor X server (Xorg with the dummy driver, xrandr): " + why.toStdString());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QString::fromLatin1(kChildFlag), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DummyXorg.MoveToTwoLandsTheOutputWindowOnTheSecondMonitor")});
    ASSERT_TRUE(child.waitForFinished(90000)) << "the child did not finish";
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

} // namespace
} // namespace station::testing
