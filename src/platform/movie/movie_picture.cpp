/*
 * Draws still and animated pictures in a movie control by loading them into a QMovie and painting
 * its current frame into the rectangle that pictureTarget works out for the scale mode. Loading
 * replaces any earlier picture and counts each time an animation reaches its last frame. The paint
 * path fills the background first only when the control is opaque and a picture is loaded.
 */
#include "movie_picture.h"
#include <QImageReader>
#include <QPainter>

namespace station {

QRectF pictureTarget(const QSizeF& image, const QRectF& area, MovieControl::ScaleMode mode)
{
    // An empty image or area gives a null rectangle, so nothing is drawn.
    if (image.isEmpty() || area.isEmpty()) return {};
    QSizeF s = image;
    switch (mode) {
    // Example: a 200x100 image in a 100x100 area becomes 100x50, centred from y 25 to 75; NoBorder
    // would make it 200x100 instead, cropped at the sides.
    case MovieControl::ScaleMode::ShowAll: s = image.scaled(area.size(), Qt::KeepAspectRatio); break;
    case MovieControl::ScaleMode::NoBorder: s = image.scaled(area.size(), Qt::KeepAspectRatioByExpanding); break;
    case MovieControl::ScaleMode::ExactFit: s = area.size(); break;
    // The image keeps its own size, centred, and is clipped where it is larger than the area.
    case MovieControl::ScaleMode::NoScale: break;
    }
    QRectF r(QPointF(), s);
    r.moveCenter(area.center());
    return r;
}

MoviePicture::MoviePicture(QWidget* parent) : QWidget(parent)
{
    // Mouse events go to whatever lies beneath the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool MoviePicture::load(const QString& path)
{
    clear();
    auto m = std::make_unique<QMovie>(path);
    if (!m->isValid()) return false;
    m->setCacheMode(QMovie::CacheAll);
    ends_ = 0;
    QObject::connect(m.get(), &QMovie::frameChanged, this, [this](int frame) {
        // Only an animation counts ends; a picture whose QMovie reports one frame or none never
        // does.
        if (movie_ && movie_->frameCount() > 1 && frame == movie_->frameCount() - 1) ++ends_;
        update();
    });
    QObject::connect(m.get(), &QMovie::finished, this, [this] {
        // A looping animation is restarted once QMovie reports that it has finished.
        if (loop_ && movie_ && movie_->frameCount() > 1) movie_->start();
    });
    movie_ = std::move(m);
    movie_->start();
    if (movie_->currentImage().isNull()) {   // a file that starts like a picture but cannot be decoded
        movie_.reset();
        return false;
    }
    update();
    return true;
}

void MoviePicture::clear()
{
    movie_.reset();
    update();
}

int MoviePicture::frameCount() const
{
    if (!movie_) return 0;
    // A loaded picture counts as at least one frame, because QMovie reports 0 for formats that
    // cannot tell their count.
    return std::max(1, movie_->frameCount());
}

// The number is -1 before the first frame, which is clamped to 0.
int MoviePicture::currentFrame() const { return movie_ ? std::max(0, movie_->currentFrameNumber()) : 0; }

void MoviePicture::setScaleMode(MovieControl::ScaleMode m)
{
    scale_ = m;
    update();
}

void MoviePicture::setOpaque(bool on, const QColor& background)
{
    opaque_ = on;
    background_ = background;
    update();
}

void MoviePicture::setPlaying(bool on)
{
    // A still picture has nothing to pause, so the call leaves it alone.
    if (movie_ && movie_->frameCount() > 1) movie_->setPaused(!on);
}

void MoviePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // In transparent mode nothing is filled, and whatever lies beneath shows around the picture.
    if (opaque_ && movie_) p.fillRect(rect(), background_);
    if (!movie_) return;
    QImage img = movie_->currentImage();
    if (img.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureTarget(img.size(), rect(), scale_), img);
}

} // namespace station
