/*
 * Opens one more connection to the display Qt uses, once per process, and queries the Generic
 * Event extension on it so that libXext lists that connection; it is never closed.
 */
#include "x11_generic_events.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/Xge.h>
#include <mutex>

namespace station::x11events {

void keepRegistered()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // An empty name makes XOpenDisplay fall back to the DISPLAY environment variable.
        QByteArray name;
        if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
            if (Display* qt = x11->display()) name = XDisplayString(qt);
        // Never closed: the list must hold it until the program ends.
        Display* kept = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
        if (!kept) return;
        int event = 0, error = 0;
        XGEQueryExtension(kept, &event, &error);
    });
}

} // namespace station::x11events
