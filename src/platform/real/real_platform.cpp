// The platform the program runs on: Qt's clock and dialogs, the screens, the routing table, and the devices.
#include "platform/device_factories.h"
#include "platform/desktop/net_connectivity.h"
#include "real_platform.h"
#include "platform/controls_tray.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_monitors.h"
#include <QCoreApplication>

namespace station {

namespace {

// Owns one instance of each service and hands out references, so every caller shares the same
// clock, dialogs, desktop, monitors and connectivity for the platform's lifetime. The media,
// movie, browser and tray factories make a new object on each call, and the caller owns it.
class RealPlatform : public Platform {
public:
    // applicationDirPath needs an existing application object, so createRealPlatform must run
    // after one is constructed.
    RealPlatform() { setAppPath(QCoreApplication::applicationDirPath()); }
    Clock& clock() override { return clock_; }
    Dialogs& dialogs() override { return dialogs_; }
    Desktop& desktop() override { return *desktop_; }
    Monitors& monitors() override { return monitors_; }
    Connectivity& connectivity() override { return net_; }
    std::unique_ptr<MediaPlayer> createMediaPlayer(QWidget* parent) override
    {
        return createRealMediaPlayer(parent);
    }
    std::unique_ptr<MovieControl> createMovie(QWidget* parent) override { return createRealMovie(parent); }
    std::unique_ptr<WebBrowser> createBrowser(QWidget* parent) override { return createRealBrowser(parent); }
    std::unique_ptr<TrayIcon> createTrayIcon() override { return createRealTrayIcon(); }

private:
    // Members are destroyed in reverse order: net_ first and clock_ last.
    QtClock clock_;
    QtDialogs dialogs_;
    // desktop_ is the only service built by a factory at construction, and desktop() dereferences
    // it.
    std::unique_ptr<Desktop> desktop_ = createRealDesktop();
    QtMonitors monitors_;
    NetConnectivity net_;
};

} // namespace

std::unique_ptr<Platform> createRealPlatform() { return std::make_unique<RealPlatform>(); }

} // namespace station
