#include "x11_error_handler.h"
#include <X11/Xlib.h>
#include <mutex>

namespace station::x11errors {

namespace {
XErrorHandler kept = nullptr;       // the handler to keep (Qt's)
XErrorHandler xlibDefault = nullptr;
std::once_flag once;
} // namespace

void remember()
{
    std::call_once(once, [] {
        kept = XSetErrorHandler(nullptr);          // installs Xlib's default and hands back the one in place
        xlibDefault = XSetErrorHandler(kept);      // ... which tells the default's address
    });
}

void restore()
{
    if (!kept || kept == xlibDefault) return;
    const XErrorHandler now = XSetErrorHandler(kept);
    if (now != xlibDefault && now != kept) XSetErrorHandler(now);   // mpv's own, while its output runs
}

} // namespace station::x11errors
