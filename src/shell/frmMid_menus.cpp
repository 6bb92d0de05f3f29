// The control window's menu: the table of entries, and the handlers of the entries that are no feature switch.
#include "ads/frmAdSett.h"
#include "ads/frmVideoAdSett.h"
#include "core/output/frmPlayer.h"
#include "core/playlist/frmPlaylist.h"
#include "core/shared/shared.h"
#include "feature_switches.h"
#include "frmAbout.h"
#include "frmMid.h"
#include "frmSettings.h"
#include "overlays/frmFlashAdSett.h"
#include "overlays/frmLeftSideAdSett.h"
#include "overlays/frmBreakingNews.h"
#include "overlays/overlay_sett.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include "webfeed/frmOnline.h"
#include "webfeed/frmPageSettings.h"
#include <QAction>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace station {

namespace {

// Bit flags combined in MenuRow::flags. buildMenus applies each one on its own, so Hidden |
// Disabled both hides an entry and greys it.
enum : unsigned { Hidden = 1, Disabled = 2, Checkable = 4 };

// One row of kMenu. A row becomes a submenu when the next row is deeper, and otherwise a plain
// entry or a separator. A row at depth d is added to parents[d - 1], so depth may rise by at most
// one from one row to the next and must stay below 4.
struct MenuRow {
    int depth;             // 0 for the menu bar
    const char* caption;   // "-" is a separator
    // The key for mnu(), menuOf(), click() and handlers_, and the object name of the created
    // action or menu. findSwitch also matches it against the feature switches. Names must differ
    // from row to row.
    const char* name;
    const char* shortcut;  // "" for none
    // A combination of Hidden, Disabled and Checkable; 0 gives a visible, enabled, plain entry.
    unsigned flags;
};

// Every entry, in menu order; the depth gives the nesting.
const MenuRow kMenu[] = {
    {0, "&File", "mnuFile", "", 0},
    {1, "Turn off monitor", "mnuTurnOffMonitor", "", Hidden | Disabled},
    {1, "Hide me", "mnuHideMe", "Ctrl+H", 0},
    {1, "Exit", "mnuExit", "Ctrl+X", 0},
    {0, "&Broadcast", "mnuPlayer", "", 0},
    {1, "Playlist manager", "mnuPlayList", "Ctrl+P", 0},
    {0, "&Advertisment", "mnuAd", "", 0},
    {1, "Show Ads", "mnuShowHideAd", "", 0},
    {2, "Show crawlers Ad", "mnuShowCrawlersAd", "", Checkable},
    {2, "Show video Ad", "mnuShowVideoAd", "", Checkable},
    {2, "Show flash Ad", "mnuShowFlashAd", "", Checkable},
    {2, "Show left side Ad", "mnuLeftsideAd", "", Checkable},
    {1, "Ad Settings", "mnuAdSettings", "", 0},
    {2, "Crawlers  Ad settings", "mnuScorlAsSettings", "", 0},
    {2, "Video Ad settings", "mnuVideoAdSettings", "", 0},
    {2, "Flash Ad settings", "mnuFlashAd", "", 0},
    {2, "Left side Ad settings", "mnuLeftsideAdsettings", "", 0},
    {0, "&Logo", "mnuLogo", "", 0},
    {1, "Show logo", "mnuShowLogo", "", Checkable},
    {1, "Logo settings", "mnuFlashLogo", "", 0},
    {0, "Stiker", "MnuStiker", "", 0},
    {1, "Show stiker", "mnuShowStiker", "", Checkable},
    {1, "Settings", "MnuStikerSettings", "", 0},
    {0, "&Clock", "mnuClock", "", 0},
    {1, "Show clock", "mnuShowClock", "", Checkable},
    {1, "Clock settings", "mnuClockSettings", "", 0},
    {0, "&Web feed", "mnuWebfeed", "", 0},
    {1, "Show web feed", "mnuShowWebFeed", "", Checkable},
    {1, "Settings", "mnuWebfeedSetttings", "", 0},
    {0, "Breaking nws", "mnuBreakingNews", "", Hidden},
    {1, "Show", "mnuBreakingNewsShow", "", Checkable},
    {1, "Settings", "mnuBreakingNewsSettings", "", 0},
    {0, "&Online channels", "nmuOnlineChannel", "", 0},
    {1, "TV channels", "mnuTVChannel", "", 0},
    {1, "Radio channel", "nmuRadioChannel", "", 0},
    {0, "&Display", "mnuOutput", "", 0},
    {1, "Show output", "mnuOutputWindow", "F4", Checkable},
    {1, "Output  to secondary display (TV)", "mnuMonitor2", "F5", Checkable},
    {1, "Musking", "mnuMasking", "", Checkable},
    {0, "&Tools", "mnuTools", "", 0},
    {1, "Flash animation tools", "mnuFlashAnimationTools", "", 0},
    {2, "SWF Easy", "mnuSWF(0)", "", 0},
    {2, "Flash Intro Banner Maker", "mnuSWF(1)", "", 0},
    {2, "SWFText", "mnuSWF(2)", "", 0},
    {1, "Video converter", "mnuVideoConverter", "", Hidden},
    {2, "Any DVD Converter", "mnuVideoConvert(0)", "", 0},
    {2, "Format Factory", "mnuVideoConvert(1)", "", 0},
    {1, "Remote comtrol", "mnuRemute", "", 0},
    {2, "Teamviewer", "mnuTeamviewer", "", 0},
    {1, "Settings", "mnuSettings", "", 0},
    {0, "&Help", "mnuHelp", "", 0},
    {1, "Help", "mnuHelp2", "", Disabled},
    {1, "Quick support", "mnuQuicksupport", "", 0},
    {1, "Ahout", "mnuAbout2", "", 0},
    {0, "Tray", "mnuTray", "", Hidden},
    {1, "Show me", "mnuShow", "", 0},
    {1, "About", "mnuTrayAbout", "", 0},
    {1, "-", "mnuSpace", "", 0},
    {1, "Exit", "mnuTrayExit", "", 0},
};

// Qt ticks or unticks a checkable entry by itself before its handler runs. A switch that changes nothing (a feature
// not there yet, an internet feature while offline) would keep that mark, so after every click the mark is set
// from the feature's own state.
void showMark(frmMid& m, const QString& name)
{
    // Separators, submenus and unknown names have no mark to set.
    QAction* a = m.mnu(name);
    if (!a || !a->isCheckable()) return;
    // A feature switch's mark comes from its flag on the control window, and masking's from
    // m_Masking. Any other checkable entry keeps the state Qt gave it.
    if (const FeatureSwitch* s = findSwitch(name)) a->setChecked(s->flag(m));
    else if (name == QLatin1String("mnuMasking")) a->setChecked(m.m_Masking);
}

// The internet entries ask the connectivity test first; offline they only say so. True when refused.
bool refuseOffline(frmMid& m)
{
    // Connected: nothing is shown, and the caller goes on to open its dialog.
    if (m.netCon()) return false;
    platform().dialogs().msgBox(kNoInternetMsg, MsgButtons::OK, MsgIcon::None, kAppTitle);
    return true;
}

// A dialog chosen from the menu comes up at its designed size, in front of the other child windows, and active. A
// dialog that start-up loaded hidden was taken into the client area while hidden: its frame was made for no content
// at all, and showing it would squeeze the dialog into a bare title bar. Its designed size is the size it has before
// it is first shown there.
void present(frmMid& m, QWidget* w)
{
    // Stored once per widget as a dynamic property on the first present(). Later calls reuse it
    // even after the operator has resized the dialog.
    static const char* const kDesigned = "designedSize";
    if (!w->property(kDesigned).isValid()) w->setProperty(kDesigned, w->size());
    const QSize designed = w->property(kDesigned).toSize();
    w->show();
    // A dialog in this client area has a QMdiSubWindow as its parent. Any other dialog is only
    // raised and activated.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (sub && sub->mdiArea() == m.mdiArea) {
        // A minimised sub-window is restored first, so that the resize and activation below act on
        // a visible frame.
        if (sub->isMinimized()) sub->showNormal();
        // Grows the frame by the content's shortfall and never shrinks it. For example, frame
        // 200×30 around content 180×0 with designed 400×300: expandedTo gives 400×300, so the
        // frame becomes 420×330 and keeps its own border thickness.
        if (w->width() < designed.width() || w->height() < designed.height())
            sub->resize(sub->size() + designed.expandedTo(w->size()) - w->size());
        m.mdiArea->setActiveSubWindow(sub);
        sub->raise();
    } else {
        w->raise();
    }
    // Activation comes after raising, so keyboard focus lands in the dialog just brought to the
    // front.
    w->activateWindow();
}

} // namespace

