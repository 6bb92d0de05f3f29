#pragma once
// The one context through which windows and engines reach the outside world. The program installs the real
// platform at start; tests install a fake one (tests/support/fake_platform.h).
#include "clock.h"
#include "connectivity.h"
#include "controls_tray.h"
#include "desktop.h"
#include "dialogs.h"
#include "media_player.h"
#include "monitors.h"
#include "movie_control.h"
#include "web_browser.h"
#include <QString>
#include <memory>

class QWidget;

namespace station {

class Platform {
public:
    virtual ~Platform() = default;
    virtual Clock& clock() = 0;
    virtual Dialogs& dialogs() = 0;
    virtual Desktop& desktop() = 0;
    virtual Monitors& monitors() = 0;
    virtual Connectivity& connectivity() = 0;
    virtual std::unique_ptr<MediaPlayer> createMediaPlayer(QWidget* parent) = 0;
    virtual std::unique_ptr<MovieControl> createMovie(QWidget* parent) = 0;
    virtual std::unique_ptr<WebBrowser> createBrowser(QWidget* parent) = 0;
    // The control window's tray icon.
    virtual std::unique_ptr<TrayIcon> createTrayIcon() = 0;

    // The program's folder, without a closing separator. Every file of the station lies below it.
    QString appPath() const { return appPath_; }
    void setAppPath(const QString& path);
    // The program's folder followed by a fixed sub-path ("Playlist", "Media/Logo"...).
    QString path(const QString& sub) const { return sub.isEmpty() ? appPath_ : appPath_ + QLatin1Char('/') + sub; }

    static Platform& current();
    static bool installed();
    // Makes p the current platform (nullptr removes it); the caller keeps ownership.
    static void install(Platform* p);

private:
    QString appPath_;
};

inline Platform& platform() { return Platform::current(); }

// The real platform (Qt, libmpv, WebEngine and X11) is made by createRealPlatform() of platform/real.

} // namespace station
