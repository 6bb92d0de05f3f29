#include "fake_platform.h"
#include <QCoreApplication>
#include <QEvent>
#include "platform/forms.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace station::testing {

FakePlatform::FakePlatform()
{
    previous_ = Platform::installed() ? &Platform::current() : nullptr;
    setAppPath(dir.path());
    Platform::install(this);
}

FakePlatform::~FakePlatform()
{
    Forms::unloadAll();
    // Unloaded windows go at the next turn of the event loop; they hold timers of this platform's clock, so they go
    // now, while the clock is still there, and not in some later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Platform::install(previous_);
}

std::unique_ptr<MediaPlayer> FakePlatform::createMediaPlayer(QWidget* parent)
{
    auto p = std::make_unique<FakeMediaPlayer>(parent);
    players.push_back(p.get());
    return p;
}

std::unique_ptr<MovieControl> FakePlatform::createMovie(QWidget* parent)
{
    auto m = std::make_unique<FakeMovie>(parent);
    m->rate = movieRate;
    movies.push_back(m.get());
    return m;
}

std::unique_ptr<WebBrowser> FakePlatform::createBrowser(QWidget* parent)
{
    auto b = std::make_unique<FakeBrowser>(parent);
    browsers.push_back(b.get());
    return b;
}

QString FakePlatform::writeFile(const QString& sub, const QByteArray& content)
{
    const QString p = path(sub);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
    return p;
}

QString FakePlatform::readFile(const QString& sub) const
{
    QFile f(path(sub));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace station::testing
