#include "x11_key_shape.h"
#include <QBitmap>
#include <QEvent>
#include <QRegion>
#include <QWidget>
#include <algorithm>

namespace station {

namespace {
const char* kProperty = "stationKeyShape";
// A movie faster than this is still cut at this rate: each cut grabs the window's picture.
constexpr int kMaxFps = 30;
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
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { update(); });
    window->installEventFilter(this);
}

void KeyShape::follow(const QColor& key, int fps, bool on, CompositingProbe probe)
{
    key_ = key;
    on_ = on;
    probe_ = std::move(probe);
    lastMask_ = {};
    if (!on) {
        timer_.stop();
        clearShape();
        return;
    }
    if (fps > 0) {
        timer_.setInterval(1000 / std::min(fps, kMaxFps));
        timer_.start();
    } else {
        // A still picture: cut when shown or resized, and once a second in case the picture comes late.
        timer_.setInterval(1000);
        timer_.start();
    }
    update();
}

void KeyShape::clearShape()
{
    if (window_ && shaped_) window_->clearMask();
    shaped_ = false;
    lastMask_ = {};
}

void KeyShape::update()
{
    if (!window_ || !on_ || !window_->isVisible()) return;
    const bool composited = probe_ && probe_();
    if (composited != composited_) {
        composited_ = composited;
        window_->update();   // the window paints the key colour's parts differently now
    }
    if (composited) {
        clearShape();
        return;
    }
    const QImage picture = window_->grab().toImage();
    if (picture.isNull()) return;
    // What is not the key colour stays; the key colour's pixels leave the shape.
    QImage mask = picture.createMaskFromColor(key_.rgb(), Qt::MaskInColor);
    if (shaped_ && mask == lastMask_) return;
    lastMask_ = mask;
    const QRegion shape(QBitmap::fromImage(mask));
    // Nothing but the key colour (an overlay whose file could not be shown, a movie before its first frame): an
    // empty shape would take the shape away and put the whole key-coloured window on air. One pixel outside the
    // window is a shape the server clips to nothing.
    window_->setMask(shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape);
    shaped_ = true;
}

bool KeyShape::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == window_ && on_ && (e->type() == QEvent::Show || e->type() == QEvent::Resize)) {
        lastMask_ = {};
        QTimer::singleShot(0, this, [this] { update(); });
    }
    return QObject::eventFilter(watched, e);
}

} // namespace station
