#include "platform/device_factories.h"
#include "platform/null_devices.h"
#include "x11_desktop.h"
#include <QGuiApplication>

namespace station {

// The X11 desktop services when the program's windows live on an X11 display; the null desktop otherwise (no
// display, or Qt drawing off screen).
std::unique_ptr<Desktop> createRealDesktop()
{
    const QString qpa = QGuiApplication::platformName();
    if (qpa.isEmpty() || qpa == QLatin1String("xcb")) {
        if (auto x11 = X11Desktop::open()) return x11;
    }
    return std::make_unique<NullDesktop>();
}

} // namespace station
