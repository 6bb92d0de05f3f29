// What the overlays cost. A timed scenario: it prints its figures and ignores benchmark flags.
//   1. The output window playing a 720p clip full screen with the logo (a picture), the clock, the sticker and the
//      news ticker (the demo station's movies) shown over it: processor time of the whole process tree (the program
//      and the page processes that play the movies) against the bare mpv player handed the same clip, over the same
//      seconds; and the memory of the whole tree, counted once for what its processes share (PSS).
//   2. One movie (the demo ticker, 25 frames a second) in an overlay window, against the same movie played by the
//      same Ruffle in a plain page of a bare QWebEngineView (the anchor: minimal-movie-view, the movie page's
//      yardstick; Chromium itself is not installed here). Both run at once, each in a process of its own at its own
//      place on the screen, and are measured from outside over the same seconds once both are warm. Each side must be
//      seen playing on the screen (the ticker's red band, and a later look that differs from an earlier one) before
//      and after the measured seconds: a side that shows no movie would only look cheap, so the bench then fails
//      with its reason.
//   3. The Flash ad alone in its overlay window without a compositing manager (its shape cut from the key colour):
//      the demo ad (an opaque stage, 12 frames a second) and a square crossing a see-through stage at 25 frames a
//      second; processor time of the process tree and how often the window's picture was taken to cut its shape.
//      `overlays --flash-ad` prints this part alone.
#include "output_common.h"
#include "overlays/frmBreakingNews.h"
#include "overlays/mdlFlash.h"
#include "overlays/overlay_window.h"
#include "platform/desktop/x11_key_shape.h"
#include "platform/movie/movie_page.h"
#include "platform/movie/movie_real.h"
#include "platform/movie/swf_writer.h"
#include "platform/web/web_engine_setup.h"
#include "tools/demo_movies.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdlib>
// Last: Xlib's short macro names would clash with Qt's.
#include "screen_sampler.h"

using namespace station;

namespace {

constexpr int kWindowMs = 3000;   // the output's processor time is read over this long
constexpr int kMovieMs = 5000;    // and one movie's (a smaller figure, so a longer look)
constexpr int kWarmMs = 5000;     // both movies play this long before their time is read
const QSize kTicker(640, 56);
// Where the one movie plays: the overlay window and, below it, the anchor.
const QPoint kOverlayAt(100, 100), kAnchorAt(100, 300);



bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// --- 2. the child processes ----------------------------------------------------------------------------------

// The movie in an overlay window over the desktop, as the station shows the logo, the clock or the sticker.
int overlayChild(const QString& folder, const QString& movie)
{
    auto pf = createRealPlatform();
    pf->setAppPath(folder);
    Platform::install(pf.get());
    int code = 1;
    {
        FrmLogoShow w;
        qint16 h = qint16(kTicker.height() * 15), wd = qint16(kTicker.width() * 15);
        w.SetSize(h, wd);
        w.move(kOverlayAt);
        mdlFlash::LoadFlashMovie(*w.Flash, movie, &w);
        w.show();
        auto* m = static_cast<RealMovie*>(w.Flash.get());
        if (bench::runUntil([&] { return m->reported(); }, 30000)) {
            bench::idle(500);
            std::printf("ready\n");
            std::fflush(stdout);
            bench::idle(60000);
            code = 0;
        }
    }
    Platform::install(nullptr);
    return code;
}

// The Flash-ad window with one ad, alone on the desktop. Prints "ready" once the ad plays, then after kMovieMs how
// many times its shape was cut meanwhile.
int flashAdChild(const QString& folder, const QString& movie)
{
    auto pf = createRealPlatform();
    pf->setAppPath(folder);
    Platform::install(pf.get());
    int code = 1;
    {
        frmFlashAdShow w;
        w.move(100, 100);
        w.show();
        mdlFlash::LoadFlashMovie(*w.Flash, movie, &w);
        auto* m = static_cast<RealMovie*>(w.Flash.get());
        if (bench::runUntil([&] { return m->reported(); }, 30000)) {
            bench::idle(500);
            const KeyShape* shape = KeyShape::of(&w);
            const long long cuts = shape->cuts();
            const qint64 micros = shape->cutMicros();
            std::printf("ready\n");
            std::fflush(stdout);
            bench::idle(kMovieMs);
            std::printf("cuts %lld %lld\n", shape->cuts() - cuts, (long long)(shape->cutMicros() - micros));
            std::fflush(stdout);
            bench::idle(60000);
            code = 0;
        }
    }
    Platform::install(nullptr);
    return code;
}

// A 60 px square crossing a see-through 320 x 180 stage at 25 frames a second.
QByteArray crossingSquare()
{
    swf::Writer w(8, QSize(320, 180), 25);
    const int square = w.defineRect(QRectF(0, 0, 60, 60), QColor(200, 30, 30));
    w.place(square, 1);
    for (int f = 0; f < 50; ++f) {
        w.move(1, QPointF(260.0 * f / 49, 60));
        w.showFrame();
    }
    return w.finish();
}

// Starts this program as one of the children and measures its whole tree once it is playing; -1 when it failed.
// `said`: the line the child prints after the measured time, if asked for.
double childCpu(const char* mode, const QString& folder, const QString& movie, QByteArray* said = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), folder, movie});
    if (!p.waitForStarted(5000)) return -1;
    QElapsedTimer t;
    t.start();
    while (!p.readAllStandardOutput().contains("ready")) {
        if (t.elapsed() > 40000 || !p.waitForReadyRead(int(40000 - t.elapsed()))) {
            p.kill();
            p.waitForFinished(3000);
            return -1;
        }
    }
    const double cpu0 = bench::treeCpuSeconds(p.processId());
    QThread::msleep(kMovieMs);
    const double cpu = bench::treeCpuSeconds(p.processId()) - cpu0;
    if (said) {
        while (!said->contains('\n') && p.waitForReadyRead(3000)) *said += p.readAllStandardOutput();
        *said = said->trimmed();
    }
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(3000);
    }
    return cpu;
}

