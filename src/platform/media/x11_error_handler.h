#pragma once
// Xlib keeps one error handler for the whole program. Qt installs one that ignores errors; mpv's X11 video outputs
// install their own while they run and, when they close, put back Xlib's default, which ends the program at the next
// error of any X11 call made through Xlib in this process. These keep Qt's handler in place.

namespace station::x11errors {

// Remembers the handler in place now (Qt's). Call once the application exists, before any video output runs.
void remember();
// Puts the remembered handler back if Xlib's default has taken its place; a handler mpv runs with is left alone.
void restore();

} // namespace station::x11errors