// Walks kMenu once, in order. parents[d] holds the last submenu opened at depth d, and the rows
// that follow at depth d + 1 are added to it.
void frmMid::buildMenus()
{
    // Room for depths 0 to 3; kMenu goes no deeper than 2.
    QMenu* parents[4] = {};
    const int n = int(std::size(kMenu));
    for (int i = 0; i < n; ++i) {
        const MenuRow& r = kMenu[i];
        const QString name = QString::fromLatin1(r.name);
        const QString caption = QString::fromLatin1(r.caption);
        // For example, "mnuFile" (depth 0) is followed by a depth-1 row, so it becomes a menu-bar
        // menu. "mnuHideMe" is followed by another depth-1 row, so it becomes a plain entry. The
        // last row never has children.
        const bool hasChildren = i + 1 < n && kMenu[i + 1].depth > r.depth;
        QAction* action = nullptr;
        if (hasChildren) {
            // The submenu's own action receives the flags below. A Hidden submenu row such as
            // "mnuTray" therefore stays off the menu bar, while menuOf still returns it for the
            // tray's popup.
            QMenu* m = r.depth == 0 ? menuBar()->addMenu(caption) : parents[r.depth - 1]->addMenu(caption);
            m->setObjectName(name);
            parents[r.depth] = m;
            // menus_ holds submenus only; actions_ below holds every row, submenus and separators
            // included.
            menus_.insert(name, m);
            action = m->menuAction();
        } else if (caption == QLatin1String("-")) {
            // A separator gets no handler, but it still gets its name and an entry in actions_.
            action = parents[r.depth - 1]->addSeparator();
        } else {
            action = r.depth == 0 ? menuBar()->addAction(caption) : parents[r.depth - 1]->addAction(caption);
            const QString key = QString::fromLatin1(r.name);
            // Every leaf entry, including the feature switches, is routed through click() by its
            // name.
            connect(action, &QAction::triggered, this, [this, key] { click(key); });
        }
        action->setObjectName(name);
        // An empty string means no shortcut. The others use QKeySequence's portable text, such as
        // "Ctrl+H" or "F4".
        if (*r.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(r.shortcut)));
        if (r.flags & Checkable) action->setCheckable(true);
        if (r.flags & Hidden) action->setVisible(false);
        if (r.flags & Disabled) action->setEnabled(false);
        // QHash::insert replaces, so a repeated name would leave only the later action reachable
        // through mnu().
        actions_.insert(name, action);
    }
}

