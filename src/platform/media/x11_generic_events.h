#pragma once
// libXext keeps one list, for the whole program, of the X connections that use the Generic Event extension; every
// other extension it serves (shared memory, RandR, Xinerama, Xv, the screen saver) adds each connection to it when
// first used and takes it out when the connection closes. mpv's video outputs open and close connections of their own,
// each on its own thread. When that list comes empty while another thread adds or takes out a connection, the heap is
// damaged: the program aborts later, in whatever frees near it (seen as a start-up abort in XCloseDisplay while one
// player's output closed and another's opened). A connection of the program's own, put on the list before any video
// output runs and kept open, keeps it from ever coming empty.

namespace station::x11events {

// Opens the kept connection on the display Qt uses and puts it on the list, once. Call on the main thread before the
// first player starts; later calls do nothing.
void keepRegistered();

} // namespace station::x11events
