/*
 * Defines the out-of-line members of the null devices. Opacity changes and process starts go
 * straight to Qt, while each view is created as a child of the parent given and deleted together
 * with its device.
 */
#include "null_devices.h"
#include <QProcess>

namespace station {

void NullDesktop::setOpacity(QWidget* w, double o)
{
    if (w) w->setWindowOpacity(o);
}

bool NullDesktop::startProcess(const QString& program, const QStringList& args)
{
    // startDetached reports only whether the program started; nothing waits for the child, and it
    // outlives this object.
    return QProcess::startDetached(program, args);
}

// A child widget paints no background unless autoFillBackground is on, so without it the black
// palette would never show.
static QWidget* blackView(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    w->setPalette(p);
    return w;
}

NullMediaPlayer::NullMediaPlayer(QWidget* parent) : view_(blackView(parent)) {}
NullMediaPlayer::~NullMediaPlayer() { delete view_.data(); }

void NullMediaPlayer::setUrl(const QString& path)
{
    url_ = path;
    state_ = path.isEmpty() ? psUndefined : psReady;
    status_ = path.isEmpty() ? QString() : QStringLiteral("No media player on this system");
    if (onMediaChange) onMediaChange();
}

NullMovie::NullMovie(QWidget* parent) : view_(new QWidget(parent)) {}
NullMovie::~NullMovie() { delete view_.data(); }

NullBrowser::NullBrowser(QWidget* parent) : view_(new QWidget(parent)) {}
NullBrowser::~NullBrowser() { delete view_.data(); }

} // namespace station
