#include "x11_key_shape.h"
#include <QBackingStore>
#include <QBitmap>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace station {

namespace {

const char* kProperty = "stationKeyShape";

// The toolkit's own connection: a shape sent on it reaches the server in order with the window's pictures, and in
// the same write as the picture sent after it.
xcb_connection_t* toolkitConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// What two shapes both let through; nullopt is the whole window.
std::optional<QRegion> common(const std::optional<QRegion>& a, const std::optional<QRegion>& b)
{
    if (!a) return b;
    if (!b) return a;
    return *a & *b;
}

// How far from the key colour a pixel must be to stay. The edges of a movie drawn at another size than its own are
// blended with the key colour under them; a pixel blended mostly from the key colour would come out lavender, so
// it leaves the shape as well. The colours the movie draws itself keep their pixels down to a pale grey.
constexpr int kKeyTolerance = 32;

// The shape of a picture: every pixel that is not (nearly) the key colour. Nothing left is an empty shape.
QRegion cutFromKey(const QImage& grabbed, QColor key)
{
    // The window paints every pixel opaquely: a 32-bit picture is read as it is.
    const QImage picture = grabbed.depth() == 32 ? grabbed : grabbed.convertToFormat(QImage::Format_RGB32);
    // A set bit is a pixel of the key colour: in the bitmap made from this picture it is the clear colour, outside
    // the shape.
    QImage mask(picture.size(), QImage::Format_MonoLSB);
    mask.fill(0);
    const int kr = key.red(), kg = key.green(), kb = key.blue();
    const QRgb exact = key.rgb() & RGB_MASK;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* bits = mask.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = line[x] & RGB_MASK;
            if (p == exact || (std::abs(qRed(p) - kr) <= kKeyTolerance && std::abs(qGreen(p) - kg) <= kKeyTolerance &&
                               std::abs(qBlue(p) - kb) <= kKeyTolerance))
                bits[x >> 3] |= uchar(1 << (x & 7));
        }
    }
    return QRegion(QBitmap::fromImage(mask));
}

// Processor time of this thread, in microseconds: what cutting costs, whatever else the machine runs.
qint64 threadMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

} // namespace

KeyShape* KeyShape::of(QWidget* window)
{
    if (!window) return nullptr;
    if (auto* k = window->property(kProperty).value<QObject*>()) return static_cast<KeyShape*>(k);
    auto* k = new KeyShape(window);
    window->setProperty(kProperty, QVariant::fromValue<QObject*>(k));
    return k;
}

KeyShape::KeyShape(QWidget* window) : QObject(window), window_(window)
{
    // Only a compositing manager that starts or stops is looked for here; the picture itself is followed at its
    // repaints. A changed manager repaints the window, which paints the key colour's parts differently then.
    managerWatch_.setInterval(1000);
    managerWatch_.setTimerType(Qt::CoarseTimer);
    connect(&managerWatch_, &QTimer::timeout, this, [this] {
        if (window_ && window_->isVisible() && probe_ && probe_() != composited_) window_->update();
    });
    window->installEventFilter(this);
    if (window->window() != window) window->window()->installEventFilter(this);
    watchNativeWindow();
}

void KeyShape::follow(const QColor& key, bool on, CompositingProbe probe)
{
    key_ = key;
    on_ = on;
    probe_ = std::move(probe);
    if (on) managerWatch_.start();
    else managerWatch_.stop();
    update();
}

void KeyShape::setBlank(bool blank)
{
    if (blank == blank_) return;
    blank_ = blank;
    update();
}

void KeyShape::update()
{
    cutFresh_ = false;
    if (!window_ || !window_->internalWinId()) return;   // set when its window is made, before it is mapped
    const std::optional<QRegion> next = target(true);
    if (!window_->isVisible()) {
        apply(next);   // not on the screen: nothing to keep in step with
        return;
    }
    // The screen may still show the picture painted before the change: shrink now, and let the window's next
    // picture bring the rest of the cut.
    apply(common(shown(), next));
    window_->update();
}

std::optional<QRegion> KeyShape::shown() const
{
    // Until a shape was set the window shows nothing (it is made blank before it is first mapped).
    return appliedKnown_ ? applied_ : std::optional<QRegion>(QRegion());
}

void KeyShape::setBlankPart(QWidget* part, bool blank)
{
    if (!part || !window_ || !window_->isAncestorOf(part)) return;
    blankParts_.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
    if (blankParts_.contains(part) == blank) return;
    if (blank) blankParts_.append(part);
    else blankParts_.removeAll(part);
    update();
}

QRegion KeyShape::blankParts() const
{
    // A part's place is what shows of it: what lies above it beside it (an end panel over a header) keeps its own
    // place, unless it is see-through (a page's view drawn over the window's movies).
    QRegion parts;
    for (const QPointer<QWidget>& p : blankParts_) {
        if (!p || !p->isVisibleTo(window_)) continue;
        QRegion place(QRect(p->mapTo(window_.data(), QPoint()), p->size()));
        if (QWidget* parent = p->parentWidget()) {
            const QObjectList& siblings = parent->children();
            for (qsizetype i = siblings.indexOf(p.data()) + 1; i < siblings.size(); ++i) {
                auto* above = qobject_cast<QWidget*>(siblings[i]);
                if (above && !above->isHidden() && !above->isWindow() &&
                    !above->testAttribute(Qt::WA_TranslucentBackground))
                    place -= QRect(above->mapTo(window_.data(), QPoint()), above->size());
            }
        }
        parts += place;
    }
    return parts & window_->rect();
}

