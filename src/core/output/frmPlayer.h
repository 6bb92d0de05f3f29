#pragma once
// frmPlayer: the output window the viewers see. A borderless window stacked from full-window layers (front to back):
// the video-ad layer PicVideoAd, the left side-ad panel PicSide, the parked up-next panel picNext, the online-stream
// layer picOnline, the crawler strip PicAd and the programme layer PicMedia. Other windows drive it through its
// public procedures and by setting its controls directly; it calls upwards only through outputhooks::hooks().
#include "core/output/cMonitors.h"
#include "platform/clock.h"
#include "platform/media_player.h"
#include "platform/movie_control.h"
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace station {

class CrawlerStrip;
class EndOfItem;
class FormExtender;
class MovieRetry;
class PanelReveal;

class frmPlayer : public QWidget {
    Q_OBJECT
public:
    frmPlayer();
    ~frmPlayer() override;

    // Runs once when the window is created (Forms::get): builds the controls and lays them out.
    void Form_Load();

    // --- Public procedures -------------------------------------------------------------------------------------
    // Hands the programme file to Player, which starts it at once (at startSeconds into it), then switches on the
    // playlist manager's position timer.
    void MainPlay(const QString& path, double startSeconds = 0);
    // While a video-ad break holds the programme, MainPlay loads the programme paused and silent (it must not play
    // under the ads); released, the programme so loaded plays.
    void holdProgramme(bool on);
    bool programmeHeld() const { return held_; }
    // Moves the window to the 1-based monitor of the enumeration and centres it in that monitor's work area.
    void MoveTo(int monitor);
    // Loads one crawler ad into the strip (header movie, scrolling picture, end movies; "" hides an end panel).
    void ViewAd(const QString& header, const QString& scroll, const QString& left, const QString& right);
    // Lays the strip out from the crawler values and puts the scrolling picture back at the strip's left edge.
    void SetHeight();
    // Shows and lays out the left side-ad panel (its width is the side-ad settings' own).
    void SideAd();
    // Gives the side panel's movie another ad: the ad up on the panel stays there until the new one has drawn.
    void showSideAd(const QString& path);

    // --- Layers and controls (owned by the window) --------------------------------------------------------------
    QWidget* PicMedia = nullptr;      // programme layer
    QWidget* PicAv = nullptr;         // empty black panel centred on the programme layer, behind Player
    QWidget* PicAd = nullptr;         // crawler strip
    QWidget* picOnline = nullptr;     // online-stream layer
    QWidget* picNext = nullptr;       // up-next panel, parked beyond the right edge
    QLabel* lblUpNext = nullptr;
    QWidget* PicSide = nullptr;       // left side-ad panel
    QWidget* PicVideoAd = nullptr;    // video-ad layer
    QLabel* lblChannelName = nullptr; // channel name on the online layer
    QLabel* Pic = nullptr;            // the strip's scrolling picture; sizes itself to the picture loaded

    std::unique_ptr<MediaPlayer> Player;        // programme
    std::unique_ptr<MediaPlayer> AdPlayer;      // video ads
    std::unique_ptr<MediaPlayer> PlayerOnline;  // online streams

    std::unique_ptr<MovieControl> Flash;        // strip header
    std::unique_ptr<MovieControl> FlashLeft;    // strip left end panel
    std::unique_ptr<MovieControl> FlashRight;   // strip right end panel
    std::unique_ptr<MovieControl> FlashSideAd;  // side-ad movie

    // Keeps the window on top when asked (masking) and records the window's place in Window.ini beside the
    // program, so that the output opens on the same monitor after a restart.
    std::unique_ptr<FormExtender> win;

    std::unique_ptr<Timer> Timer1;         // crawler scroll step: logical ticks of 15.625 ms (interval 1 ms)
    std::unique_ptr<Timer> Timer4;         // re-layout, 2000 ms, once after each load
    std::unique_ptr<Timer> TimerMedia;     // 500 ms one-shot after a programme item ended
    std::unique_ptr<Timer> TimerAdPlayer;  // 500 ms one-shot after a video ad ended

    // --- Strip position -----------------------------------------------------------------------------------------
    // The scrolling picture's left edge in twips (the strip moves it in steps smaller than a pixel).
    double PicLeft() const { return picLeft_; }
    void setPicLeft(double twips);

    // The painter of the strip (display-rate frames between the scroll ticks).
    CrawlerStrip* crawlerStrip() const { return strip_.get(); }

    // Whether the window is maximised on its monitor (it opens maximised).
    bool isMaximised() const;
    void setMaximised(bool on);

    // Event handlers, public so that tests and the windows above can raise them as the window system would.
    void Player_MediaChange();
    void AdPlayer_MediaChange();
    void Player_PositionChange();
    void TimerMedia_Timer();
    void TimerAdPlayer_Timer();
    void Timer1_Timer();
    void Timer4_Timer();
    void picNext_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    friend class CrawlerStrip;
    void LoadLayout();
    void nameRecordFile();
    QRect ownMonitor() const;   // the monitor the window mostly lies on; (0, 0) and empty when it lies on none
    void restack();
    void placeCoveringLayers();
    void placeStrip();   // across the window's width on its bottom edge, with its header and ends
    void stripPressed(QMouseEvent* e);
    void stripMoved(QMouseEvent* e);
    void stripReleased(QMouseEvent* e);

    double picLeft_ = 0;                    // twips
    std::unique_ptr<cMonitors> monitors_;   // made by the first MoveTo
    std::unique_ptr<CrawlerStrip> strip_;   // paints the strip at the display rate
    std::unique_ptr<PanelReveal> sideReveal_;   // keeps the side panel off the screen until its movie draws
    std::unique_ptr<MovieRetry> headerRetry_;   // the strip's header is the station's own
    std::vector<std::unique_ptr<PanelReveal>> stripReveals_;   // the strip's header and end panels, likewise
    std::unique_ptr<EndOfItem> programmeEnd_, adEnd_;   // what follows an ended programme and an ended video ad
    QRect normalGeometry_;                  // pixels, the size and place when not maximised
    QPoint dragStart_, stripStart_;         // dragging the strip
    bool dragging_ = false;
    bool held_ = false;                     // holdProgramme
    bool playWhenReleased_ = false;         // a programme was started while held
};

// frmOutputSett: a small placement panel the program carries but never opens. Its own monitor list is never
// created, so its buttons find no monitor.
class frmOutputSett : public QWidget {
    Q_OBJECT
public:
    frmOutputSett();
    void Form_Load() {}
    void MoveTo(int monitor);
    void cmdMove_Click();
    void cmdCentre_Click();
    void cmdMaximise_Click();
    QComboBox* cboMonitors = nullptr;
    QPushButton* cmdMove = nullptr;
    QPushButton* cmdCentre = nullptr;
    QPushButton* cmdMaximise = nullptr;

private:
    std::unique_ptr<cMonitors> m_Monitors;   // never made
};

} // namespace station
