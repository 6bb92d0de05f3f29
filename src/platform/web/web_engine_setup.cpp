#include "web_engine_setup.h"
#include <QAuthenticator>
#include <QChildEvent>
#include <QCoreApplication>
#include <QHash>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace station {

namespace {

// Movie pages play untrusted movies from files: nothing of theirs reaches the network. (The page fences which files
// a movie may read and names a movie that asks for more; this holds whatever gets past it.)
class FilesOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("file") && scheme != QLatin1String("data") && scheme != QLatin1String("blob"))
            info.block(true);
    }
};

QWebEngineProfile* newMovieProfile()
{
    auto* profile = new QWebEngineProfile(QCoreApplication::instance());   // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // Nothing a movie does may open a window, leave a box or an error page on the screen, or reach for more.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, [](QWebEngineDownloadRequest* d) { d->cancel(); });
    profile->setUrlRequestInterceptor(new FilesOnly(profile));
    return profile;
}

} // namespace

QWebEngineProfile* movieWebProfile(int group, int generation)
{
    const int which = group * 2 + generation % 2;
    if (which == 0) return stationWebProfile();
    static QHash<int, QWebEngineProfile*> others;
    if (QWebEngineProfile* profile = others.value(which)) return profile;
    if (others.isEmpty()) QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { others.clear(); });
    return others[which] = newMovieProfile();
}

QWebEngineProfile* stationWebProfile()
{
    static QWebEngineProfile* profile = nullptr;
    if (!profile) {
        profile = newMovieProfile();
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { profile = nullptr; });
    }
    return profile;
}

void refuseWhatAsksAPerson(QWebEnginePage* page)
{
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                     [page](const QUrl& origin, QWebEnginePage::Feature f) {
                         page->setFeaturePermission(origin, f, QWebEnginePage::PermissionDeniedByUser);
                     });
    QObject::connect(page, &QWebEnginePage::fullScreenRequested, page,
                     [](QWebEngineFullScreenRequest r) { r.reject(); });
    QObject::connect(page, &QWebEnginePage::quotaRequested, page, [](QWebEngineQuotaRequest r) { r.reject(); });
    QObject::connect(page, &QWebEnginePage::registerProtocolHandlerRequested, page,
                     [](QWebEngineRegisterProtocolHandlerRequest r) { r.reject(); });
    QObject::connect(page, &QWebEnginePage::fileSystemAccessRequested, page,
                     [](QWebEngineFileSystemAccessRequest r) { r.reject(); });
    QObject::connect(page, &QWebEnginePage::authenticationRequired, page,
                     [](const QUrl&, QAuthenticator* a) { *a = QAuthenticator(); });
    QObject::connect(page, &QWebEnginePage::proxyAuthenticationRequired, page,
                     [](const QUrl&, QAuthenticator* a, const QString&) { *a = QAuthenticator(); });
}

namespace {

// The view draws its page on a Qt Quick surface of its own, made when the page first gets a place to draw in (and
// again after its process died).
class ClearSurface : public QObject {
public:
    ClearSurface(QWebEngineView* view, std::function<void()> rendered) : QObject(view), rendered_(std::move(rendered))
    {
        view->installEventFilter(this);
        for (auto* surface : view->findChildren<QQuickWidget*>()) clear(surface);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ChildPolished)
            if (auto* surface = qobject_cast<QQuickWidget*>(static_cast<QChildEvent*>(e)->child())) clear(surface);
        return false;
    }

private:
    // The engine sets the page's own background there once the page has drawn: see-through for these pages too.
    void clear(QQuickWidget* surface)
    {
        surface->setClearColor(Qt::transparent);
        // The surface renders on this thread, at its own pace, and then asks its window to paint.
        if (rendered_ && surface->quickWindow())
            connect(surface->quickWindow(), &QQuickWindow::afterRendering, this, [this] { rendered_(); },
                    Qt::DirectConnection);
    }
    std::function<void()> rendered_;
};

} // namespace

void keepUndrawnViewClear(QWebEngineView* view, std::function<void()> rendered)
{
    if (view) new ClearSurface(view, std::move(rendered));
}

} // namespace station
