// Dragging a window by a press of any mouse button, on a real X server: xdotool presses the buttons, the window's
// press handler asks the desktop for the move.
#include "platform/desktop/x11_desktop.h"
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace station;

namespace {

// A borderless window that, like the output window, hands every press to the desktop's move.
class DragSurface : public QWidget {
public:
    explicit DragSurface(Desktop& d) : desk(d)
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(100, 100, 200, 100);
    }
    Desktop& desk;
    Qt::MouseButton pressed = Qt::NoButton;
    int movesDone = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        pressed = e->button();
        desk.startSystemMove(this);
        ++movesDone;
    }
};

// Runs xdotool with the steps and waits until it has ended and the window's move has returned.
void drag(DragSurface& w, const QStringList& steps)
{
    const int before = w.movesDone;
    QProcess x;
    x.start(QStringLiteral("xdotool"), steps);
    ASSERT_TRUE(x.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.state() == QProcess::NotRunning && w.movesDone == before + 1; }, 10000))
        << "xdotool ended: " << (x.state() == QProcess::NotRunning) << ", moves: " << w.movesDone - before;
    EXPECT_EQ(x.exitCode(), 0);
}

QStringList pressMoveRelease(int button)
{
    const QString b = QString::number(button);
    return {"mousemove", "150", "150", "sleep", "0.3", "mousedown", b, "sleep", "0.3", "mousemove", "250", "350",
            "sleep", "0.5", "mouseup", b};
}

TEST(X11Drag, AnyButtonDragsTheWindowWithoutAWindowManager)
{
    auto desk = X11Desktop::open();
    ASSERT_TRUE(desk);
    DragSurface w(*desk);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const struct { int button; Qt::MouseButton qt; } cases[] = {
        {3, Qt::RightButton}, {2, Qt::MiddleButton}, {1, Qt::LeftButton}};
    for (const auto& c : cases) {
        w.move(100, 100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.pos() == QPoint(100, 100); }, 5000));
        drag(w, pressMoveRelease(c.button));
        EXPECT_EQ(w.pressed, c.qt);
        // The window followed the pointer by (100, 200) while the button was held.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.pos() == QPoint(200, 300); }, 5000))
            << "button " << c.button << ": at " << w.pos().x() << "," << w.pos().y();
    }
}

TEST(X11Drag, NoButtonHeldNoMove)
{
    auto desk = X11Desktop::open();
    ASSERT_TRUE(desk);
    QWidget w;
    w.setWindowFlag(Qt::FramelessWindowHint);
    w.setGeometry(100, 100, 200, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(desk->mouseButtons(), Qt::NoButton);
    desk->startSystemMove(&w);   // returns at once
    EXPECT_EQ(w.pos(), QPoint(100, 100));
}

// A stand-in window manager that moves windows on request: it says so on the root window and takes the requests.
struct MovingManager {
    Display* dpy = XOpenDisplay(nullptr);
    Window root = dpy ? DefaultRootWindow(dpy) : 0;
    Atom supported = 0, moveResize = 0;
    bool ready = false;
    MovingManager()
    {
        if (!dpy) return;
        supported = XInternAtom(dpy, "_NET_SUPPORTED", False);
        moveResize = XInternAtom(dpy, "_NET_WM_MOVERESIZE", False);
        XChangeProperty(dpy, root, supported, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&moveResize), 1);
        XSelectInput(dpy, root, SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(dpy, False);
        ready = true;
    }
    ~MovingManager()
    {
        if (!dpy) return;
        XDeleteProperty(dpy, root, supported);
        XCloseDisplay(dpy);
    }
    // The move requests received so far.
    QList<XClientMessageEvent> requests()
    {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == ClientMessage && e.xclient.message_type == moveResize) got << e.xclient;
        }
        return got;
    }
    QList<XClientMessageEvent> got;
};

TEST(X11Drag, WindowManagerIsAskedToMoveWithTheButtonHeld)
{
    auto desk = X11Desktop::open();
    ASSERT_TRUE(desk);
    DragSurface w(*desk);
    w.show();   // mapped before the stand-in manager takes the root's redirection
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    MovingManager manager;
    ASSERT_TRUE(manager.ready);

    drag(w, pressMoveRelease(3));
    const QList<XClientMessageEvent> got = manager.requests();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].window, Window(w.winId()));
    EXPECT_EQ(got[0].data.l[0], 150);   // where the pointer was pressed
    EXPECT_EQ(got[0].data.l[1], 150);
    EXPECT_EQ(got[0].data.l[2], 8);     // a move
    EXPECT_EQ(got[0].data.l[3], 3);     // by the button really held
    EXPECT_EQ(w.pos(), QPoint(100, 100));   // the manager moves the window, the program does not
}

} // namespace
