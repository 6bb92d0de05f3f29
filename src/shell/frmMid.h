#pragma once
// frmMid: the operator's control window. One main window with the station's whole menu, the button strip with
// "Start broadcast" and "Stop broadcast", a status bar written every second, a tray icon and four system-wide hot
// keys. Its close box only hides it; the program ends through Exit. The feature dialogs, the playlist manager and the
// system settings live inside its client area.
//
// The window is split by concern: frmMid.cpp (design, load, LoadSett, child windows), frmMid_menus.cpp (the menu
// table and the plain entries), feature_switches.cpp (the switch table), frmMid_status.cpp (status bar),
// frmMid_tray.cpp (tray, close, hide), frmMid_hotkeys.cpp (hot keys, monitor power), frmMid_playlist.cpp (the
// playlist manager's entries).
#include "platform/clock.h"
#include "platform/controls_tray.h"
#include "platform/forms.h"
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;

namespace station {

class StatusBar;
struct FeatureSwitch;

// True while the output window is shown ([Output] Show).
extern bool OutputShown;

// Shows (true) or hides (false) the desktop's taskbar.
void ShowTaskbar(bool show);

class frmMid : public QMainWindow {
    Q_OBJECT
public:
    frmMid();
    ~frmMid() override;

    // MDIForm_Load: binds Settings.ini, applies it, writes the start-with-login entry, sets the tray tooltip,
    // registers the hot keys, switches the screen saver off, drops the minimise box and sets the title.
    void Form_Load();
    void MDIForm_Load() { Form_Load(); }
    // Applies Settings.ini row by row.
    void LoadSett();
    // Places the output window on monitor 2 when m_Monitor2, else on monitor 1.
    void MoveTo();
    // Whether the PC has an internet connection (false when the question fails).
    bool netCon();
    // Puts the overlay windows that are on top again (after masking).
    void OnTopSet();

    // State flags: all false at load, set by LoadSett and flipped by the switches.
    bool m_Monitor2 = false, m_Logo = false, m_Clock = false, m_Stiker = false, m_BreakingNews = false,
         m_CrawlerAd = false, m_FlashAd = false, m_LeftSideAd = false, m_WebFeed = false, m_VideoAd = false,
         m_Masking = false;
    bool AllowClose = false;   // nothing sets it: closing only hides

    // --- Menu ---------------------------------------------------------------------------------------------------
    // The entry of that name ("mnuShowLogo", "mnuSWF(1)"); nullptr when there is none. A sub-menu's entry is its
    // menu action.
    QAction* mnu(const QString& name) const;
    QMenu* menuOf(const QString& name) const;
    // Runs the entry's click handler, as a click on it would.
    void click(const QString& name);
    // The switch pattern of one feature (flag, check mark, windows, stored value).
    void Switch(const FeatureSwitch& s);
    void mnuMasking_Click();

    // --- Controls -----------------------------------------------------------------------------------------------
    QWidget* Picture1 = nullptr;           // button strip
    QPushButton* ThemedButton5 = nullptr;  // "Start broadcast"
    QPushButton* ThemedButton6 = nullptr;  // "Stop broadcast"
    StatusBar* Panel = nullptr;
    QMdiArea* mdiArea = nullptr;
    std::unique_ptr<Timer> Timer1;         // status line, 1000 ms
    std::unique_ptr<TrayIcon> Tray;

    // --- Handlers -----------------------------------------------------------------------------------------------
    void Timer1_Timer();
    void ShowStatus();
    void OnHotKey(int id);
    void TurnOffMonitor();
    // A close of any kind is refused (cancel set) while AllowClose is false: the window hides to the tray.
    void MDIForm_QueryUnload(int& cancel, int reason);
    void Tray_Activate();
    void Tray_MouseUp(int button);
    void Picture1_Click();
    void ThemedButton5_Click();
    void ThemedButton6_Click();
    void mnuHideMe_Click();

    // The child windows (the feature dialogs, the playlist manager, the system settings) live inside the client
    // area; loading or showing one brings the control window up. Returns the window, loaded.
    template <class T>
    T& child()
    {
        const bool fresh = !Forms::isLoaded<T>();
        T& w = Forms::get<T>();
        adoptChild(&w);
        if (fresh) bringUp();
        return w;
    }
    void adoptChild(QWidget* w);
    // Makes a hidden control window visible.
    void bringUp();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildDesign();
    void buildMenus();
    void wireHandlers();
    void registerHotKeys();
    void removeMinimiseBox();
    void RegisterAutoRun();
    void applyStartRow(const FeatureSwitch& s);
    void reportStartRows();   // what LoadSett cannot take from Settings.ini, on standard error
    void runTool(const QString& sub);
    void resumeLastPlay();

    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, std::function<void()>> handlers_;
};

} // namespace station
