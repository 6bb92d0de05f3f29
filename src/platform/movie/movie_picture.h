#pragma once
// Pictures in the movie control: JPEG, PNG, BMP and GIF (animated too), drawn with the control's scale mode.
#include "platform/movie_control.h"
#include <QColor>
#include <QImage>
#include <QMovie>
#include <QWidget>
#include <memory>

namespace station {

class MoviePicture : public QWidget {
public:
    explicit MoviePicture(QWidget* parent);
    // False when the file is no picture Qt can read; the view then shows nothing.
    bool load(const QString& path);
    void clear();
    int frameCount() const;
    int currentFrame() const;
    void setScaleMode(MovieControl::ScaleMode m);
    void setOpaque(bool on, const QColor& background);
    void setLoop(bool on) { loop_ = on; }
    void setPlaying(bool on);
    bool loaded() const { return movie_ != nullptr; }
    // How many times an animated picture reached its last frame since it was loaded; a still picture never ends.
    int ends() const { return ends_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::unique_ptr<QMovie> movie_;
    MovieControl::ScaleMode scale_ = MovieControl::ScaleMode::ShowAll;
    bool opaque_ = true, loop_ = true;
    int ends_ = 0;
    QColor background_ = Qt::white;
};

// Where a picture of size `image` is drawn in `area` under a scale mode.
QRectF pictureTarget(const QSizeF& image, const QRectF& area, MovieControl::ScaleMode mode);

} // namespace station
