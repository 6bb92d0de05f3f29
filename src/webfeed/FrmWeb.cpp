/*
 * Runs the web-feed window. It is a frameless tool window holding a hidden white status panel and
 * a grey, screen-sized host for the browser. Form_Load must come after the constructor: it reads
 * the twips-per-pixel scale, makes the drag helper and loads the start-up page. LoadPage reads a
 * page's offsets, address and frame from the page settings file and holds each to the screen.
 * Until a load succeeds, setShowsPage keeps the window blank on the desktop. Mouse events go to
 * the drag helper, which moves and resizes the frame through geometryTwips and setGeometryTwips.
 */
#include "FrmWeb.h"
#include "core/convert/convert.h"
#include "core/convert/value_notes.h"
#include "core/shared/screen.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include "webfeed/frmPageSettings.h"
#include "webfeed/web_feed_files.h"
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>

namespace station {

namespace {
// Twips positions are measured from the primary monitor's top-left corner, so setGeometryTwips
// adds this origin back.
QPoint primaryOrigin() { return platform().monitors().primary().monitor.topLeft(); }
// Takes only the leading number of the stored text, through convert::leadingNumber.
double number(const QString& section, const QString& key, const QString& def = {})
{
    return convert::leadingNumber(IniApp().ReadValue(section, key, def));
}
} // namespace

FrmWeb::FrmWeb()
{
    setObjectName(QStringLiteral("FrmWeb"));
    // A fixed tool window without caption: no title bar, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setMouseTracking(true);

    picTxt = new QWidget(this);
    picTxt->setAutoFillBackground(true);
    picTxt->setPalette(QPalette(Qt::white));
    lblNet = new QLabel(picTxt);
    lblInfo = new QLabel(QStringLiteral("Loading.."), picTxt);
    picTxt->hide();

    picWeb = new QWidget(this);
    picWeb->setAutoFillBackground(true);
    picWeb->setPalette(QPalette(QColor(0xE0, 0xE0, 0xE0)));
    picWeb->setEnabled(false);
    picWeb->setMouseTracking(true);
    Web = platform().createBrowser(picWeb);
    Web->onStatusTextChange = [this](const QString& text) { lblInfo->setText(text); };
    Web->onLoadFinished = [this](bool ok, const QString& why) { pageLoaded(ok, why); };
    // showsPageKnown_ is still false, so this first call always reaches the desktop and blanks the
    // window until a page has loaded.
    setShowsPage(false);

    win = std::make_unique<FormExtender>(this, QStringLiteral("FrmWeb"));
    win->SetOnTop(true);
    // Timer2_Timer disables the timer on its first run, so the on-top setting is read once after
    // load.
    Timer2 = platform().clock().makeTimer(500, [this] { Timer2_Timer(); }, true);
    // The page is on air while the window shows; loaded by the settings dialog without being shown, while the
    // dialog is open.
    refresh_ = std::make_unique<WebFeedRefresh>(
        platform().clock(), [this] { Web->refresh(); },
        [this] { return isVisible() || Forms::isLoaded<frmPageSettings>(); });
}

FrmWeb::~FrmWeb() = default;

void FrmWeb::Form_Load()
{
    // The scale must be known before the drag helper is made and before any twipsToPixels call;
    // until then the field defaults of 15 apply.
    m_TwipsPerPixelX = shared::TwipsPerPixelX();
    m_TwipsPerPixelY = shared::TwipsPerPixelY();
    WebFeedWindow w;
    w.geometry = [this] { return geometryTwips(); };
    w.setGeometry = [this](const WebFeedGeometry& g) { setGeometryTwips(g); };
    w.setPointer = [this](Qt::CursorShape s) { setCursor(s); };
    w.origin = primaryOrigin();
    // drag_ exists only from here, and the mouse handlers test it, so presses before Form_Load do
    // nothing.
    drag_ = std::make_unique<WebFeedDrag>(platform().desktop(), m_TwipsPerPixelX, m_TwipsPerPixelY, std::move(w));
    m_MarginX = drag_->marginX();
    m_MarginY = drag_->marginY();

    refresh_->loadStored();
    OpenAppFile(kPageSettingsIni);
    // The host spans the whole screen so that the browser view, shifted by negative offsets, still
    // has room to show its page.
    picWeb->setGeometry(0, 0, twipsToPixels(shared::ScreenWidth(), m_TwipsPerPixelX),
                        twipsToPixels(shared::ScreenHeight(), m_TwipsPerPixelY));
    LoadPage(IniApp().ReadValue(QStringLiteral("StartUpPage"), QStringLiteral("PageName")));
    centrePanel();
}

void FrmWeb::LoadPage(const QString& PageName)
{
    OpenAppFile(kPageIni);
    CurrentPageName() = PageName;
    // Hand-edited lengths are held to the screen: the page is never shifted out of its frame by more than a screen,
    // and the frame stays wholly on the monitors. A held length is named once on standard error.
    auto held = [&](const char* key, double lo, double hi, const char* def = "") {
        const QString k = QString::fromLatin1(key);
        return convert::heldNumber({kPageIni, PageName, k, IniApp().ReadValue(PageName, k, QString::fromLatin1(def))},
                                   lo, std::max(lo, hi));
    };
    const double sw = shared::ScreenWidth(), sh = shared::ScreenHeight();
    // With a screen 19200 twips wide, PageLeft is held between -19200 and 19200.
    webTop_ = held("PageTop", -sh, sh);
    webLeft_ = held("PageLeft", -sw, sw);
    placeWeb();
    // The new page shows once it is there; until then the browser would show an empty white page.
    setShowsPage(false);
    Web->navigate(pageAddress(IniApp().ReadValue(PageName, QStringLiteral("URL"))));
    Web->setSilent(true);

    const QRect screen = platform().monitors().virtualScreen();
    const QPoint o = primaryOrigin();
    const double tx = m_TwipsPerPixelX, ty = m_TwipsPerPixelY;
    WebFeedGeometry g = geometryTwips();
    // Height and width are held first because the bounds for top and left subtract them.
    g.height = held("FrmHeight", ty, screen.height() * ty, "2000");
    g.width = held("FrmWidth", tx, screen.width() * tx, "3000");
    // For a virtual screen starting 1920 pixels left of the primary monitor, at 15 twips per
    // pixel, left is -28800 twips.
    const double top = (screen.top() - o.y()) * ty, left = (screen.left() - o.x()) * tx;
    g.top = held("FrmTop", top, top + screen.height() * ty - g.height, "3000");
    g.left = held("FrmLeft", left, left + screen.width() * tx - g.width, "3000");
    setGeometryTwips(g);
}

void FrmWeb::pageLoaded(bool ok, const QString& why)
{
    setShowsPage(ok);
    if (ok) {
        // Forgetting the last failing address lets the same address be reported again if it fails
        // after a success.
        failureNamed_.clear();
        return;
    }
    const QString url = Web->locationUrl();
    // A page retried at every refresh is reported once, not on each failure.
    if (url.trimmed().isEmpty() || url == failureNamed_) return;   // no address is nothing to name
    failureNamed_ = url;
    std::fprintf(stderr,
                 "station: the web feed cannot load the page \"%s\" (%s): the window shows nothing and tries it "
                 "again at the next refresh\n",
                 qUtf8Printable(url), qUtf8Printable(why));
    std::fflush(stderr);
}

void FrmWeb::setShowsPage(bool on)
{
    // After the first call, a repeated state is ignored so the desktop is not told again.
    if (on == showsPage_ && showsPageKnown_) return;
    showsPage_ = on;
    showsPageKnown_ = true;
    if (Platform::installed()) platform().desktop().setBlank(this, !on);
}

void FrmWeb::SetWebLeft(double twips)
{
    webLeft_ = twips;
    placeWeb();
}

void FrmWeb::SetWebTop(double twips)
{
    webTop_ = twips;
    placeWeb();
}

void FrmWeb::placeWeb()
{
    // The view can be absent; when it is, only the stored offsets change.
    if (QWidget* v = Web->view())
        v->setGeometry(twipsToPixels(webLeft_, m_TwipsPerPixelX), twipsToPixels(webTop_, m_TwipsPerPixelY),
                       twipsToPixels(shared::ScreenWidth(), m_TwipsPerPixelX),
                       twipsToPixels(shared::ScreenHeight(), m_TwipsPerPixelY));
}

WebFeedGeometry FrmWeb::geometryTwips() const
{
    return {shared::FormLeft(this), shared::FormTop(this), shared::FormWidth(this), shared::FormHeight(this)};
}

void FrmWeb::setGeometryTwips(const WebFeedGeometry& g)
{
    const QPoint o = primaryOrigin();
    // Width and height are at least one pixel, so a held length that rounds to zero still gives a
    // window.
    setGeometry(o.x() + twipsToPixels(g.left, m_TwipsPerPixelX), o.y() + twipsToPixels(g.top, m_TwipsPerPixelY),
                std::max(1, twipsToPixels(g.width, m_TwipsPerPixelX)),
                std::max(1, twipsToPixels(g.height, m_TwipsPerPixelY)));
}

void FrmWeb::Timer2_Timer()
{
    OpenAppFile(kPageSettingsIni);
    const double v = number(QStringLiteral("Display"), QStringLiteral("OnTop"));
    // Half-even rounding: 1.4 gives 1 (on top), 0.5 gives 0 and 1.5 gives 2, neither on top.
    win->SetOnTop(convert::roundHalfEven(v) == 1);
    Timer2->setEnabled(false);
}

void FrmWeb::centrePanel()
{
    // A panel of 3855 by 255 twips, which is 257 by 17 pixels at 15 twips per pixel, centred in
    // the window.
    const int w = twipsToPixels(3855, m_TwipsPerPixelX), h = twipsToPixels(255, m_TwipsPerPixelY);
    picTxt->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    lblInfo->setGeometry(0, 0, w, h);
}

void FrmWeb::resizeEvent(QResizeEvent*) { centrePanel(); }

void FrmWeb::mousePressEvent(QMouseEvent* e)
{
    if (drag_) drag_->press(e->button());
}

void FrmWeb::mouseMoveEvent(QMouseEvent* e)
{
    if (!drag_) return;
    // The pointer is converted to twips so the drag helper can compare it with the form's size in
    // twips.
    const auto shape = drag_->pointerAt(e->position().x() * m_TwipsPerPixelX, e->position().y() * m_TwipsPerPixelY,
                                        shared::FormWidth(this), shared::FormHeight(this));
    if (shape) setCursor(*shape);
    drag_->pass();
}

void FrmWeb::mouseReleaseEvent(QMouseEvent*)
{
    if (drag_) drag_->pass();
}

void FrmWeb::Form_Unload(int&)
{
    frmPageSettings& settings = Forms::get<frmPageSettings>();
    // The dialog's own save runs before it is unloaded, so the current offsets and geometry are
    // written first.
    settings.btnSave_Click();
    Forms::unload<frmPageSettings>();
    // The window itself goes later; its timers and its extender go now, with the clock that made them.
    Timer2.reset();
    refresh_.reset();
    win.reset();
}

} // namespace station