std::optional<QRegion> KeyShape::target(bool grab)
{
    if (blank_) return QRegion();
    const std::optional<QRegion> cut = keyCut(grab);
    const QRegion parts = blankParts();
    if (parts.isEmpty()) return cut;
    return cut.value_or(QRegion(window_->rect())) - parts;
}

std::optional<QRegion> KeyShape::keyCut(bool grab)
{
    if (!on_) return std::nullopt;
    const bool composited = probe_ && probe_();
    if (composited != composited_) {
        composited_ = composited;
        paintChanged_ = true;
        window_->update();   // the window paints the key colour's parts differently now
    }
    if (composited) return std::nullopt;
    if (!grab) return applied_;
    const qint64 start = threadMicros();
    const QImage picture = window_->grab().toImage();
    ++cuts_;
    QRegion cut;
    if (!picture.isNull()) cut = cutFromKey(picture, key_);
    cutMicros_ += threadMicros() - start;
    return cut;
}

void KeyShape::apply(const std::optional<QRegion>& shape, bool send)
{
    if (!window_) return;
    const WId id = window_->internalWinId();
    xcb_connection_t* c = toolkitConnection();
    if (!id || !c) return;
    if (appliedKnown_ && shape == applied_) return;
    if (!shape) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, xcb_window_t(id), 0, 0, XCB_NONE);
    } else {
        // An empty list of rectangles is an empty shape: the window is mapped, but nothing of it shows.
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(size_t(shape->rectCount()));
        for (const QRect& r : *shape)
            rects.push_back({qint16(r.x()), qint16(r.y()), quint16(r.width()), quint16(r.height())});
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED,
                             xcb_window_t(id), 0, 0, quint32(rects.size()), rects.data());
    }
    if (send) xcb_flush(c);
    applied_ = shape;
    appliedKnown_ = true;
}

void KeyShape::beforeRepaint()
{
    if (!window_ || !window_->internalWinId()) return;
    const std::optional<QRegion> next = target(true);
    apply(common(shown(), next));
    next_ = next;
    cutFresh_ = true;
    if (growPending_) return;
    growPending_ = true;
    // Runs after the repaint that is being handled now has sent its picture.
    QTimer::singleShot(0, this, [this] {
        growPending_ = false;
        if (!window_ || !window_->isVisible()) return;
        const QRegion before = shown().value_or(QRegion(window_->rect()));
        // What the shape gains shows whatever the server holds for it (black, or the screen as it was when the
        // window was mapped) until the window's picture for it arrives: the window has an alpha channel, so the
        // server keeps its picture apart and puts it on the screen whenever it has nothing else to do. The picture
        // must reach the server together with the shape: the shape waits in the connection's buffer for the
        // picture of the gained part, and both go out in one write. Sent on its own, the shape would be on the
        // screen for as long as the picture takes to follow, which on a busy machine is long enough to be seen.
        apply(blank_ ? std::optional<QRegion>(QRegion()) : next_, false);
        const QRegion gained = shown().value_or(QRegion(window_->rect())) - before;
        if (!gained.isEmpty()) showGained(gained);
        if (xcb_connection_t* c = toolkitConnection()) xcb_flush(c);
    });
}

void KeyShape::showGained(const QRegion& gained)
{
    // The window's own picture already holds what was gained: the repaint before painted all that changed, only the
    // shape kept the display from showing it. It is put on the display as it is, with nothing painted in between:
    // painting may wait for the display to finish reading the last picture, and that wait sends the shape ahead.
    // Not when the window has just started to paint the key colour's parts another way: its picture still shows them
    // the old way.
    QWindow* native = window_->windowHandle();
    QBackingStore* store = window_->isWindow() ? window_->backingStore() : nullptr;
    if (native && store && native->surfaceType() == QSurface::RasterSurface && !std::exchange(paintChanged_, false)) {
        store->flush(gained, native);
        return;
    }
    // A window drawn another way paints the gained part again (the repaint cuts its picture first, like any).
    window_->repaint(gained);
}

void KeyShape::watchNativeWindow()
{
    if (native_ || !window_ || !window_->windowHandle()) return;
    native_ = window_->windowHandle();
    native_->installEventFilter(this);
}

bool KeyShape::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == window_) {
        switch (e->type()) {
        case QEvent::Show:
            // Sent after the window was made and before it is mapped: it is mapped with nothing of it showing, and
            // its first picture (painted when the server exposes it) brings its cut. Not with a cut made while it
            // was hidden, nor the one it had when it was hidden: until its first picture is painted, the server
            // leaves whatever the screen showed there in the window (on a busy machine, for a good part of a
            // second).
            cutFresh_ = false;
            watchNativeWindow();
            if (window_->internalWinId()) apply(QRegion());
            break;
        case QEvent::Resize: cutFresh_ = false; break;
        case QEvent::WinIdChange:
            appliedKnown_ = false;
            cutFresh_ = false;
            watchNativeWindow();
            break;
        case QEvent::UpdateRequest: beforeRepaint(); break;
        default: break;
        }
    } else if (window_ && watched == window_->window() && e->type() == QEvent::UpdateRequest) {
        // A layer with a window of its own inside another: it is painted at the repaints of the window it lies in.
        beforeRepaint();
    } else if (watched == native_ && e->type() == QEvent::Expose && window_) {
        // An exposed window would paint whatever changed meanwhile as well: that goes out first, cut like any
        // repaint. The exposed parts then show the picture whose cut is known, unless none is (first shown, resized).
        QCoreApplication::sendPostedEvents(window_->window(), QEvent::UpdateRequest);
        if (!cutFresh_) beforeRepaint();
    }
    return QObject::eventFilter(watched, e);
}

} // namespace station
