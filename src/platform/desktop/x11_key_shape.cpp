#include "x11_key_shape.h"
#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#undef Expose   // Xlib's event number; QEvent::Expose is meant below

namespace station {

namespace {

const char* kProperty = "stationKeyShape";

// The toolkit's own connection: a shape sent on it reaches the server in order with the window's pictures.
Display* toolkitDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// What two shapes both let through; nullopt is the whole window.
std::optional<QRegion> common(const std::optional<QRegion>& a, const std::optional<QRegion>& b)
{
    if (!a) return b;
    if (!b) return a;
    return *a & *b;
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
    if (!window_ || !window_->internalWinId()) return;   // set when its window is made, before it is mapped
    // What the window shows now is on the screen already: its own cut fits it.
    apply(target(true));
}

std::optional<QRegion> KeyShape::target(bool grab)
{
    if (blank_) return QRegion();
    if (!on_) return std::nullopt;
    const bool composited = probe_ && probe_();
    if (composited != composited_) {
        composited_ = composited;
        window_->update();   // the window paints the key colour's parts differently now
    }
    if (composited) return std::nullopt;
    if (!grab) return applied_;
    const QImage picture = window_->grab().toImage();
    ++cuts_;
    if (picture.isNull()) return QRegion();
    // What is not the key colour stays; the key colour's pixels leave the shape. Nothing left is an empty shape.
    return QRegion(QBitmap::fromImage(picture.createMaskFromColor(key_.rgb(), Qt::MaskInColor)));
}

void KeyShape::apply(const std::optional<QRegion>& shape)
{
    if (!window_) return;
    const WId id = window_->internalWinId();
    Display* dpy = toolkitDisplay();
    if (!id || !dpy) return;
    if (appliedKnown_ && shape == applied_) return;
    if (!shape) {
        XShapeCombineMask(dpy, Window(id), ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        // An empty list of rectangles is an empty shape: the window is mapped, but nothing of it shows.
        std::vector<XRectangle> rects;
        rects.reserve(size_t(shape->rectCount()));
        for (const QRect& r : *shape)
            rects.push_back({short(r.x()), short(r.y()), (unsigned short)r.width(), (unsigned short)r.height()});
        XShapeCombineRectangles(dpy, Window(id), ShapeBounding, 0, 0, rects.data(), int(rects.size()), ShapeSet,
                                YXBanded);
    }
    XFlush(dpy);
    applied_ = shape;
    appliedKnown_ = true;
}

void KeyShape::beforeRepaint()
{
    if (!window_ || !window_->internalWinId()) return;
    const std::optional<QRegion> next = target(true);
    // Until a shape was set the window shows nothing (it is made blank before it is first mapped).
    apply(common(appliedKnown_ ? applied_ : std::optional<QRegion>(QRegion()), next));
    next_ = next;
    if (growPending_) return;
    growPending_ = true;
    // Runs after the repaint that is being handled now has sent its picture.
    QTimer::singleShot(0, this, [this] {
        growPending_ = false;
        if (window_ && window_->isVisible()) apply(blank_ ? std::optional<QRegion>(QRegion()) : next_);
    });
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
            // its first picture (painted when the server exposes it) brings its cut.
            watchNativeWindow();
            if (window_->internalWinId())
                apply(common(appliedKnown_ ? applied_ : std::optional<QRegion>(QRegion()), target(false)));
            break;
        case QEvent::WinIdChange:
            appliedKnown_ = false;
            watchNativeWindow();
            break;
        case QEvent::UpdateRequest: beforeRepaint(); break;
        default: break;
        }
    } else if (watched == native_ && e->type() == QEvent::Expose) {
        // An exposed window paints whatever changed meanwhile as well.
        beforeRepaint();
    }
    return QObject::eventFilter(watched, e);
}

} // namespace station
