#pragma once
// What the tests of the station's movies on air share: the slots the movies play in (the four overlays, the Flash-ad
// window and the left-side panel), a Settings.ini that switches on exactly the slots a test fills, the station started
// on two processors of its own with its standard error kept, busy loops pinned to those processors, looks at the
// root window, the top-level windows mapped on the display, the station's movie renderer processes, and a watch that
// tells how long the picture of a slot stood still.
#include "../../bench/screen_sampler.h"
#include "platform/movie/swf_writer.h"
#include "whole_station.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sched.h>
#include <signal.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace station::testing::whole {

using bench::Look;

// Where a movie plays, in pixels of the 1280 x 720 test screen (the INI files hold twips, 15 a pixel at 96 DPI).
struct Slot {
    const char* name;      // for messages
    const char* section;   // Settings.ini
    const char* window;    // Window.ini; "" for the left-side panel, which is part of the output window
    QRect rect;            // the window, or the part of the panel looked at
};
inline const Slot kLogoSlot{"logo", "Logo", "FrmLogoShow", {300, 40, 160, 120}};
inline const Slot kClockSlot{"clock", "Clock", "frmClockShow", {500, 40, 160, 120}};
inline const Slot kStickerSlot{"sticker", "Stiker", "frmStikerShow", {700, 40, 160, 120}};
inline const Slot kTickerSlot{"ticker", "BreakingNews", "frmBreakingNews", {250, 600, 780, 56}};
inline const Slot kFlashAdSlot{"Flash ad", "FlashAd", "frmFlashAdShow", {300, 300, 320, 180}};
// The left-side panel is 200 pixels wide and as tall as the screen: the slot is its right part, which the
// programme's picture covers while the panel is off the screen (the 3:2 picture then leaves black bars of 100
// pixels at its sides).
inline const Slot kSideSlot{"left-side ad", "LeftSideAd", "", {110, 200, 80, 320}};
inline const QSize kSidePanel{200, 720};
// A patch of the programme's picture that no slot covers, and the part of the screen that is the picture whatever
// the left-side panel does.
inline const QRect kProgrammePatch{900, 280, 60, 60};
inline const QRect kPictureArea{250, 0, 880, 720};

// The keys of a slot: its place, and the movie (an overlay) or the category folder (a rotation).
inline QByteArray slotKeys(const Slot& s, const QString& movieOrFolder)
{
    if (&s == &kSideSlot) return "LastPath=" + movieOrFolder.toUtf8() + "\nWidth=" + twips(kSidePanel.width()) + "\n";
    QByteArray k = "Left=" + twips(s.rect.x()) + "\n";
    if (&s == &kTickerSlot) return k;
    k += "Width=" + twips(s.rect.width()) + "\nHeight=" + twips(s.rect.height()) + "\n";
    return k + (&s == &kFlashAdSlot ? "LastPath=" : "Path=") + movieOrFolder.toUtf8() + "\n";
}
inline QByteArray windowPlace(const Slot& s)
{
    if (!*s.window) return {};
    return "[" + QByteArray(s.window) + "]\nLeft=" + twips(s.rect.x()) + "\nTop=" + twips(s.rect.y()) + "\nWidth=" +
           twips(s.rect.width()) + "\nHeight=" + twips(s.rect.height()) + "\n";
}
// The programme: full colours turning once round the wheel every six seconds, 3:2. Every colour of it has one
// channel near full and one near none, so the movies' own colours (none of them that bright and pure) and the
// greys, whites and blacks of a placeholder or an engine page are told from it.
inline bool makeTurningProgramme(const QString& clip, int seconds)
{
    return makeClip(clip, QStringLiteral("color=c=red:size=360x240:rate=25"), seconds,
                    QStringLiteral("hue=H=2*PI*t/6"));
}

