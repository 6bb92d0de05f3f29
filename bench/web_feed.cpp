// Timed scenario: what the web feed costs against a plain browser of the same engine. Prints figures with the goal
// beside them, asserts nothing. Each case runs in a child process of its own for a few seconds:
//   feed    the web-feed window (FrmWeb on the real platform, its own profile and page rules) showing the page
//   plain   a bare QWebEngineView of the same Qt WebEngine (the Chromium generation the station runs) on the page
// for a static page and an animated one; CPU (share of one core, the process and every process it started) and
// memory (PSS, the same processes). Goal: feed at most 1.2 x plain for each. Accepts and ignores --benchmark_*.
#include "proc_tree.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "platform/real/real_platform.h"
#include "platform/web/web_engine_setup.h"
#include "webfeed/FrmWeb.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>
#include <clocale>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace station;

namespace {

const int kWarmMs = 2500, kMeasureMs = 4000;




int child(int argc, char** argv, const QString& mode, const QString& page)
{
    setupWebEngine();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<QWebEngineView> view;
    if (mode == QLatin1String("feed")) {
        platform = createRealPlatform();
        platform->setAppPath(dir.path());
        Platform::install(platform.get());
        QFile ini(dir.filePath(QStringLiteral("Page.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[P]\nURL=" + QUrl::fromLocalFile(page).toString().toUtf8() +
                      "\nFrmWidth=6000\nFrmHeight=2250\nFrmLeft=900\nFrmTop=900\n");
        ini.close();
        QFile set(dir.filePath(QStringLiteral("settings_page.ini")));
        if (set.open(QIODevice::WriteOnly)) set.write("[StartUpPage]\nPageName=P\n");
        set.close();
        Forms::get<FrmWeb>().show();
    } else {
        view = std::make_unique<QWebEngineView>();
        view->setGeometry(60, 60, 400, 150);
        view->load(QUrl::fromLocalFile(page));
        view->show();
    }
    QTimer::singleShot(kWarmMs + kMeasureMs + 3000, &app, &QApplication::quit);
    const int rc = app.exec();
    Forms::unloadAll();
    view.reset();
    Platform::install(nullptr);
    return rc;
}

struct Figures {
    double cpu = -1;   // per cent of one core
    double pssMb = -1;
};

Figures measure(const QString& self, const QString& mode, const QString& page)
{
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(self, {QStringLiteral("--child"), mode, page});
    if (!p.waitForStarted(5000)) return {};
    QThread::msleep(kWarmMs);
    const qint64 root = p.processId();
    const double t0 = bench::treeCpuSeconds(root);
    QThread::msleep(kMeasureMs);
    Figures f;
    f.cpu = 100.0 * (bench::treeCpuSeconds(root) - t0) / (kMeasureMs / 1000.0);
    f.pssMb = bench::pssMiB(bench::treePids(root));
    p.kill();
    p.waitForFinished(5000);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 2 < argc; ++i)
        if (QByteArray(argv[i]) == "--child") return child(argc, argv, QString::fromLocal8Bit(argv[i + 1]),
                                                            QString::fromLocal8Bit(argv[i + 2]));
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString staticPage = dir.filePath(QStringLiteral("static.html"));
    const QString animatedPage = dir.filePath(QStringLiteral("animated.html"));
    QFile s(staticPage), a(animatedPage);
    if (s.open(QIODevice::WriteOnly))
        s.write("<html><body style='margin:0;background:#1d4f8a;color:#fff;font:22px sans-serif'>"
                "<h1>Scores</h1><p>Home 2 - 1 Away</p></body></html>");
    if (a.open(QIODevice::WriteOnly))
        a.write("<html><head><style>body{margin:0;background:#10243e;color:#fff;font:22px sans-serif;overflow:hidden}"
                "#l{position:absolute;top:60px;white-space:nowrap;animation:c 8s linear infinite}"
                "@keyframes c{from{left:400px}to{left:-600px}}</style></head><body><div id=t></div>"
                "<div id=l>News line crawling across the box</div><script>setInterval(function(){"
                "document.getElementById('t').textContent=new Date().toLocaleTimeString()},1000)</script>"
                "</body></html>");
    s.close();
    a.close();
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("web feed against a bare QWebEngineView of the same engine (%d s each, after %d s)\n",
                kMeasureMs / 1000, kWarmMs / 1000);
    for (const auto& [name, page] : {std::pair{"static", staticPage}, std::pair{"animated", animatedPage}}) {
        const Figures feed = measure(self, QStringLiteral("feed"), page);
        const Figures plain = measure(self, QStringLiteral("plain"), page);
        auto ratio = [](double x, double y) { return y > 0 && x >= 0 ? x / y : -1; };
        std::printf("  %-8s CPU  feed %6.1f %%  plain %6.1f %%  ratio %5.2f  (goal <= 1.20)\n", name, feed.cpu,
                    plain.cpu, ratio(feed.cpu, plain.cpu));
        std::printf("  %-8s PSS  feed %6.1f MB plain %6.1f MB ratio %5.2f  (goal <= 1.20)\n", name, feed.pssMb,
                    plain.pssMb, ratio(feed.pssMb, plain.pssMb));
        std::fflush(stdout);
    }
    return 0;
}
