#include "web_browser_real.h"
#include "web_engine_setup.h"
#include "web_feed_profile.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QTimer>
#include <QDateTime>
#include <algorithm>

namespace station {

namespace {

bool navigableScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file");
}

QString jsString(const QString& s)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

} // namespace

// Blocks every request for the network while the browser is offline.
class OfflineGate : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!offline) return;
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("file") && scheme != QLatin1String("data") && scheme != QLatin1String("qrc"))
            info.block(true);
    }
    bool offline = false;
};

// A page that asks the operator nothing and opens nothing.
class SafeWebPage : public QWebEnginePage {
public:
    explicit SafeWebPage(QObject* parent) : QWebEnginePage(webFeedProfile(), parent)
    {
        refuseWhatAsksAPerson(this);
    }

    // Set while the program itself navigates: only then (or from a local page) may a file address open.
    bool typedNavigation = false;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("about") || scheme == QLatin1String("data")) return !isMainFrame || typedNavigation;
        if (!navigableScheme(scheme)) return false;
        if (scheme == QLatin1String("file") && type != NavigationTypeTyped && type != NavigationTypeReload &&
            this->url().scheme() != QLatin1String("file"))
            return false;
        return true;
    }
};

WebEngineBrowser::WebEngineBrowser(QWidget* parent)
{
    view_ = new QWebEngineView(parent);
    page_ = new SafeWebPage(view_);
    gate_ = new OfflineGate(page_);
    page_->setUrlRequestInterceptor(gate_);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAcceptDrops(false);

    QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] {
        status(QStringLiteral("Opening page %1...").arg(page_->requestedUrl().toString()));
    });
    QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool ok) {
        page_->typedNavigation = false;
        status(ok ? QStringLiteral("Done") : QStringLiteral("Cannot open %1").arg(page_->requestedUrl().toString()));
        // A new document starts at the normal size in Chromium; the level holds for every page.
        page_->setZoomFactor(zoomFactor(zoom_));
        if (onDocumentComplete) onDocumentComplete(page_->url().toString());
    });
    // Results of the loads asked for: a load cut short by the next one is no result.
    QObject::connect(page_, &QWebEnginePage::loadingChanged, view_, [this](const QWebEngineLoadingInfo& info) {
        // The empty page behind an empty or refused address is no result either, also when it ends late.
        const QString scheme = info.url().scheme();
        if (placeholder_ || scheme == QLatin1String("data") || scheme == QLatin1String("about")) return;
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !info.isErrorPage()) awaitPicture();
        else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus || info.isErrorPage())
            finished(false, info.errorString().isEmpty() ? QStringLiteral("error %1").arg(info.errorCode())
                                                          : info.errorString());
    });
    // A renderer that dies leaves the view white: the page is off the air at once (as a page that cannot be loaded
    // is) and loaded again in a fresh renderer, without waiting for the next refresh. Not at once: a page given to
    // the engine while it still tears the dead renderer down would go with it.
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, view_,
                     [this](QWebEnginePage::RenderProcessTerminationStatus how, int) {
                         if (how == QWebEnginePage::NormalTerminationStatus || placeholder_) return;
                         finished(false, QStringLiteral("its renderer stopped"));
                         const QString url = url_;
                         QTimer::singleShot(kAfterRendererDiedMs, view_, [this, url] {
                             if (url == url_ && failed_) navigate(url);
                         });
                     });
    QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] { pictureSeen_ = false; });
    QObject::connect(page_, &QWebEnginePage::contentsSizeChanged, view_, [this] { pictureSeen_ = true; });
    QObject::connect(page_, &QWebEnginePage::linkHovered, view_,
                     [this](const QString& link) { status(link.isEmpty() ? QStringLiteral("Done") : link); });
}

WebEngineBrowser::~WebEngineBrowser() { delete view_.data(); }

QWidget* WebEngineBrowser::view() { return view_; }