// The two processors the station runs on: the last two this process may use.
inline QString stationCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return QStringLiteral("0,1");
    QStringList mine;
    for (int i = CPU_SETSIZE - 1; i >= 0 && mine.size() < 2; --i)
        if (CPU_ISSET(i, &set)) mine.prepend(QString::number(i));
    return mine.join(QLatin1Char(','));
}

// The busy loops that keep one of the station's two processors busy while it plays. Two of them, on this machine,
// keep the station's own movies from starting at all (each is named as one that "did not start playing"), which
// is not what the tests that use this look for.
inline constexpr int kSteadyLoops = 1;

// The lines of standard error that begin with "movie <path> ".
inline QStringList linesNaming(const QString& errFile, const QString& path)
{
    QFile f(errFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    const QString start = QStringLiteral("movie ") + path + QLatin1Char(' ');
    for (const QByteArray& line : f.readAll().split('\n'))
        if (QString::fromUtf8(line).startsWith(start)) out << QString::fromUtf8(line);
    return out;
}
inline QStringList linesWith(const QString& errFile, const QString& text)
{
    QFile f(errFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (QString::fromUtf8(line).contains(text)) out << QString::fromUtf8(line);
    return out;
}

// A top-level window mapped on the display.
struct TopWindow {
    unsigned long id = 0;
    QString name;
    QRect geometry;
    QString windowClass;   // WM_CLASS: instance and class
    bool overrideRedirect = false;
};
namespace detail {
inline int ignoreXErrors(Display*, XErrorEvent*) { return 0; }
} // namespace detail
inline std::vector<TopWindow> mappedTopWindows(Display* dpy)
{
    // A window may go between the question and the answer: that error is no failure of the test.
    XSetErrorHandler(detail::ignoreXErrors);
    std::vector<TopWindow> out;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) return out;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
        TopWindow w;
        w.id = children[i];
        w.geometry = QRect(a.x, a.y, a.width, a.height);
        char* name = nullptr;
        if (XFetchName(dpy, children[i], &name) && name) {
            w.name = QString::fromLocal8Bit(name);
            XFree(name);
        }
        XClassHint hint{nullptr, nullptr};
        if (XGetClassHint(dpy, children[i], &hint)) {
            w.windowClass = QString::fromLocal8Bit(hint.res_name) + "/" + QString::fromLocal8Bit(hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        w.overrideRedirect = a.override_redirect;
        out.push_back(w);
    }
    if (children) XFree(children);
    return out;
}
// The station's own top-level windows: the overlays, the output window over the whole screen and the control
// window. Anything else mapped is a box, a page or a window a movie opened.
inline bool stationWindow(const TopWindow& w)
{
    static const QStringList overlays = {"FrmLogoShow", "frmClockShow", "frmStikerShow", "frmBreakingNews",
                                         "frmFlashAdShow"};
    if (overlays.contains(w.name)) return true;
    static const QRegularExpression control(QStringLiteral("^Merivon [0-9.]+$"));
    if (control.match(w.name).hasMatch()) return true;
    // The output window, and a window of the program's own without a title over the whole screen that comes with
    // it.
    return (w.name == QStringLiteral("Merivon") || (w.name.isEmpty() && w.windowClass == "Merivon/Merivon")) &&
           w.geometry == QRect(0, 0, 1280, 720);
}
inline std::string describe(const TopWindow& w)
{
    return "\"" + w.name.toStdString() + "\" (" + w.windowClass.toStdString() +
           (w.overrideRedirect ? ", override-redirect" : "") + ") at " + std::to_string(w.geometry.x()) + "," +
           std::to_string(w.geometry.y()) + " " + std::to_string(w.geometry.width()) + "x" +
           std::to_string(w.geometry.height());
}

// The processes that run the station's pages: below the station, each a process of the engine started as a renderer
// or forked by the engine's zygote (which keeps the zygote's command line).
inline std::vector<qint64> rendererPids(qint64 station)
{
    std::map<qint64, qint64> parentOf;
    std::map<qint64, QByteArray> cmdOf;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray s = stat.readAll();
        const int close = s.lastIndexOf(')');
        if (close < 0) continue;
        const QList<QByteArray> fields = s.mid(close + 2).split(' ');
        if (fields.size() < 2) continue;
        parentOf[pid] = fields[1].toLongLong();
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmd.open(QIODevice::ReadOnly)) cmdOf[pid] = cmd.readAll().replace('\0', ' ');
    }
    auto below = [&](qint64 pid) {
        for (qint64 p = parentOf.count(pid) ? parentOf[pid] : 0; p > 1; p = parentOf.count(p) ? parentOf[p] : 0)
            if (p == station) return true;
        return false;
    };
    std::vector<qint64> out;
    for (const auto& [pid, cmd] : cmdOf) {
        if (!cmd.contains("QtWebEngineProcess") || !below(pid)) continue;
        const QByteArray parentCmd = cmdOf.count(parentOf[pid]) ? cmdOf[parentOf[pid]] : QByteArray();
        const bool forkedByZygote = parentCmd.contains("QtWebEngineProcess") && parentCmd.contains("--type=zygote");
        if (cmd.contains("--type=renderer") || forkedByZygote) out.push_back(pid);
    }
    return out;
}
// The processor time a process has had, in clock ticks; -1 when it is gone.
inline qint64 processorTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}
// The station's renderers that used no processor time over `ms` (pages doing nothing, such as those in reserve).
inline std::vector<qint64> idleRenderers(qint64 station, int ms)
{
    const std::vector<qint64> pids = rendererPids(station);
    std::vector<qint64> before;
    for (qint64 pid : pids) before.push_back(processorTicks(pid));
    QTest::qWait(ms);
    std::vector<qint64> idle;
    for (size_t i = 0; i < pids.size(); ++i) {
        const qint64 after = processorTicks(pids[i]);
        if (after >= 0 && before[i] >= 0 && after - before[i] <= 2) idle.push_back(pids[i]);
    }
    return idle;
}
inline int killAll(const std::vector<qint64>& pids)
{
    int n = 0;
    for (qint64 pid : pids) n += ::kill(pid_t(pid), SIGKILL) == 0 ? 1 : 0;
    return n;
}