void percentOfCore(const char* what, double cpu, int ms = kWindowMs)
{
    if (cpu < 0) std::printf("  %-52s not available\n", what);
    else std::printf("  %-52s %5.2f s = %4.0f %% of a core\n", what, cpu, 100.0 * cpu / (ms / 1000.0));
}

// --- 2. one movie: the overlay window beside the anchor -------------------------------------------------------

// The ticker's band: only the playing movie shows it (a bare X server's desktop is black). Ruffle draws it as the
// movie gives it; the tolerance is for a colour passed through another pixel format.
bool tickerBand(std::uint32_t p)
{
    return std::abs(bench::red(p) - 150) < 40 && bench::green(p) < 60 && bench::blue(p) < 70;
}

// One side of the comparison: a process that plays the ticker at a place of the screen, its error output in a file.
struct MovieSide {
    const char* name;
    QRect place;
    QString errFile;
    QProcess proc;
    double cpu = -1, memory = -1;   // seconds over the window; MiB of PSS anon and shmem at its end
    QString failure;

    QString errors() const
    {
        QFile f(errFile);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> lines = f.readAll().trimmed().split('\n');
        lines.removeAll(QByteArray());
        return QString::fromLocal8Bit(lines.mid(std::max<qsizetype>(0, lines.size() - 3)).join(" | "));
    }
    // (No event loop runs here: a look for its end is what tells QProcess of it.)
    bool running()
    {
        if (proc.state() == QProcess::Running) proc.waitForFinished(0);
        return proc.state() == QProcess::Running;
    }
    void fail(const QString& why)
    {
        if (failure.isEmpty()) failure = why;
    }
    void end()
    {
        if (proc.state() == QProcess::NotRunning) return;
        proc.terminate();
        if (!proc.waitForFinished(5000)) {
            proc.kill();
            proc.waitForFinished(3000);
        }
    }
};

// Looks at each side's place until every side still running shows its movie playing: a look with the ticker's band,
// then a later look with the band that differs from it (the news runs across the band, 120 px a second; it hides
// behind the label for at most about two seconds a round). A side that does not within the time given fails, with
// what its place showed and what it wrote.
void seenPlaying(std::vector<MovieSide*> sides, int timeoutMs, const char* when)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        for (MovieSide* s : sides) s->fail(QStringLiteral("the screen could not be read"));
        return;
    }
    struct Watch {
        bench::Look first, last;
        bool band = false, moved = false;
        double bandShare = 0;
    };
    std::vector<Watch> watch(sides.size());
    QElapsedTimer t;
    t.start();
    for (;;) {
        bool waiting = false;
        for (size_t i = 0; i < sides.size(); ++i) {
            MovieSide& s = *sides[i];
            Watch& w = watch[i];
            if (!s.failure.isEmpty() || w.moved) continue;
            if (!s.running()) {
                s.fail(QStringLiteral("%1 ended on its own %2 (status %3): %4")
                           .arg(QLatin1String(s.name), QLatin1String(when)).arg(s.proc.exitCode()).arg(s.errors()));
                continue;
            }
            if (!bench::lookAt(dpy, s.place, w.last)) {
                s.fail(QStringLiteral("the screen could not be read at %1's place").arg(QLatin1String(s.name)));
                continue;
            }
            w.bandShare = w.last.share(tickerBand);
            if (w.bandShare >= 0.25) {
                if (!w.band) w.first = w.last, w.band = true;
                else if (w.last.pixels != w.first.pixels) w.moved = true;
            }
            waiting = waiting || !w.moved;
        }
        if (!waiting) break;
        if (t.elapsed() > timeoutMs) {
            for (size_t i = 0; i < sides.size(); ++i) {
                MovieSide& s = *sides[i];
                if (!s.failure.isEmpty() || watch[i].moved) continue;
                const QRect& r = s.place;
                s.fail(QStringLiteral("%1 shows no movie playing at %2,%3 %4x%5 %6 (looked %7 s: %8; ticker's band on "
                                      "%9 % of the place at the last look); what it wrote: %10")
                           .arg(QLatin1String(s.name)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                           .arg(QLatin1String(when)).arg(timeoutMs / 1000)
                           .arg(watch[i].band ? QStringLiteral("the band, never moving")
                                              : QStringLiteral("never the band"))
                           .arg(int(100 * watch[i].bandShare)).arg(s.errors().isEmpty() ? QStringLiteral("nothing")
                                                                                        : s.errors()));
            }
            break;
        }
        QThread::msleep(40);
    }
    XCloseDisplay(dpy);
}

