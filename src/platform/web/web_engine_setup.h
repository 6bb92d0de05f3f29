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

// Adds what this machine needs to QTWEBENGINE_CHROMIUM_FLAGS and QT_QUICK_BACKEND (keeping what is already set)
// and shares OpenGL contexts as WebEngine requires. Safe to call more than once, only before the QApplication.
// Header-only, so that every test main can call it whatever it links.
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
