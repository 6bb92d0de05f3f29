#pragma once
// FrmWeb, the web-feed window: one region of a web page over the output picture. A borderless tool window; the
// host picWeb at its top-left corner is as large as the screen and holds the browser Web at the page's offsets
// (PageLeft, PageTop), so the window shows the part of the page that starts -PageLeft twips from the page's left
// and -PageTop from its top. While picWeb is disabled (the default) presses reach the window: one in the 5-pixel
// margin resizes it by that edge or corner, one elsewhere drags it. Settings and page list: frmPageSettings.
//
// Only a page that has loaded reaches the screen: from each LoadPage until its page is there, and while a page
// cannot be loaded (an empty address, a missing file, a server that does not answer), nothing of the window shows
// (see Desktop::setBlank): no empty white page, no error page. A page that cannot be loaded is named once on
// standard error and tried again at the next refresh.
//
// The automatic refresh of the page (web_feed_refresh.h) belongs to this window: it runs from the window's load as
// settings_page.ini says, whether or not the settings dialog was ever opened. A page stored as a local file that is
// missing is opened where the station's folder now holds it (pageAddress, web_feed_files.h).
#include "core/shared/form_extender.h"
#include "platform/clock.h"
#include "platform/web_browser.h"
#include "webfeed/web_feed_drag.h"
#include "webfeed/web_feed_refresh.h"
#include <QWidget>
#include <memory>

class QLabel;

namespace station {

class FrmWeb : public QWidget {
    Q_OBJECT
public:
    FrmWeb();
    ~FrmWeb() override;
    void Form_Load();
    // Hands over to the settings dialog: the page's offsets and the window's geometry are saved, the dialog closes.
    void Form_Unload(int& cancel);

    // Loads the named page of Page.ini: its offsets, its address and the window's geometry (defaults for a name
    // Page.ini does not hold: a 3000 x 2000 twips window at (3000, 3000), offsets 0, an empty address).
    void LoadPage(const QString& PageName);

    // The browser's place inside picWeb, in twips (0 or negative).
    double WebLeft() const { return webLeft_; }
    double WebTop() const { return webTop_; }
    void SetWebLeft(double twips);
    void SetWebTop(double twips);

    double m_TwipsPerPixelX = 15, m_TwipsPerPixelY = 15, m_MarginX = 75, m_MarginY = 75;

    QWidget* picTxt = nullptr;    // the status panel; nothing shows it
    QLabel* lblNet = nullptr;
    QLabel* lblInfo = nullptr;    // the browser's status text
    QWidget* picWeb = nullptr;    // host of the page; enabled = the page takes clicks
    std::unique_ptr<WebBrowser> Web;
    std::unique_ptr<FormExtender> win;
    std::unique_ptr<Timer> Timer2;   // the one-shot on-top setting after load
    // The automatic refresh; none once the window unloads.
    WebFeedRefresh* autoRefresh() const { return refresh_.get(); }
    WebFeedDrag* drag() const { return drag_.get(); }
    // Whether the window shows its page (false while it shows nothing, as above).
    bool showsPage() const { return showsPage_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Timer2_Timer();
    void pageLoaded(bool ok, const QString& why);
    void setShowsPage(bool on);
    void centrePanel();
    void placeWeb();
    WebFeedGeometry geometryTwips() const;
    void setGeometryTwips(const WebFeedGeometry& g);
    std::unique_ptr<WebFeedDrag> drag_;
    std::unique_ptr<WebFeedRefresh> refresh_;
    double webLeft_ = 0, webTop_ = 0;
    bool showsPage_ = true, showsPageKnown_ = false;
    QString failureNamed_;   // the address last named as failing, until a page loads again
};

} // namespace station