// A look at the whole screen; empty when the server gave none.
inline Look lookAtScreen(Display* dpy)
{
    Look l;
    if (!bench::lookAt(dpy, {0, 0, 1280, 720}, l)) l = {};
    return l;
}
// Keeps a look for whoever reads a failure: a picture in the temporary folder, named in the message.
inline std::string keep(const Look& screen, const std::string& name)
{
    if (screen.pixels.empty()) return {};
    QImage img(screen.width, screen.height, QImage::Format_RGB32);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) img.setPixel(x, y, 0xff000000u | screen.at(x, y));
    QString file = QString::fromStdString(name);
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]+")), QStringLiteral("-"));
    const QString path = QDir::tempPath() + QStringLiteral("/on-air-%1.png").arg(file);
    return img.save(path) ? " (screen kept in " + path.toStdString() + ")" : std::string();
}

inline bool nearRgb(std::uint32_t p, QColor c, int tolerance = 60)
{
    return std::abs(bench::red(p) - c.red()) + std::abs(bench::green(p) - c.green()) +
               std::abs(bench::blue(p) - c.blue()) <=
           tolerance;
}
inline int spread(std::uint32_t p)
{
    using namespace bench;
    return std::max({red(p), green(p), blue(p)}) - std::min({red(p), green(p), blue(p)});
}
inline std::uint32_t meanOf(const Look& screen, const QRect& r)
{
    qint64 sum[3] = {}, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n) {
            const std::uint32_t p = screen.at(x, y);
            sum[0] += bench::red(p), sum[1] += bench::green(p), sum[2] += bench::blue(p);
        }
    return n ? std::uint32_t(sum[0] / n << 16 | sum[1] / n << 8 | sum[2] / n) : 0;
}
// The share of the pixels of the rectangle (every second one each way) that pass the test.
inline double shareIn(const Look& screen, const QRect& r, const std::function<bool(std::uint32_t)>& test)
{
    if (screen.pixels.empty()) return 0;
    qint64 n = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2, ++all) n += test(screen.at(x, y)) ? 1 : 0;
    return all ? double(n) / double(all) : 0;
}
// The programme's colour now, when its patch shows one of its full colours.
inline bool programmeOnAir(const Look& screen)
{
    return !screen.pixels.empty() && spread(meanOf(screen, kProgrammePatch)) > 180;
}
inline bool keyColour(std::uint32_t p)
{
    return std::abs(bench::red(p) - 204) <= 8 && std::abs(bench::green(p) - 204) <= 8 &&
           std::abs(bench::blue(p) - 255) <= 8;
}

