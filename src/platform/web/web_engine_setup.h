#pragma once
// Qt WebEngine on this kind of machine: run before the QApplication is created (the program's main and the test
// main call it). As root Chromium needs --no-sandbox; without a GPU, --disable-gpu and Qt Quick's software
// backend. Pages share one off-the-record profile: nothing of what they load is kept on disk.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <unistd.h>

class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;

namespace station {

// True when the machine has a GPU render node the browser may use.
inline bool hasGpu()
{
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

// The C library's allocator settings (GLIBC_TUNABLES, `current`) with those the engine's processes need added: by
// default the library raises its threshold for mapping a large block on its own to the largest block freed so far
// (up to 32 MB), and the threshold for giving back a heap's free top to twice that. A renderer that once held blocks
// of 8 and 33 MB (made and freed while its player code is readied) then kept them, and ~60 MB in all that it no
// longer used, for the rest of its life. A fixed threshold of 4 MB ends that: blocks that large are mapped on their
// own and go back to the system when freed, and a heap's free top goes back too. (Not 128 kB, as this process has it
// in main: a renderer frees and makes blocks of a few hundred kB as it draws, and mapped on their own they cost it a
// quarter more processor time. Nor a heap's top kept up to 32 MB: the renderers then held 60 MB more than without
// any setting.) A threshold set by hand is kept.
inline QByteArray withEngineAllocatorTunables(QByteArray current)
{
    if (current.contains("glibc.malloc.mmap_threshold=")) return current;
    if (!current.isEmpty()) current += ':';
    return current + "glibc.malloc.mmap_threshold=4194304";
}

// Adds what this machine needs to QTWEBENGINE_CHROMIUM_FLAGS, GLIBC_TUNABLES and QT_QUICK_BACKEND (keeping what is
// already set) and shares OpenGL contexts as WebEngine requires. Safe to call more than once, only before the
// QApplication. Header-only, so that every test main can call it whatever it links.
inline void setupWebEngine()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    auto add = [&flags](const QByteArray& flag) {
        if (flags.split(' ').contains(flag)) return;
        if (!flags.isEmpty()) flags += ' ';
        flags += flag;
    };
    if (geteuid() == 0) add("--no-sandbox");
    bool gpu = hasGpu();
    if (!gpu) add("--disable-gpu");
    // All pages of one site (every movie page is a file: page) share one process: each process costs its own copy
    // of the engine and of Ruffle. Pages of the web feed have a profile of their own and never share with them.
    add("--process-per-site");
    // Ruffle's player code is 14 MB of WebAssembly, most of which a station's movies never run: compiled as it is
    // first called, each process holds a fifth of the code it held compiled whole (about 26 MB less a process), and
    // a fresh process (after a crash) gets its players going sooner. Another --js-flags set by hand is kept.
    if (!flags.contains("--js-flags=")) add("--js-flags=--wasm-lazy-compilation");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // Read by the library when a process starts: it holds for every process the engine starts from now on (and for
    // other programs this one starts), not for this one.
    qputenv("GLIBC_TUNABLES", withEngineAllocatorTunables(qgetenv("GLIBC_TUNABLES")));
    if (!gpu && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    if (!QCoreApplication::instance()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
// The profile every page of the program uses; created on first use, owned by the application object.
QWebEngineProfile* stationWebProfile();
// The movie pages' profiles, alike but apart: pages of one profile never share a process with another's. One pair
// for each group of movies that must not share a process (the station's own, each window's advertisers'); pages
// moving to the other profile of their pair get a fresh process (group 0, generation 0: stationWebProfile()).
QWebEngineProfile* movieWebProfile(int group, int generation);
// Nothing a page asks for waits for a person: permissions, full screen, storage quota, protocol handlers and file
// system access are refused, and a log-in is cancelled (left without credentials).
void refuseWhatAsksAPerson(QWebEnginePage* page);
// Until its page has drawn, a view paints itself white (its drawing surface is cleared white until the page's own
// background reaches it), for seconds on a busy machine. A view that must show nothing of its own (a see-through
// one over the programme) keeps that surface clear from the moment it is made. `rendered`, if given, is called each
// time the surface has rendered a new picture of the page (before the view paints it).
void keepUndrawnViewClear(QWebEngineView* view, std::function<void()> rendered = {});

} // namespace station