void WebEngineBrowser::navigate(const QString& url)
{
    url_ = url;
    const QUrl u = QUrl::fromUserInput(url.trimmed());
    if (url.trimmed().isEmpty() || !u.isValid() || !navigableScheme(u.scheme())) {
        // An empty or refused address leaves an empty page behind, and is no page to show.
        placeholder_ = true;
        page_->typedNavigation = true;
        page_->setHtml(QString());
        finished(false, url.trimmed().isEmpty() ? QString() : QStringLiteral("not an http, https or file address"));
        return;
    }
    placeholder_ = false;
    failed_ = false;
    ++loads_;
    underWay_.start();
    page_->typedNavigation = true;
    page_->load(u);
}

void WebEngineBrowser::refresh()
{
    if (url_.trimmed().isEmpty()) return;
    if (underWay_.isValid() && underWay_.elapsed() < kPatienceMs) return;
    // A page that failed left nothing to reload: its address is asked for again.
    if (failed_) navigate(url_);
    else {
        underWay_.start();
        page_->triggerAction(QWebEnginePage::Reload);
    }
}

// A page that has loaded is not yet on the view: until the renderer's pictures reach it, the view shows an empty
// white page. The page counts as there once two animation frames have run in it since the load (its picture was
// made) and a picture of it has reached the view (the view learns the new document's size with its first
// picture). A document of the same size as the one before gives no new size: two seconds after its frames ran,
// it counts as there all the same.
void WebEngineBrowser::awaitPicture()
{
    const int load = ++loads_;
    framesRanAt_ = -1;
    page_->runJavaScript(QStringLiteral("window.stPainted=false;requestAnimationFrame(function(){"
                                        "requestAnimationFrame(function(){window.stPainted=true;});});"),
                         QWebEngineScript::ApplicationWorld);
    auto* poll = new QTimer(view_);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, load] {
        if (load != loads_) {
            poll->deleteLater();
            return;
        }
        page_->runJavaScript(QStringLiteral("window.stPainted===true"), QWebEngineScript::ApplicationWorld,
                             [this, poll, load](const QVariant& painted) {
                                 if (load != loads_ || !painted.toBool()) return;
                                 const qint64 now = QDateTime::currentMSecsSinceEpoch();
                                 if (framesRanAt_ < 0) framesRanAt_ = now;
                                 if (!pictureSeen_ && now - framesRanAt_ < 2000) return;
                                 poll->deleteLater();
                                 finished(true, {});
                             });
    });
    poll->start();
}

void WebEngineBrowser::finished(bool ok, const QString& why)
{
    ++loads_;   // a page still awaited is no longer
    underWay_.invalidate();
    failed_ = !ok;
    if (onLoadFinished) onLoadFinished(ok, why);
}

QString WebEngineBrowser::locationUrl() const { return url_; }

void WebEngineBrowser::setOffline(bool on) { gate_->offline = on; }
bool WebEngineBrowser::offline() const { return gate_->offline; }

double WebEngineBrowser::zoomFactor(int level)
{
    static const double factors[] = {0.6, 0.8, 1.0, 1.2, 1.4};
    return factors[std::clamp(level, 0, 4)];
}

void WebEngineBrowser::setZoom(int level)
{
    zoom_ = std::clamp(level, 0, 4);
    page_->setZoomFactor(zoomFactor(zoom_));
}

void WebEngineBrowser::setBodyAttribute(const QString& name, const QString& value)
{
    // Chromium knows no "scroll" attribute: scroll="no" is honoured as hidden overflow on the document.
    QString js = QStringLiteral("(function(){var b=document.body;if(!b)return;b.setAttribute(%1,%2);")
                     .arg(jsString(name), jsString(value));
    if (name.compare(QLatin1String("scroll"), Qt::CaseInsensitive) == 0) {
        const bool no = value.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0;
        js += QStringLiteral("var o=%1;b.style.overflow=o;document.documentElement.style.overflow=o;")
                  .arg(no ? QStringLiteral("'hidden'") : QStringLiteral("''"));
    }
    js += QStringLiteral("})();");
    page_->runJavaScript(js, QWebEngineScript::ApplicationWorld);
}

void WebEngineBrowser::status(const QString& text)
{
    if (onStatusTextChange) onStatusTextChange(text);
}

} // namespace station