// Both lookups return null for an unknown name.
QAction* frmMid::mnu(const QString& name) const { return actions_.value(name); }
QMenu* frmMid::menuOf(const QString& name) const { return menus_.value(name); }

// A feature switch takes precedence over a handler registered under the same name. Otherwise the
// handler table is used, and a missing or empty function does nothing.
void frmMid::click(const QString& name)
{
    if (const FeatureSwitch* s = findSwitch(name)) {
        Switch(*s);
    } else {
        auto it = handlers_.constFind(name);
        if (it != handlers_.constEnd() && *it) (*it)();
    }
    // Runs last, so the mark reflects the state left by the switch or handler. For example, it
    // reads m_Masking after mnuMasking_Click has flipped it.
    showMark(*this, name);
}

// Fills handlers_, keyed by menu name. click() looks the table up only when an entry fires, so
// this may run before or after buildMenus.
void frmMid::wireHandlers()
{
    // Wraps the name as a QString key; registering a name twice keeps the later function.
    auto on = [this](const char* name, std::function<void()> f) { handlers_.insert(QString::fromLatin1(name), f); };
    on("mnuTurnOffMonitor", [this] { TurnOffMonitor(); });
    on("mnuHideMe", [this] { mnuHideMe_Click(); });
    // The menu-bar Exit and the tray menu's Exit share the same confirmation.
    on("mnuExit", [] { shared::ConfirmExit(); });
    on("mnuTrayExit", [] { shared::ConfirmExit(); });
    on("mnuPlayList", [this] { present(*this, &child<frmPlaylist>()); });
    on("mnuMasking", [this] { mnuMasking_Click(); });
    on("mnuSettings", [this] { present(*this, &child<frmSettings>()); });
    on("mnuScorlAsSettings", [this] { present(*this, &child<frmAdSett>()); });
    on("mnuVideoAdSettings", [this] { present(*this, &child<frmVideoAdSett>()); });
    on("mnuFlashAd", [this] { present(*this, &child<frmFlashAdSett>()); });
    on("mnuLeftsideAdsettings", [this] { present(*this, &child<frmLeftSideAdSett>()); });
    on("mnuFlashLogo", [this] { present(*this, &child<frmLogoSett>()); });
    on("MnuStikerSettings", [this] { present(*this, &child<frmStikerSett>()); });
    on("mnuClockSettings", [this] { present(*this, &child<frmClockSett>()); });
    on("mnuBreakingNewsSettings", [this] { present(*this, &Forms::get<frmBreakingNewsSett>()); });
    on("mnuAbout2", [this] { present(*this, &Forms::get<frmAbout>()); });
    on("mnuTrayAbout", [this] { present(*this, &Forms::get<frmAbout>()); });
    on("mnuShow", [this] { show(); });
    // Same offline refusal as refuseOffline, written inline.
    on("mnuWebfeedSetttings", [this] {
        if (!netCon()) {
            platform().dialogs().msgBox(kNoInternetMsg, MsgButtons::OK, MsgIcon::None, kAppTitle);
            return;
        }
        present(*this, &child<frmPageSettings>());
    });

    // Tool paths are relative and resolved through platform().path().
    on("mnuSWF(0)", [this] { runTool(QStringLiteral("Tools/SWF Easy.exe")); });
    on("mnuSWF(1)", [this] { runTool(QStringLiteral("Tools/FlashMaker.exe")); });
    on("mnuSWF(2)", [this] { runTool(QStringLiteral("Tools/SWFText.exe")); });
    on("mnuVideoConvert(0)", [this] { runTool(QStringLiteral("Tools/DVDConverter.exe")); });
    on("mnuVideoConvert(1)", [this] { runTool(QStringLiteral("Tools/FormatFactory.exe")); });
    // One function serves both remote-control entries and is stored under two names.
    auto remote = [this] {
        if (!netCon()) {
            platform().dialogs().msgBox(kNoInternetMsg, MsgButtons::OK, MsgIcon::None, kAppTitle);
            return;
        }
        runTool(QStringLiteral("Tools/Tolquin.exe"));
    };
    on("mnuTeamviewer", remote);
    on("mnuQuicksupport", remote);
    // refuseOffline returns true once it has shown the offline message, so the dialog opens only
    // when connected.
    on("mnuTVChannel", [this] {
        if (!refuseOffline(*this)) present(*this, &child<frmOnlineTV>());
    });
    on("nmuRadioChannel", [this] {
        if (!refuseOffline(*this)) present(*this, &child<frmOnlineRadio>());
    });
}

