#include "panel_reveal.h"
#include "platform/movie_control.h"
#include "platform/platform.h"
#include <QEvent>
#include <QImage>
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

PanelReveal::~PanelReveal() = default;

void PanelReveal::review()
{
    const QString m = movie_.movie();
    if (m.isEmpty() || !movie_.failure().isEmpty()) {
        drawnMovie_.clear();
        look_->setEnabled(false);
        setBlank(true);
    } else if (m == drawnMovie_) {
        look_->setEnabled(false);
        setBlank(false);
    } else {
        setBlank(true);
        if (!look_->isEnabled()) look_->setEnabled(true);
    }
}

void PanelReveal::look()
{
    const QString m = movie_.movie();
    if (!m.isEmpty() && movie_.failure().isEmpty() && m != drawnMovie_ && drawn_()) drawnMovie_ = m;
    review();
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
    const QImage picture = panel_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = panel_->palette().color(panel_->backgroundRole()).rgb() | 0xff000000u;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] | 0xff000000u) != background) return false;
    }
    return true;
}

bool PanelReveal::eventFilter(QObject* watched, QEvent* e)
{
    // Every picture of the panel goes out at a repaint of its window: a new or failed movie is blanked before it.
    if ((watched == panel_ && e->type() == QEvent::Show) ||
        (panel_ && watched == panel_->window() && e->type() == QEvent::UpdateRequest))
        review();
    return QObject::eventFilter(watched, e);
}

} // namespace station
