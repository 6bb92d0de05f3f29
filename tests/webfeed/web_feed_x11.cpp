// The web feed on the real browser and a real X display, with pages served by a small HTTP server on 127.0.0.1
// (no outside network): the stored region of a page over a playing clip, an automatic refresh that picks up a
// changed page, a page that asks for permissions, popups and dialogs and gets none, pages that cannot be loaded, and
// a page whose server comes up late, refreshed without the settings dialog.
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/store/store.h"
#include "output/media_clips.h"
#include "platform/forms.h"
#include "platform/real/real_platform.h"
#include "support/wait.h"
#include "webfeed/FrmWeb.h"
#include "webfeed/frmPageSettings.h"
#include "overlays/screen_watch.h"
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace station::testing {
namespace {

// Serves a few pages from memory and records every path asked for.
class PageServer : public QTcpServer {
public:
    explicit PageServer(quint16 port = 0) { listen(QHostAddress::LocalHost, port); }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
    QHash<QString, QByteArray> pages;
    QStringList asked;
    int delayMs = 0;   // how long each answer waits

protected:
    void incomingConnection(qintptr fd) override
    {
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(fd);
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            const QByteArray head = s->readAll();
            const QByteArray path = head.split(' ').value(1);
            asked << QString::fromLatin1(path);
            const QByteArray body = pages.value(QString::fromLatin1(path.split('?').value(0)));
            const QByteArray answer =
                "HTTP/1.1 " + QByteArray(body.isNull() ? "404 Not Found" : "200 OK") +
                "\r\nContent-Type: text/html\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body;
            QTimer::singleShot(delayMs, s, [s, answer] {
                s->write(answer);
                s->disconnectFromHost();
            });
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
};

// A page of one colour with a 200 x 100 block of another at (300, 200).
QByteArray blockPage(const char* block)
{
    return QByteArray("<html><body style='margin:0;background:#ffffff;width:1800px;height:1000px'>"
                      "<div style='position:absolute;left:300px;top:200px;width:200px;height:100px;background:") +
           block + "'></div></body></html>";
}

class RealWebFeed : public ::testing::Test {
protected:
    RealWebFeed()
    {
        platform_ = createRealPlatform();
        platform_->setAppPath(dir_.path());
        Platform::install(platform_.get());
        auto& h = outputhooks::hooks();
        h = {};
        h.oneAfterAnother = [] { return false; };
        h.playNext = [] {};
    }
    ~RealWebFeed() override
    {
        Forms::unloadAll();
        outputhooks::hooks() = {};
        Platform::install(nullptr);
    }
    void write(const QString& name, const QByteArray& text)
    {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The page "Feed" at the server's path (or at an address), its block's region under a 200 x 100 window at
    // (100, 100).
    void feedPage(const QString& path) { feedAddress(server_.url(path)); }
    void feedAddress(const QString& address)
    {
        write(QStringLiteral("Page.ini"), "[Feed]\nURL=" + address.toUtf8() +
                                               "\nPageTop=-3000\nPageLeft=-4500\nFrmHeight=1500\nFrmWidth=3000\n"
                                               "FrmTop=1500\nFrmLeft=1500\n");
    }
    static QColor centre()
    {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return shot.pixelColor(200, 150);
    }
    static bool near(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    }
    FrmWeb& shownFeed()
    {
        FrmWeb& w = Forms::get<FrmWeb>();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
        return w;
    }

    QTemporaryDir dir_;
    PageServer server_;
    std::unique_ptr<Platform> platform_;
};

TEST_F(RealWebFeed, TheStoredRegionShowsOverAPlayingClip)
{
    const QString clip = MediaClips::get().clip(8);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make a clip";
    server_.pages[QStringLiteral("/region.html")] = blockPage("#00c000");
    feedPage(QStringLiteral("/region.html"));
    write(QStringLiteral("settings_page.ini"), "[StartUpPage]\nPageName=Feed\n[Display]\nOnTop=1\n");

    frmPlayer& out = Forms::get<frmPlayer>();
    out.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&out, 5000));
    out.MainPlay(clip);
    FrmWeb& w = shownFeed();
    EXPECT_EQ(w.geometry(), QRect(100, 100, 200, 100));
    w.raise();
    ASSERT_TRUE(waitFor([] { return near(centre(), QColor(0, 0xc0, 0)); }, std::chrono::seconds(20)))
        << "the block of the page at the stored offsets; centre is " << centre().name().toStdString();
    // Outside the window the clip plays on.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_FALSE(near(shot.pixelColor(600, 400), QColor(0, 0xc0, 0)));
}

TEST_F(RealWebFeed, AutomaticRefreshPicksUpAChangedPage)
{
    server_.pages[QStringLiteral("/live.html")] = blockPage("#0000e0");
    feedPage(QStringLiteral("/live.html"));
    // Refresh on with no period stored: every second.
    write(QStringLiteral("settings_page.ini"), "[StartUpPage]\nPageName=Feed\n[Settings]\nRefresh=1\n");
    shownFeed();
    ASSERT_TRUE(waitFor([] { return near(centre(), QColor(0, 0, 0xe0)); }, std::chrono::seconds(20)));
    Forms::get<frmPageSettings>();   // the refresh runs while the dialog exists
    server_.pages[QStringLiteral("/live.html")] = blockPage("#e0e000");
    EXPECT_TRUE(waitFor([] { return near(centre(), QColor(0xe0, 0xe0, 0)); }, std::chrono::seconds(20)))
        << "the changed page; centre is " << centre().name().toStdString();
}

// A page refreshed every second whose server takes longer than that to answer: each refresh lets the page on its
// way arrive instead of asking for it again, so the changed page shows.
TEST_F(RealWebFeed, AnAutomaticRefreshLetsASlowPageArrive)
{
    server_.pages[QStringLiteral("/slow.html")] = blockPage("#0000e0");
    feedPage(QStringLiteral("/slow.html"));
    write(QStringLiteral("settings_page.ini"), "[StartUpPage]\nPageName=Feed\n[Settings]\nRefresh=1\n");
    shownFeed();
    ASSERT_TRUE(waitFor([] { return near(centre(), QColor(0, 0, 0xe0)); }, std::chrono::seconds(20)));
    server_.delayMs = 2500;
    server_.pages[QStringLiteral("/slow.html")] = blockPage("#e0e000");
    EXPECT_TRUE(waitFor([] { return near(centre(), QColor(0xe0, 0xe0, 0)); }, std::chrono::seconds(20)))
        << "the changed page; centre is " << centre().name().toStdString() << "; asked "
        << server_.asked.size() << " times";
}

// A page that cannot be loaded (a file that is missing, a closed port on this machine): from the window's show
// through several refreshes its part of the screen is the programme below it, never a white page or the engine's
// error page; the page is named once on standard error, and shows at the refresh after it can be loaded.
TEST_F(RealWebFeed, APageThatCannotLoadShowsNothingUntilARefreshFindsIt)
{
    const QColor programmeColour(0xc0, 0x00, 0xc0), block(0x00, 0xc0, 0x00);
    QWidget programme;
    programme.setWindowFlag(Qt::FramelessWindowHint);
    programme.setAutoFillBackground(true);
    programme.setPalette(QPalette(programmeColour));
    programme.setGeometry(0, 0, 640, 480);
    programme.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&programme, 5000));

    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    std::unique_ptr<PageServer> late;
    struct Case {
        const char* what;
        QString address;
        std::function<void()> makeLoadable;
    } cases[] = {
        {"a missing file", QUrl::fromLocalFile(dir_.filePath(QStringLiteral("later.html"))).toString(),
         [&] { write(QStringLiteral("later.html"), blockPage("#00c000")); }},
        {"a closed port", QStringLiteral("http://127.0.0.1:%1/later.html").arg(closedPort),
         [&] {
             late = std::make_unique<PageServer>(closedPort);
             ASSERT_TRUE(late->isListening()) << "port " << closedPort << " was taken meanwhile";
             late->pages[QStringLiteral("/later.html")] = blockPage("#00c000");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        feedAddress(c.address);
        write(QStringLiteral("settings_page.ini"),
              "[StartUpPage]\nPageName=Feed\n[Display]\nTrans=255\n[Settings]\nRefresh=1\n");
        ::testing::internal::CaptureStderr();
        FrmWeb& w = shownFeed();
        w.raise();
        int failures = 0;
        auto status = w.Web->onStatusTextChange;
        w.Web->onStatusTextChange = [&, status](const QString& text) {
            if (text.startsWith(QStringLiteral("Cannot open"))) ++failures;
            status(text);
        };
        Forms::get<frmPageSettings>();   // refreshes the page every second
        const QRect area = w.frameGeometry();
        EXPECT_EQ(watchScreen(area, 20000, {programmeColour}, [&](const QImage&) { return failures >= 3; }), "")
            << "the window while its page cannot be loaded (" << failures << " failures seen)";
        c.makeLoadable();
        EXPECT_EQ(watchScreen(area, 20000, {programmeColour, block},
                              [&](const QImage& shot) { return nearColour(shot.pixelColor(100, 50), block); }),
                  "")
            << "the page at a refresh once it can be loaded";
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(err.count(QStringLiteral("cannot load the page")), 1) << err.toStdString();
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The feed's page on this machine's server, which is not up yet when the station starts (nothing listens on its
// port: the connection is refused). With the refresh stored on, its period unset (every second), and "Web feed
// settings" never opened, the refused page is asked for again and again; once the server is up it is asked for
// at the next refresh, and the page shows.
TEST_F(RealWebFeed, ARefusedPageShowsOnceItsServerIsUpWithoutTheSettingsDialog)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    feedAddress(QStringLiteral("http://127.0.0.1:%1/later.html").arg(port));
    write(QStringLiteral("settings_page.ini"),
          "[StartUpPage]\nPageName=Feed\n[Display]\nTrans=255\n[Settings]\nRefresh=1\nMin=\n");
    ::testing::internal::CaptureStderr();
    FrmWeb& w = shownFeed();
    w.raise();
    int refused = 0;
    auto status = w.Web->onStatusTextChange;
    w.Web->onStatusTextChange = [&, status](const QString& text) {
        if (text.startsWith(QStringLiteral("Cannot open"))) ++refused;
        status(text);
    };
    EXPECT_TRUE(waitFor([&] { return refused >= 3; }, std::chrono::seconds(20)))
        << "the refused page was asked for " << refused << " times";
    EXPECT_FALSE(Forms::isLoaded<frmPageSettings>());
    EXPECT_FALSE(w.showsPage());

    PageServer up(port);
    ASSERT_TRUE(up.isListening()) << "port " << port << " was taken meanwhile";
    up.pages[QStringLiteral("/later.html")] = blockPage("#00c000");
    // Asked for at the next refresh: a second away, given a few more for a busy machine.
    EXPECT_TRUE(waitFor([&] { return up.asked.contains(QStringLiteral("/later.html")); }, std::chrono::seconds(10)))
        << "not asked for again once the server was up";
    EXPECT_TRUE(waitFor([&] { return w.showsPage() && near(centre(), QColor(0, 0xc0, 0)); }, std::chrono::seconds(20)))
        << "the served page; centre is " << centre().name().toStdString();
    const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(err.count(QStringLiteral("cannot load the page")), 1) << err.toStdString();
}

TEST_F(RealWebFeed, APageGetsNoPermissionsPopupsOrDialogs)
{
    server_.pages[QStringLiteral("/ask.html")] = R"(<html><body style="background:#fff"><script>
function report(k, v) { fetch('/report?' + k + '=' + encodeURIComponent(v)); }
alert('hello'); report('alert', 'returned');
report('confirm', confirm('sure?'));
report('prompt', prompt('name?', 'x'));
report('popup', window.open('/popup.html', '_blank') === null ? 'blocked' : 'opened');
Notification.requestPermission().then(function (p) { report('notification', p); });
navigator.geolocation.getCurrentPosition(function () { report('geo', 'granted'); },
                                         function (e) { report('geo', 'denied' + e.code); });
navigator.mediaDevices ? navigator.mediaDevices.getUserMedia({video: true, audio: true})
    .then(function () { report('media', 'granted'); }, function (e) { report('media', e.name); })
  : report('media', 'none');
</script></body></html>)";
    server_.pages[QStringLiteral("/popup.html")] = "<html><body>popup</body></html>";
    feedPage(QStringLiteral("/ask.html"));
    write(QStringLiteral("settings_page.ini"), "[StartUpPage]\nPageName=Feed\n");
    const int topLevels = int(QApplication::topLevelWidgets().size());
    shownFeed();
    auto reported = [this](const char* key) {
        for (const QString& a : server_.asked)
            if (a.startsWith(QStringLiteral("/report?") + QLatin1String(key) + QLatin1Char('=')))
                return QUrl::fromPercentEncoding(a.section(QLatin1Char('='), 1).toUtf8());
        return QString();
    };
    ASSERT_TRUE(waitFor([&] { return !reported("geo").isEmpty() && !reported("media").isEmpty() &&
                                     !reported("notification").isEmpty(); },
                        std::chrono::seconds(20)))
        << server_.asked.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(reported("alert"), QStringLiteral("returned"));
    EXPECT_EQ(reported("confirm"), QStringLiteral("false"));
    EXPECT_EQ(reported("prompt"), QStringLiteral("null"));
    EXPECT_EQ(reported("popup"), QStringLiteral("blocked"));
    EXPECT_EQ(reported("notification"), QStringLiteral("denied"));
    EXPECT_TRUE(reported("geo").startsWith(QStringLiteral("denied")));
    EXPECT_NE(reported("media"), QStringLiteral("granted"));
    EXPECT_FALSE(server_.asked.contains(QStringLiteral("/popup.html")));
    int visible = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && (qobject_cast<QDialog*>(t) || qobject_cast<QMessageBox*>(t))) ++visible;
    EXPECT_EQ(visible, 0);
    EXPECT_LE(int(QApplication::topLevelWidgets().size()), topLevels + 2);   // the feed window and nothing more
}

} // namespace
} // namespace station::testing