// A tool is started and left alone; a missing one starts nothing and says nothing.
void frmMid::runTool(const QString& sub) { platform().desktop().startProcess(platform().path(sub), {}); }

// Only hides the window; Ctrl+M, the tray's "Show me" and activating the tray icon all call show()
// again.
void frmMid::mnuHideMe_Click() { hide(); }

// Toggles the output window between two layouts, and m_Masking records which one is current. One
// is a strip as tall as PicAd, pinned to the bottom of the screen and kept on top. The other is a
// normal-height window centred on the screen.
void frmMid::mnuMasking_Click()
{
    frmPlayer& out = Forms::get<frmPlayer>();
    // Window positions go through shared::SetFormTop in twips, so pixel heights are converted with
    // the vertical twips-per-pixel ratio.
    const double tpp = shared::TwipsPerPixelY();
    if (!m_Masking) {
        // A maximised window cannot take a height; it is put back to its normal state first.
        if (out.isMaximised()) out.setMaximised(false);
        // The window shrinks to exactly PicAd's height, and PicAd is moved to the top-left so that
        // only it shows.
        out.resize(out.width(), out.PicAd->height());
        out.PicAd->move(0, 0);
        // Top equals screen height minus strip height, both in twips. For example, at 15 twips per
        // pixel, a 60-pixel PicAd is 900 twips, so on an 11520-twip screen the top is 10620.
        shared::SetFormTop(&out, shared::ScreenHeight() - pixelsToTwips(out.PicAd->height(), tpp));
        platform().desktop().keepOnTop(&out, true);
        OnTopSet();
        m_Masking = true;
        mnu(QStringLiteral("mnuMasking"))->setChecked(true);
    } else {
        // Back to a fixed height of 11520 twips, which is 768 pixels at 15 twips per pixel.
        out.resize(out.width(), twipsToPixels(11520, tpp));
        platform().desktop().keepOnTop(&out, false);
        mnu(QStringLiteral("mnuMasking"))->setChecked(false);
        // Centring uses the new size, so it has to follow the resize.
        shared::SetFormTop(&out, (shared::ScreenHeight() - shared::FormHeight(&out)) / 2);
        shared::SetFormLeft(&out, (shared::ScreenWidth() - shared::FormWidth(&out)) / 2);
        m_Masking = false;
    }
}

} // namespace station
