#include "feature_switches.h"
#include "ads/frmAdSett.h"
#include "ads/frmVideoAdSett.h"
#include "core/output/frmPlayer.h"
#include "core/output/twips_geometry.h"
#include "frmMid.h"
#include "overlays/frmBreakingNews.h"
#include "overlays/frmFlashAdSett.h"
#include "overlays/frmLeftSideAdSett.h"
#include "overlays/overlay_window.h"
#include "core/shared/form_extender.h"
#include "platform/forms.h"
#include "webfeed/FrmWeb.h"

namespace station {

namespace {

frmPlayer& output() { return Forms::get<frmPlayer>(); }

void showOutput(frmMid&) { output().show(); }
void unloadOutput(frmMid&) { Forms::unload<frmPlayer>(); }
void placeOutput(frmMid& m) { m.MoveTo(); }

void crawlerOn(frmMid&)
{
    output().PicAd->setVisible(true);
    output().Timer1->setEnabled(true);
}

void crawlerOff(frmMid&)
{
    output().PicAd->setVisible(false);
    output().Timer1->setEnabled(false);
}

// The crawler rotation lives in its settings dialog, which start-up loads hidden in either case; loading a child
// window brings the control window up.
void crawlerEngineLoaded(frmMid& m) { m.child<frmAdSett>().hide(); }

// The break countdown lives in the video-ad settings, loaded hidden (a child window: the control window comes up).
void videoAdOn(frmMid& m) { m.child<frmVideoAdSett>().setCountdownOn(true); }

// Switched off, the countdown stops (a running break plays to its end) and the dialog hides but stays loaded.
void videoAdOff(frmMid&)
{
    if (!Forms::isLoaded<frmVideoAdSett>()) return;
    Forms::get<frmVideoAdSett>().setCountdownOn(false);
    Forms::unload<frmVideoAdSett>();
}

// An overlay switch: shown on, unloaded off; after masking its window is put on top again.
template <class W>
FeatureSwitch overlay(const char* menu, const char* section, bool& (*flag)(frmMid&))
{
    FeatureSwitch s;
    s.menu = QString::fromLatin1(menu);
    s.section = QString::fromLatin1(section);
    s.key = QStringLiteral("Show");
    s.flag = flag;
    s.on = s.startOn = [](frmMid&) { Forms::get<W>().show(); };
    s.off = [](frmMid&) { Forms::unload<W>(); };
    s.onTop = [](frmMid&) {
        if (Forms::isLoaded<W>()) Forms::get<W>().win->SetOnTop(true);
    };
    return s;
}

// The Flash-ad rotation lives in its settings dialog: referring to it loads it (hidden, as a child window).
void flashAdOn(frmMid& m)
{
    Forms::get<frmFlashAdShow>().show();
    m.child<frmFlashAdSett>().rotation().setRunning(true);
    m.child<frmFlashAdSett>().holdOffAirWithoutCategory();
}

void flashAdOff(frmMid& m)
{
    m.child<frmFlashAdSett>().rotation().setRunning(false);
    Forms::unload<frmFlashAdShow>();
    Forms::unload<frmFlashAdSett>();   // refused: the dialog only hides
}

void sidePanelOn(frmMid&)
{
    output().PicSide->setVisible(true);
    output().SideAd();
}

// The programme gets the whole width back.
void sidePanelOff(frmMid&)
{
    frmPlayer& out = output();
    out.PicSide->setVisible(false);
    if (out.Player) {
        tw::setWidth(out.Player->view(), tw::Width(&out));
        tw::setLeft(out.Player->view(), 0);
    }
}

// Shown and at once hidden: the dialog is loaded (its load restores the rotation when the side ad is on).
void sideAdEngineLoaded(frmMid& m) { m.child<frmLeftSideAdSett>().hide(); }

std::vector<FeatureSwitch> makeTable()
{
    std::vector<FeatureSwitch> t;

    FeatureSwitch monitor2;
    monitor2.menu = QStringLiteral("mnuMonitor2");
    monitor2.section = QStringLiteral("Output");
    monitor2.key = QStringLiteral("Monitor2");
    monitor2.flag = [](frmMid& m) -> bool& { return m.m_Monitor2; };
    monitor2.afterWrite = placeOutput;
    monitor2.startOn = placeOutput;
    monitor2.startOff = [](frmMid& m) {
        unloadOutput(m);
        Forms::unload<frmAdSett>();   // refused: the crawler dialog only hides
        placeOutput(m);
    };
    t.push_back(monitor2);

    t.push_back(overlay<FrmLogoShow>("mnuShowLogo", "logo", [](frmMid& m) -> bool& { return m.m_Logo; }));
    t.push_back(overlay<frmClockShow>("mnuShowClock", "Clock", [](frmMid& m) -> bool& { return m.m_Clock; }));
    t.push_back(overlay<frmStikerShow>("mnuShowStiker", "Stiker", [](frmMid& m) -> bool& { return m.m_Stiker; }));

    FeatureSwitch out;
    out.menu = QStringLiteral("mnuOutputWindow");
    out.section = QStringLiteral("Output");
    out.key = QStringLiteral("Show");
    out.flag = [](frmMid&) -> bool& { return OutputShown; };
    out.on = showOutput;
    out.off = unloadOutput;
    out.afterWrite = placeOutput;
    out.startOn = showOutput;
    t.push_back(out);

    FeatureSwitch news = overlay<frmBreakingNews>("mnuBreakingNewsShow", "BreakingNews",
                                                  [](frmMid& m) -> bool& { return m.m_BreakingNews; });
    news.onTop = nullptr;   // masking does not raise the ticker
    t.push_back(news);

    FeatureSwitch crawler;
    crawler.menu = QStringLiteral("mnuShowCrawlersAd");
    crawler.section = QStringLiteral("AdSettings");
    crawler.key = QStringLiteral("Show");
    crawler.flag = [](frmMid& m) -> bool& { return m.m_CrawlerAd; };
    crawler.on = crawlerOn;
    crawler.off = crawlerOff;
    crawler.startOn = [](frmMid& m) {
        crawlerOn(m);
        crawlerEngineLoaded(m);
    };
    crawler.startOff = [](frmMid& m) {
        crawlerOff(m);
        crawlerEngineLoaded(m);
    };
    t.push_back(crawler);

    FeatureSwitch flashAd =
        overlay<frmFlashAdShow>("mnuShowFlashAd", "FlashAd", [](frmMid& m) -> bool& { return m.m_FlashAd; });
    flashAd.on = flashAdOn;
    flashAd.off = flashAdOff;
    flashAd.startOn = [](frmMid& m) {
        Forms::get<frmFlashAdShow>().show();
        m.child<frmFlashAdSett>().hide();
    };
    flashAd.startOff = [](frmMid&) { Forms::unload<frmFlashAdShow>(); };
    t.push_back(flashAd);

    FeatureSwitch sideAd;
    sideAd.menu = QStringLiteral("mnuLeftsideAd");
    sideAd.section = QStringLiteral("LeftSideAd");
    sideAd.key = QStringLiteral("Show");
    sideAd.flag = [](frmMid& m) -> bool& { return m.m_LeftSideAd; };
    sideAd.on = [](frmMid& m) {
        sideAdEngineLoaded(m);
        m.child<frmLeftSideAdSett>().rotation().setRunning(true);
        sidePanelOn(m);
        m.child<frmLeftSideAdSett>().holdOffAirWithoutCategory();
    };
    sideAd.off = sidePanelOff;
    sideAd.startOn = [](frmMid& m) {
        sidePanelOn(m);
        sideAdEngineLoaded(m);
    };
    sideAd.startOff = [](frmMid& m) {
        Forms::unload<frmLeftSideAdSett>();   // refused when loaded: the dialog only hides
        sidePanelOff(m);
    };
    t.push_back(sideAd);
    FeatureSwitch web;
    web.menu = QStringLiteral("mnuShowWebFeed");
    web.section = QStringLiteral("WebFeed");
    web.key = QStringLiteral("Show");
    web.flag = [](frmMid& m) -> bool& { return m.m_WebFeed; };
    web.needsInternet = true;
    web.on = [](frmMid&) { Forms::get<FrmWeb>().show(); };
    web.off = [](frmMid&) { Forms::unload<FrmWeb>(); };
    web.startOn = web.on;
    web.startOff = web.off;
    web.onTop = [](frmMid&) { Forms::get<FrmWeb>().win->SetOnTop(true); };
    t.push_back(web);

    FeatureSwitch video;
    video.menu = QStringLiteral("mnuShowVideoAd");
    video.section = QStringLiteral("VideoAd");
    video.key = QStringLiteral("Show");
    video.flag = [](frmMid& m) -> bool& { return m.m_VideoAd; };
    video.on = videoAdOn;
    video.off = videoAdOff;
    video.startOn = videoAdOn;
    t.push_back(video);
    return t;
}

} // namespace

const std::vector<FeatureSwitch>& featureSwitches()
{
    static const std::vector<FeatureSwitch> table = makeTable();
    return table;
}

const FeatureSwitch* findSwitch(const QString& menu)
{
    for (const auto& s : featureSwitches())
        if (s.menu == menu) return &s;
    return nullptr;
}

} // namespace station