// The ticker in an overlay window (a child of this program) and in the anchor, started together, seen playing,
// warmed up, then measured over the same seconds: their process trees read back to back at the start and at the end.
void oneMovie(MovieSide& overlay, MovieSide& anchor, const QString& folder, const QString& movie)
{
    overlay.errFile = QDir(folder).filePath(QStringLiteral("overlay.err"));
    anchor.errFile = QDir(folder).filePath(QStringLiteral("anchor.err"));
    const QString overlayFolder = QDir(folder).filePath(QStringLiteral("overlay"));
    QDir(folder).mkpath(QStringLiteral("overlay"));
    const QString view = qEnvironmentVariableIsEmpty("STATION_MINIMAL_VIEW")
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/minimal-movie-view")
                             : qEnvironmentVariable("STATION_MINIMAL_VIEW");
    const QString ruffle = MoviePage::ruffleFolder();
    if (ruffle.isEmpty()) {
        overlay.fail(QStringLiteral("no Ruffle folder (ruffle.js and host.html): no movie can play"));
        return;
    }
    if (!QFileInfo(view).isExecutable()) {
        anchor.fail(QStringLiteral("%1 is not built").arg(view));
        return;
    }
    for (MovieSide* s : {&overlay, &anchor}) {
        s->proc.setStandardOutputFile(QProcess::nullDevice());
        s->proc.setStandardErrorFile(s->errFile);
    }
    overlay.proc.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--overlay-child"), overlayFolder, movie});
    const QRect& a = anchor.place;
    anchor.proc.start(view, {ruffle, movie, QString::number(a.x()), QString::number(a.y()), QString::number(a.width()),
                             QString::number(a.height())});
    for (MovieSide* s : {&overlay, &anchor})
        if (!s->proc.waitForStarted(5000)) s->fail(QStringLiteral("%1 did not start").arg(QLatin1String(s->name)));
    if (!overlay.failure.isEmpty() || !anchor.failure.isEmpty()) return;

    // Cold starts take seconds on a busy machine (the overlay's child gives its movie 30 s).
    seenPlaying({&overlay, &anchor}, 40000, "after its start");
    if (!overlay.failure.isEmpty() || !anchor.failure.isEmpty()) return;
    QThread::msleep(kWarmMs);
    auto procs = bench::readProcs();
    const double overlay0 = bench::cpuSeconds(bench::treePids(overlay.proc.processId(), procs), procs);
    const double anchor0 = bench::cpuSeconds(bench::treePids(anchor.proc.processId(), procs), procs);
    QThread::msleep(kMovieMs);
    procs = bench::readProcs();
    for (auto [s, before] : {std::pair{&overlay, overlay0}, std::pair{&anchor, anchor0}}) {
        const auto pids = bench::treePids(s->proc.processId(), procs);
        s->cpu = bench::cpuSeconds(pids, procs) - before;
        s->memory =
            bench::sumMiB(pids, "smaps_rollup", "Pss_Anon:") + bench::sumMiB(pids, "smaps_rollup", "Pss_Shmem:");
    }
    for (MovieSide* s : {&overlay, &anchor})
        if (s->cpu <= 0)
            s->fail(QStringLiteral("%1 spent no processor time over the window").arg(QLatin1String(s->name)));
    // Still playing at the end of the window: a movie that stopped meanwhile was measured doing nothing.
    seenPlaying({&overlay, &anchor}, 8000, "after the measured seconds");
}

