// The X11 desktop services on a real X server: hot keys from another client's focus, a key another program holds,
// the hidden cursor, the taskbar.
#include "platform/desktop/x11_desktop.h"
#include <QDir>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/dpms.h>

using namespace station;

namespace {

bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

// A second client on the same display: another program's window, a dock.
struct OtherClient {
    Display* dpy = XOpenDisplay(nullptr);
    ~OtherClient()
    {
        if (dpy) XCloseDisplay(dpy);
    }
    Window window(bool dock = false)
    {
        const int s = DefaultScreen(dpy);
        Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, s), 20, 20, 200, 100, 0, 0, 0x336699);
        if (dock) {
            Atom type = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
            Atom dockAtom = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
            XChangeProperty(dpy, w, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&dockAtom), 1);
        }
        XSelectInput(dpy, w, KeyPressMask);
        XMapWindow(dpy, w);
        XSync(dpy, False);
        return w;
    }
    bool mapped(Window w)
    {
        XSync(dpy, False);
        XWindowAttributes a;
        return XGetWindowAttributes(dpy, w, &a) && a.map_state != IsUnmapped;
    }
};

TEST(X11Desktop, HotKeyReachesTheProgramWhileAnotherWindowHasTheFocus)
{
    auto desk = X11Desktop::open();
    ASSERT_TRUE(desk);
    OtherClient other;
    ASSERT_TRUE(other.dpy);
    QList<int> pressed;
    desk->onHotKey = [&](int id) { pressed << id; };
    ASSERT_TRUE(desk->registerHotKey(0, Qt::ControlModifier, Qt::Key_M));
    ASSERT_TRUE(desk->registerHotKey(3, Qt::ControlModifier, Qt::Key_O));

    const Window w = other.window();
    XSetInputFocus(other.dpy, w, RevertToParent, CurrentTime);
    XSync(other.dpy, False);

    ASSERT_TRUE(xdotool({"key", "ctrl+o"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == QList<int>{3}; }, 5000)) << pressed.size();
    // With Num Lock on, the same key still arrives.
    ASSERT_TRUE(xdotool({"key", "Num_Lock"}));
    ASSERT_TRUE(xdotool({"key", "ctrl+m"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == QList<int>{3, 0}; }, 5000)) << pressed.size();
    xdotool({"key", "Num_Lock"});
    // The plain key is not taken.
    ASSERT_TRUE(xdotool({"key", "m"}));
    QTest::qWait(100);
    EXPECT_EQ(pressed, (QList<int>{3, 0}));

    desk->unregisterHotKey(0);
    ASSERT_TRUE(xdotool({"key", "ctrl+m"}));
    QTest::qWait(100);
    EXPECT_EQ(pressed, (QList<int>{3, 0}));
}

TEST(X11Desktop, KeyHeldByAnotherProgramFailsQuietly)
{
    auto first = X11Desktop::open();
    auto second = X11Desktop::open();
    ASSERT_TRUE(first && second);
    int firstHits = 0, secondHits = 0;
    first->onHotKey = [&](int) { ++firstHits; };
    second->onHotKey = [&](int) { ++secondHits; };
    ASSERT_TRUE(first->registerHotKey(1, Qt::ControlModifier, Qt::Key_X));
    EXPECT_FALSE(second->registerHotKey(1, Qt::ControlModifier, Qt::Key_X));
    EXPECT_TRUE(second->registerHotKey(2, Qt::ControlModifier, Qt::Key_T));
    ASSERT_TRUE(xdotool({"key", "ctrl+x"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstHits == 1; }, 5000));
    // The failed registration left nothing behind that would steal the key from its holder.
    EXPECT_EQ(secondHits, 0);
}

TEST(X11Desktop, TaskbarDocksAreUnmappedAndMappedAgain)
{
    OtherClient other;
    ASSERT_TRUE(other.dpy);
    const Window dock = other.window(true);
    const Window plain = other.window(false);
    {
        auto desk = X11Desktop::open();
        desk->showTaskbar(false);
        EXPECT_FALSE(other.mapped(dock));
        EXPECT_TRUE(other.mapped(plain));
        desk->showTaskbar(true);
        EXPECT_TRUE(other.mapped(dock));
        desk->showTaskbar(false);
    }
    // A later run of the program finds the taskbar hidden by an earlier one and brings it back.
    auto later = X11Desktop::open();
    later->showTaskbar(true);
    EXPECT_TRUE(other.mapped(dock));
}

