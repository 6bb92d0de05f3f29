// The shape of a see-through window on a real X display without a compositing manager: what the shape gains reaches
// the display together with its picture, never before it, also when the window's picture changes while the shape
// grows (a movie drawing its next frame). The shape the display holds is asked on a connection of the test's own.
#include "platform/desktop/x11_key_shape.h"
#include "support/wait.h"
#include <QPaintEvent>
#include <QPainter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <cstdlib>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

const QColor kKey(255, 0, 255);

// The bounding shape the display holds for a window, asked on another connection than the toolkit's (nothing the
// toolkit holds back is sent by asking).
class ShapeProbe {
public:
    ShapeProbe() : c_(xcb_connect(nullptr, nullptr)) {}
    ~ShapeProbe() { xcb_disconnect(c_); }
    bool ok() const { return c_ && !xcb_connection_has_error(c_); }
    QRegion shape(WId window) const
    {
        auto* reply = xcb_shape_get_rectangles_reply(
            c_, xcb_shape_get_rectangles(c_, xcb_window_t(window), XCB_SHAPE_SK_BOUNDING), nullptr);
        QRegion r;
        if (!reply) return r;
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
            r += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        std::free(reply);
        return r;
    }

private:
    xcb_connection_t* c_;
};

// The key colour with a red square in its top left corner.
class Square : public QWidget {
public:
    int side = 20;
    std::function<void()> whilePainting;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kKey);
        p.fillRect(QRect(0, 0, side, side), Qt::red);
        if (whilePainting) whilePainting();
    }
};

} // namespace

TEST(KeyShapeOnX11, GainedPartReachesTheDisplayWithItsPicture)
{
    ShapeProbe probe;
    ASSERT_TRUE(probe.ok()) << "no X display";
    Square w;
    w.setWindowFlag(Qt::FramelessWindowHint);
    w.setGeometry(100, 100, 200, 160);
    KeyShape::of(&w)->follow(kKey, true, [] { return false; });
    w.show();
    const QRegion first(0, 0, 20, 20);
    ASSERT_TRUE(waitFor([&] { return probe.shape(w.winId()) == first; })) << "the first shape never came";

    // The square grows, and the shape after it. Until the shape has grown, the display has the picture of the first
    // square only: whenever the window paints (and painting takes long on a busy machine), the shape the display
    // holds must show nothing else. Each paint looks at it for a while.
    QRegion seen;
    int paints = 0;
    w.whilePainting = [&] {
        ++paints;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 100) seen += probe.shape(w.winId());
    };
    w.side = 40;
    w.update();
    const QRegion grown(0, 0, 40, 40);
    EXPECT_TRUE(waitFor([&] { return probe.shape(w.winId()) == grown; })) << "the shape did not grow";
    w.whilePainting = nullptr;
    EXPECT_GT(paints, 0);
    EXPECT_TRUE((seen - first).isEmpty()) << "while the window painted, the display held a shape of "
                                          << seen.boundingRect().width() << " x " << seen.boundingRect().height();
    // The grown part shows the square, not what the display held there before.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, 100, 100, 40, 40).toImage();
    EXPECT_EQ(shot.pixelColor(35, 35), QColor(Qt::red));
}