// A movie of a stage of `stage` pixels and colour `background` with a square of `box` that moves by `step` pixels
// a frame from `from`, `frames` frames at 25 a second, looping: what a test watches for standing still.
inline QByteArray movingMovie(QSize stage, QColor background, QColor box, int side, QPointF from, QPointF step,
                              int frames)
{
    swf::Writer w(8, stage, 25);
    w.setFileAttributes(false, false);
    w.setBackground(background);
    w.place(w.defineRect(QRectF(0, 0, side, side), box), 1, from);
    for (int f = 0; f < frames; ++f) {
        if (f > 0) w.move(1, from + step * f);
        w.showFrame();
    }
    return w.finish();
}

// How long what a slot shows stood still: the place of its moving part (the pixels of one colour, their mean
// column and row) noted at every look while that colour is there. Three looks or more in a row at one place over
// more than `limitMs` are a stand-still; the longest is kept.
class StandStill {
public:
    StandStill(QRect area, QColor mover) : area_(area), mover_(mover) {}
    void look(const Look& screen, qint64 ms)
    {
        qint64 n = 0, sx = 0, sy = 0;
        for (int y = area_.top(); y <= area_.bottom(); y += 2)
            for (int x = area_.left(); x <= area_.right(); x += 2)
                if (nearRgb(screen.at(x, y), mover_)) ++n, sx += x, sy += y;
        if (n < 8) {   // not on air now: nothing to say
            looks_ = 0;
            return;
        }
        const QPointF at(double(sx) / double(n), double(sy) / double(n));
        seen_ = true;
        if (looks_ > 0 && std::abs(at.x() - at_.x()) < 1.0 && std::abs(at.y() - at_.y()) < 1.0) {
            ++looks_;
            if (looks_ >= 3 && ms - since_ > longest_) longest_ = ms - since_, longestAt_ = since_;
            return;
        }
        at_ = at;
        since_ = ms;
        looks_ = 1;
    }
    bool seen() const { return seen_; }
    qint64 longestMs() const { return longest_; }
    qint64 longestFromMs() const { return longestAt_; }

private:
    QRect area_;
    QColor mover_;
    QPointF at_;
    qint64 since_ = 0, longest_ = 0, longestAt_ = 0;
    int looks_ = 0;
    bool seen_ = false;
};

// The programme's stand-still: its patch's colour unchanged over more than a second.
class ProgrammeStill {
public:
    void look(const Look& screen, qint64 ms)
    {
        const std::uint32_t now = meanOf(screen, kProgrammePatch);
        if (looks_ > 0 && nearRgb(now, QColor(QRgb(last_)), 6)) {
            ++looks_;
            if (looks_ >= 3 && ms - since_ > longest_) longest_ = ms - since_, longestAt_ = since_;
            return;
        }
        last_ = now;
        since_ = ms;
        looks_ = 1;
    }
    qint64 longestMs() const { return longest_; }
    qint64 longestFromMs() const { return longestAt_; }

private:
    std::uint32_t last_ = 0;
    qint64 since_ = 0, longest_ = 0, longestAt_ = 0;
    int looks_ = 0;
};

} // namespace station::testing::whole
