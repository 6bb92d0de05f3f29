// minimal-movie-view: the yardstick for the station's movie page. One frameless window at a given place holds a
// QWebEngineView whose page plays one movie with the same Ruffle files and the same player options the station uses,
// and nothing else: no host movie, no slots, no frame counters, no shaping.
//   minimal-movie-view <ruffle folder> <movie.swf> <x> <y> <width> <height>
// Runs until it is ended by a signal. The engine is set up as the station sets it up (its Chromium switches), so that
// the two sides differ only by what the station adds around the movie.
#include "platform/web/web_engine_setup.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdio>

namespace {

// Chromium's fetch() refuses file: addresses and Ruffle fetches its code with it: the page reads them with
// XMLHttpRequest instead, as the station's page must too. The movie itself goes in as bytes.
const char* kPage = R"(<!doctype html>
<html><head><meta charset="utf-8">
<style>html, body { margin: 0; width: 100%; height: 100%; overflow: hidden; background: transparent; }
#p { position: absolute; left: 0; top: 0; width: 100%; height: 100%; }</style>
<script>
(function () {
  const realFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    const url = new URL(input instanceof Request ? input.url : String(input), document.baseURI);
    if (url.protocol !== "file:") return realFetch(input, init);
    return new Promise((resolve, reject) => {
      const x = new XMLHttpRequest();
      x.open("GET", url.href);
      x.responseType = "arraybuffer";
      x.onload = () => resolve(new Response(x.response, { status: 200, headers: { "Content-Type":
        url.pathname.endsWith(".wasm") ? "application/wasm" : "application/octet-stream" } }));
      x.onerror = () => reject(new TypeError("cannot read " + url.href));
      x.send();
    });
  };
})();
// As the station's page: no gamepads, so the engine does not poll for them (the yardstick at its best).
Navigator.prototype.getGamepads = function () { return []; };
window.RufflePlayer = { config: { polyfills: false, publicPath: "RUFFLE/" } };
</script>
<script src="RUFFLE/ruffle.js"></script>
</head><body><div id="p"></div>
<script>
const bytes = Uint8Array.from(atob("MOVIE"), c => c.charCodeAt(0));
const player = window.RufflePlayer.newest().createPlayer();
document.getElementById("p").appendChild(player);
player.style.width = "100%"; player.style.height = "100%";
player.ruffle().load({ data: bytes, swfFileName: "movie.swf", allowScriptAccess: true, allowNetworking: "all",
  autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, warnOnUnsupportedContent: false,
  showSwfDownload: false, letterbox: "off", scale: "showAll", quality: "high", wmode: "transparent",
  backgroundColor: null, logLevel: "error", allowFullscreen: false, preferredRenderer: "canvas" });
</script></body></html>)";

} // namespace

int main(int argc, char** argv)
{
    station::setupWebEngine();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: minimal-movie-view <ruffle folder> <movie.swf> <x> <y> <width> <height>\n");
        return 2;
    }
    const QString ruffle = QFileInfo(args[1]).absoluteFilePath();
    QFile movie(args[2]);
    if (!QFileInfo::exists(ruffle + QStringLiteral("/ruffle.js")) || !movie.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "minimal-movie-view: no ruffle.js in %s or no movie %s\n", qPrintable(ruffle),
                     qPrintable(args[2]));
        return 1;
    }
    QString html = QString::fromUtf8(kPage);
    html.replace(QStringLiteral("RUFFLE"), QUrl::fromLocalFile(ruffle).toString());
    html.replace(QStringLiteral("MOVIE"), QString::fromLatin1(movie.readAll().toBase64()));

    // An off-the-record profile that may read local files, as the station's.
    QWebEngineProfile profile;
    profile.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    profile.settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    QWebEngineView view;
    auto* page = new QWebEnginePage(&profile, &view);
    page->setBackgroundColor(Qt::transparent);
    view.setPage(page);
    view.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    view.setGeometry(args[3].toInt(), args[4].toInt(), args[5].toInt(), args[6].toInt());
    // The page's own address is a file beside Ruffle's, so that its relative reads resolve there.
    page->setHtml(html, QUrl::fromLocalFile(ruffle + QStringLiteral("/minimal.html")));
    view.show();
    const int code = app.exec();
    delete page;
    return code;
}
