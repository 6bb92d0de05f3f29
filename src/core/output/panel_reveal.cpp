#include "panel_reveal.h"
#include "platform/movie_control.h"
#include "platform/platform.h"
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <QWindow>

namespace station {

PanelReveal::PanelReveal(QWidget* panel, MovieControl& movie, Drawn drawn)
    : panel_(panel), movie_(movie), drawn_(std::move(drawn))
{
    // A movie in the page shows its player's empty stage until its first frame is reported.
    if (!drawn_) drawn_ = [this] { return movie_.drawing() && !backgroundOnly(); };
    look_ = platform().clock().makeTimer(kLookMs, [this] { look(); });
    review();
    // After the desktop's own watch on the panel (made by the first review), so that a change is seen first.
    panel->installEventFilter(this);
    panel->window()->installEventFilter(this);
}

PanelReveal::~PanelReveal() { delete held_.data(); }

bool PanelReveal::isHolding() const { return held_ && !held_->isHidden(); }

void PanelReveal::hold()
{
    // Only a movie that is up on the panel is held; a picture already held stays (the change before has not drawn).
    // A movie that draws no more (its process died) leaves nothing worth holding: its view shows no movie.
    if (!panel_ || isHolding() || blank_ || drawnMovie_.isEmpty() || drawnMovie_ != movie_.movie() ||
        !movie_.drawing())
        return;
    const QPixmap picture = panel_->grab();
    if (!held_) {
        held_ = new QLabel(panel_);
        held_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    held_->setPixmap(picture);
    held_->setGeometry(panel_->rect());
    held_->raise();
    held_->show();
}

void PanelReveal::release()
{
    if (isHolding()) held_->hide();
}

bool PanelReveal::pending() const
{
    const QString m = movie_.movie();
    return !m.isEmpty() && movie_.failure().isEmpty() && m != drawnMovie_;
}

void PanelReveal::review()
{
    const QString m = movie_.movie();
    if (m.isEmpty() || !movie_.failure().isEmpty()) {
        // A movie that failed, or none: nothing of it or of the one before may stay up.
        drawnMovie_.clear();
        look_->setEnabled(false);
        release();
        setBlank(true);
    } else if (m == drawnMovie_ && movie_.drawing() && !empty_) {
        look_->setEnabled(false);
        release();
        setBlank(false);
    } else if (m == drawnMovie_) {
        // The movie that drew draws no more (its process died and it is given again to a page made afresh, or its
        // latest picture shows nothing of it): the programme shows until it draws again.
        release();
        setBlank(true);
        if (!look_->isEnabled()) look_->setEnabled(true);
    } else {
        // The new movie has not drawn: the picture held up stays on the air, or else the panel is off it.
        setBlank(!isHolding());
        if (!look_->isEnabled()) look_->setEnabled(true);
    }
}

void PanelReveal::look()
{
    if (pending() && drawn_()) {
        drawnMovie_ = movie_.movie();
        empty_ = false;
        lookedAt_ = movie_.renders();
    }
    review();
}

void PanelReveal::lookAgain()
{
    // While the picture shows nothing, every repaint looks: the view may come back with the picture it rendered
    // while it was hidden.
    const quint64 renders = movie_.renders();
    if (renders == lookedAt_ && !empty_) return;
    lookedAt_ = renders;
    empty_ = !drawnMovie_.isEmpty() && drawnMovie_ == movie_.movie() && movie_.drawing() && !drawn_();
}

void PanelReveal::setBlank(bool blank)
{
    if (blank == blank_ && known_) return;
    blank_ = blank;
    known_ = true;
    if (panel_) platform().desktop().setBlank(panel_, blank);
}

bool PanelReveal::backgroundOnly() const
{
    if (!panel_ || !panel_->isVisible()) return true;
    // The panel's own picture, without the one held up over it (taken away for the grab only: nothing is painted on
    // the screen in between). A panel without a window of its own is a place in a layer whose movie page draws over
    // it: its picture is what that layer shows there.
    QWidget* layer = panel_;
    while (!layer->isWindow() && !layer->testAttribute(Qt::WA_NativeWindow) && layer->parentWidget())
        layer = layer->parentWidget();
    const bool holding = isHolding();
    if (holding) held_->setVisible(false);
    const QImage picture =
        layer->grab(QRect(panel_->mapTo(layer, QPoint()), panel_->size())).toImage().convertToFormat(QImage::Format_RGB32);
    if (holding) held_->setVisible(true);
    const QRgb background = layer->palette().color(layer->backgroundRole()).rgb() | 0xff000000u;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] | 0xff000000u) != background) return false;
    }
    return true;
}

bool PanelReveal::eventFilter(QObject* watched, QEvent* e)
{
    // Every picture of the panel goes out at a repaint of its window: a new or failed movie is blanked before it, and
    // a new movie that has drawn is let through with it.
    if ((watched == panel_ && e->type() == QEvent::Show) ||
        (panel_ && watched == panel_->window() && e->type() == QEvent::UpdateRequest)) {
        if (pending() && movie_.drawing()) {
            look();
        } else {
            lookAgain();
            review();
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace station
