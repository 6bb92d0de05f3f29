#pragma once
// The web browser control on Qt WebEngine, in the web feed's own profile (web_feed_profile.h).
//
// What pages get: only http, https and file addresses are navigated (file ones only when the program itself asks
// for them or a local page links to them); no permission is granted (camera, microphone, location, notifications,
// screen capture, mouse lock, full screen, protocol handlers, file system access); no new windows or popups; no
// JavaScript, file, log-in or print dialogs; no context menu. Silent mode is therefore always in force; the flag
// is kept for callers that read it back.
//
// Offline mode: no request leaves for the network (http, https, ws, wss are blocked); local files still load.
// Zoom levels 0 to 4 scale the page to 60, 80, 100, 120 and 140 per cent; 2 is normal.
// Status text: "Opening page <address>..." when a load starts, "Done" when it ends, "Cannot open <address>" when
// it fails, and the address of a link while the pointer is over it.
//
// A page that cannot be loaded gets no error page of the engine's; a refresh after it navigates to the address
// afresh. A page whose renderer dies counts as one that cannot be loaded, and is loaded again half a second later.
// A refresh while the page is still on its way (loading, or loaded and not yet on the view) lets it arrive instead
// of starting it over, for up to kPatienceMs: a page refreshed every second on a busy machine would otherwise never
// show.
#include "platform/web_browser.h"
#include <QElapsedTimer>
#include <QPointer>

class QWebEngineView;

namespace station {

class SafeWebPage;
class OfflineGate;

class WebEngineBrowser : public WebBrowser {
public:
    explicit WebEngineBrowser(QWidget* parent);
    ~WebEngineBrowser() override;

    QWidget* view() override;
    void navigate(const QString& url) override;
    void refresh() override;
    QString locationUrl() const override;
    void setSilent(bool on) override { silent_ = on; }
    bool silent() const { return silent_; }
    void setOffline(bool on) override;
    bool offline() const override;
    void setZoom(int level) override;
    int zoom() const override { return zoom_; }
    void setBodyAttribute(const QString& name, const QString& value) override;

    // The zoom factor of a level (levels outside 0..4 are brought into it).
    static double zoomFactor(int level);
    static constexpr qint64 kPatienceMs = 30000;
    // How long after its renderer died a page is loaded again.
    static constexpr int kAfterRendererDiedMs = 500;

private:
    void status(const QString& text);
    void finished(bool ok, const QString& why);
    void awaitPicture();
    QPointer<QWebEngineView> view_;
    SafeWebPage* page_ = nullptr;
    OfflineGate* gate_ = nullptr;
    QString url_;
    bool silent_ = false;
    bool placeholder_ = false;   // the empty page stands for an empty or refused address
    bool failed_ = false;        // the last load found no page
    bool pictureSeen_ = false;   // a picture of the document loading reached the view
    qint64 framesRanAt_ = -1;    // when the loaded page was first seen to have run its two frames
    int loads_ = 0;              // counts loads, so that the wait for an older one's picture ends
    int zoom_ = 2;
    QElapsedTimer underWay_;     // valid from a load's start until its result
};

} // namespace station