// --- 1. the output with every overlay ------------------------------------------------------------------------

struct OutputFigures {
    double bare = -1, overlays = -1, mpv = -1, pss = -1;
};

OutputFigures outputWithOverlays(const QString& folder, const QString& clip, const QRect& screen)
{
    OutputFigures f;
    const QString media = QDir(folder).filePath(QStringLiteral("Media"));
    for (const char* d : {"Logo/Demo", "Clock/Demo", "Stiker/Demo", "FlashBN"}) QDir(media).mkpath(QString::fromLatin1(d));
    QImage logo(200, 72, QImage::Format_RGB32);
    logo.fill(QColor(29, 79, 138));
    const QString logoPath = media + QStringLiteral("/Logo/Demo/logo.jpg");
    logo.save(logoPath);
    const QString clockPath = media + QStringLiteral("/Clock/Demo/clock.swf");
    const QString stickerPath = media + QStringLiteral("/Stiker/Demo/live.swf");
    if (!writeFile(clockPath, demo::clockMovie()) || !writeFile(stickerPath, demo::stickerMovie())
        || !writeFile(media + QStringLiteral("/FlashBN/bn.swf"), demo::tickerMovie({screen.width(), 56})))
        return f;
    QString settings;
    QTextStream(&settings) << "[Logo]\nPath=" << logoPath << "\n[Clock]\nPath=" << clockPath << "\n[Stiker]\nPath="
                           << stickerPath << "\n";
    writeFile(QDir(folder).filePath(QStringLiteral("Settings.ini")), settings.toUtf8());

    bench::Station st(folder);
    auto& w = st.window();
    auto& player = *static_cast<MpvPlayer*>(w.Player.get());
    if (!player.drawsVideo()) return f;
    w.MainPlay(bench::solidColour("black", screen, 0.2));
    bench::runUntil([&] { return player.firstFrameShown(); }, 5000);
    auto measure = [&] {
        const double cpu0 = bench::treeCpuSeconds(getpid());
        w.MainPlay(clip);
        bench::idle(kWindowMs);
        return bench::treeCpuSeconds(getpid()) - cpu0;
    };
    f.bare = measure();

    auto place = [](QWidget& o, int x, int y, int width, int height) {
        o.setGeometry(x, y, width, height);
        o.show();
    };
    auto& logoW = Forms::get<FrmLogoShow>();
    auto& clockW = Forms::get<frmClockShow>();
    auto& stickerW = Forms::get<frmStikerShow>();
    auto& news = Forms::get<frmBreakingNews>();
    for (OverlayWindow* o : {static_cast<OverlayWindow*>(&logoW), static_cast<OverlayWindow*>(&clockW),
                             static_cast<OverlayWindow*>(&stickerW)})
        o->Timer1->setEnabled(false);   // its stored left edge (none here) would move it to the left border
    place(logoW, screen.width() - 220, 20, 200, 72);
    place(stickerW, screen.width() - 220, 100, 200, 80);
    place(clockW, screen.width() - 260, screen.height() - 200, 240, 64);
    news.resize(screen.width(), 56);
    news.Form_Load();   // lays the movie over the new size
    place(news, 0, screen.height() - 120, screen.width(), 56);
    auto reported = [](MovieControl& m) { return static_cast<RealMovie&>(m).reported(); };
    if (!bench::runUntil([&] { return reported(*clockW.Flash) && reported(*stickerW.Flash) && reported(*news.Flash); },
                         30000))
        return f;
    bench::idle(500);
    f.overlays = measure();
    f.pss = bench::pssMiB(bench::treePids(getpid()));
    return f;
}