// A private X server whose frame buffer lies in a file: the software cursor is drawn into it, so the test can see
// whether the cursor shows.
class FrameBufferServer {
public:
    FrameBufferServer()
    {
        for (int n = 91; n < 140 && name_.isEmpty(); ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            proc_.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), "-screen", "0", "320x240x24", "-fbdir",
                                                 dir_.path(), "-nolisten", "tcp"});
            if (!proc_.waitForStarted(5000)) return;
            const QByteArray display = QStringLiteral(":%1").arg(n).toLatin1();
            Display* d = nullptr;
            QTest::qWaitFor([&] { return (d = XOpenDisplay(display.constData())) || proc_.state() != QProcess::Running; },
                            10000);
            if (d) {
                dpy = d;
                name_ = display;
            } else {
                proc_.kill();
                proc_.waitForFinished();
            }
        }
    }
    ~FrameBufferServer()
    {
        if (dpy) XCloseDisplay(dpy);
        proc_.terminate();
        proc_.waitForFinished(5000);
    }
    QByteArray name() const { return name_; }
    // How many bytes of the screen are not black.
    qint64 litBytes() const
    {
        QFile f(dir_.path() + QStringLiteral("/Xvfb_screen0"));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray all = f.readAll();
        if (all.size() < 100) return -1;
        // The file is an XWD image: a header, the colour map, then the pixels.
        auto be32 = [&all](int at) {
            const auto* b = reinterpret_cast<const unsigned char*>(all.constData() + at);
            return qint64(b[0]) << 24 | qint64(b[1]) << 16 | qint64(b[2]) << 8 | qint64(b[3]);
        };
        const qint64 start = be32(0) + be32(19 * 4) * 12;
        const QByteArray pixels = all.mid(start);
        return pixels.size() - pixels.count('\0');
    }
    Display* dpy = nullptr;

private:
    QTemporaryDir dir_;
    QProcess proc_;
    QByteArray name_;
};

TEST(X11Desktop, CursorIsHiddenBelowZeroAndShownAgain)
{
    FrameBufferServer server;
    ASSERT_FALSE(server.name().isEmpty());
    Display* d = server.dpy;
    const Window root = DefaultRootWindow(d);
    XDefineCursor(d, root, XCreateFontCursor(d, XC_left_ptr));
    XWarpPointer(d, None, root, 0, 0, 0, 0, 160, 120);
    XSync(d, False);
    qint64 shown = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = server.litBytes()) > 0; }, 5000));

    auto desk = X11Desktop::open(server.name().constData());
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->showCursor(false), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.litBytes() == 0; }, 5000));
    EXPECT_EQ(desk->showCursor(false), -2);
    EXPECT_EQ(desk->showCursor(true), -1);
    QTest::qWait(50);
    EXPECT_EQ(server.litBytes(), 0);   // still below 0
    EXPECT_EQ(desk->showCursor(true), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.litBytes() == shown; }, 5000));
    EXPECT_EQ(desk->cursorPos(), QPoint(160, 120));

    // The hidden cursor belongs to the program: it comes back when the program goes.
    desk->showCursor(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.litBytes() == 0; }, 5000));
    desk.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.litBytes() == shown; }, 5000));
}

} // namespace

namespace {

// Half key colour, half picture.
class TwoColours : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, width() / 2, height(), Qt::magenta);
        p.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::darkGreen);
    }
};

TEST(X11Desktop, ColourKeyCutsTheKeyColourOut)
{
    auto desk = X11Desktop::open();
    ASSERT_TRUE(desk);
    TwoColours w;
    w.setWindowFlag(Qt::FramelessWindowHint);
    w.setGeometry(100, 100, 200, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    desk->setColorKey(&w, QColor(Qt::magenta));
    const QRegion visible = w.mask();
    EXPECT_FALSE(visible.contains(QPoint(20, 50)));
    EXPECT_TRUE(visible.contains(QPoint(180, 50)));

    desk->setOpacity(&w, 0.5);
    EXPECT_NEAR(w.windowOpacity(), 0.5, 0.01);
    desk->setClickThrough(&w, true);
    EXPECT_TRUE(w.windowHandle()->flags() & Qt::WindowTransparentForInput);
    desk->keepOnTop(&w, true);
    EXPECT_TRUE(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

} // namespace

namespace {

TEST(X11Desktop, ScreenSaverAndPowerSaving)
{
    FrameBufferServer server;   // server-wide settings: changed on a server of the test's own
    ASSERT_FALSE(server.name().isEmpty());
    Display* d = server.dpy;
    XSetScreenSaver(d, 600, 600, PreferBlanking, AllowExposures);
    XSync(d, False);
    auto desk = X11Desktop::open(server.name().constData());
    ASSERT_TRUE(desk);

    desk->setScreenSaverActive(false);
    int timeout = -1, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(d, &timeout, &interval, &blanking, &exposures);
    EXPECT_EQ(timeout, 0);
    // Xvfb has no DPMS: the power checks run on servers that have it (Xorg's dummy driver).
    int ev = 0, err = 0;
    const bool dpms = DPMSQueryExtension(d, &ev, &err) && DPMSCapable(d);
    CARD16 level = 0;
    BOOL enabled = True;
    if (dpms) {
        DPMSInfo(d, &level, &enabled);
        EXPECT_FALSE(enabled);
    }

    desk->monitorPowerOff();
    if (dpms) {
        DPMSInfo(d, &level, &enabled);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(level, DPMSModeOff);
        CARD16 standby = 1, suspend = 1, off = 1;
        DPMSGetTimeouts(d, &standby, &suspend, &off);
        EXPECT_EQ(off, 0);   // nothing switches the monitor off by itself afterwards
    }

    desk->setScreenSaverActive(true);
    XGetScreenSaver(d, &timeout, &interval, &blanking, &exposures);
    EXPECT_NE(timeout, 0);
}

} // namespace