double bareMpv(const QString& clip, const QRect& screen, const QString& folder)
{
    bench::WarmMpv mpv(MpvPlayer::videoOutput(), screen, folder);
    if (!mpv.ok()) return -1;
    mpv.load(bench::solidColour("black", screen, 0.2));
    if (!mpv.waitEvent(QStringLiteral("playback-restart"), 5000)) return -1;
    QThread::msleep(300);
    const double cpu0 = bench::treeCpuSeconds(mpv.pid());
    mpv.load(clip);
    QThread::msleep(kWindowMs);
    return bench::treeCpuSeconds(mpv.pid()) - cpu0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::haveDisplay()) return 0;
    setupWebEngine();
    QApplication app(argc, argv);   // --benchmark_* flags are left alone
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--overlay-child")) return overlayChild(args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("--flash-ad-child")) return flashAdChild(args[2], args[3]);

    QTemporaryDir dir;
    // 3. the Flash ad alone.
    {
        const struct {
            const char* what;
            QByteArray movie;
        } ads[] = {{"the demo ad, opaque stage, 12 fps", demo::adMovie()},
                   {"a square crossing a see-through stage, 25 fps", crossingSquare()}};
        std::printf("the Flash ad alone in its window, its shape cut from the key colour (no compositing manager), "
                    "processor time of its process tree over %.1f s:\n", kMovieMs / 1000.0);
        int n = 0;
        for (const auto& ad : ads) {
            const QString sub = QStringLiteral("flashad%1").arg(n++);
            QDir(dir.path()).mkpath(sub);
            const QString movie = dir.filePath(sub + QStringLiteral("/ad.swf"));
            writeFile(movie, ad.movie);
            QByteArray said;
            const double cpu = childCpu("--flash-ad-child", dir.filePath(sub), movie, &said);
            percentOfCore(ad.what, cpu, kMovieMs);
            const QList<QByteArray> cut = said.split(' ');
            if (cut.size() == 3 && cut[0] == "cuts")
                std::printf("    shape cut %.1f times a second, cutting took %.1f ms of processor time a second\n",
                            cut[1].toDouble() / (kMovieMs / 1000.0), cut[2].toDouble() / kMovieMs);
        }
        if (args.contains(QLatin1String("--flash-ad"))) return 0;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    // 2. one movie: the overlay window and the anchor, at once.
    const QString ticker = dir.filePath(QStringLiteral("ticker.swf"));
    writeFile(ticker, demo::tickerMovie(kTicker));
    MovieSide overlay{"the overlay window", QRect(kOverlayAt, kTicker)};
    MovieSide anchor{"the anchor (minimal-movie-view)", QRect(kAnchorAt, kTicker)};
    oneMovie(overlay, anchor, dir.path(), ticker);
    overlay.end();
    anchor.end();

    // 1. the output with every overlay.
    const QString clip720 = testing::MediaClips::get().clip(8, 1280, 720, 25);
    OutputFigures out;
    double mpv = -1;
    if (!clip720.isEmpty()) {
        QDir(dir.path()).mkpath(QStringLiteral("station"));
        out = outputWithOverlays(dir.filePath(QStringLiteral("station")), clip720, screen);
        Forms::unloadAll();
        if (!bench::mpvProgram().isEmpty()) mpv = bareMpv(clip720, screen, dir.path());
    }

    std::printf("the output playing a 1280x720 25 fps clip full screen on %dx%d (video output %s), processor time "
                "of the whole process tree over %.1f s:\n",
                screen.width(), screen.height(), qPrintable(MpvPlayer::videoOutput()), kWindowMs / 1000.0);
    percentOfCore("station, no overlay", out.bare);
    percentOfCore("station with logo, clock, sticker and ticker", out.overlays);
    percentOfCore("bare mpv, the same clip and video output", mpv);
    if (out.overlays > 0 && mpv > 0)
        std::printf("  ratio station with the overlays / bare mpv: %.2f (goal <= 1.8)\n", out.overlays / mpv);
    if (out.pss > 0) std::printf("  memory of the whole tree (PSS): %.0f MiB (goal < 1024)\n", out.pss);
    else std::printf("  memory of the whole tree: not measured\n");

    std::printf("one movie (the demo ticker, %dx%d, 25 fps) in an overlay window and in the anchor at once, each "
                "seen playing on the screen, warmed up %.1f s, then processor time of its process tree over the same "
                "%.1f s and its memory (PSS anon and shmem) at their end:\n",
                kTicker.width(), kTicker.height(), kWarmMs / 1000.0, kMovieMs / 1000.0);
    if (!overlay.failure.isEmpty() || !anchor.failure.isEmpty()) {
        for (const MovieSide* s : {&overlay, &anchor})
            if (!s->failure.isEmpty()) std::printf("overlays: FAILED: one movie: %s\n", qPrintable(s->failure));
        return 1;
    }
    for (const MovieSide* s : {&overlay, &anchor})
        std::printf("  %-36s %5.2f s = %4.0f %% of a core, memory %4.0f MiB\n", s->name, s->cpu,
                    100.0 * s->cpu / (kMovieMs / 1000.0), s->memory);
    std::printf("  (the anchor is a bare QWebEngineView with Ruffle's player alone: headless Chromium is not installed "
                "on this machine)\n");
    std::printf("  ratio overlay / anchor: %s (goal <= 1.1)\n",
                anchor.cpu > 0 ? qPrintable(QString::number(overlay.cpu / anchor.cpu, 'f', 2)) : "-");
    return 0;
}
