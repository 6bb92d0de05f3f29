#pragma once
// frmVideoAdSett ("Video Ad settinhs"): the video-ad list, the break settings and the break countdown. The rules
// live in videoad::VideoAdBreaks; this window lays out the controls (frmVideoAdSett_layout.cpp), mirrors the engine
// into them and hands the operator's actions to it. Once loaded it stays loaded: closing it only hides it, and the
// countdown and the rotation go on. The output window reaches NextAd through outputhooks::hooks().videoAdNextAd.
#include "ads/video_ad_breaks.h"
#include "platform/media_player.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace station {

class ListView;

class frmVideoAdSett : public QWidget {
public:
    frmVideoAdSett();
    ~frmVideoAdSett() override;

    void Form_Load();
    void Form_Unload(int& cancel);      // refused: the window hides and stays loaded

    // --- Offered to the other windows ---------------------------------------------------------------------------
    void NextAd() { breaks_->NextAd(); }
    void LoadSett();
    bool WriteAdInfo();                 // false when adinfo.ini could not be written
    // Timer1.Enabled as the control window switches it.
    void setCountdownOn(bool on) { breaks_->setCountdownOn(on); }
    videoad::VideoAdBreaks& breaks() { return *breaks_; }
    Timer& Timer1() { return breaks_->timer1(); }

    // --- Handlers, public so that tests can raise them as the operator would ------------------------------------
    void ListAd_Click();
    void CmbAdplay_Click();
    void CmbBreak_Click();
    void vkCommand1_Click();            // "Load Ad file"
    void vkCommand2_Click();            // "Save Ad file"
    void btnDelete_Click();             // "Delete Ad file"

    // --- Controls -------------------------------------------------------------------------------------------------
    QGroupBox* fraList = nullptr;       // "Video ad list"
    ListView* ListAd = nullptr;
    QPushButton* btnDelete = nullptr;
    QGroupBox* fraInfo = nullptr;       // "Ad's Infromation"
    QLineEdit *txtAdName = nullptr, *txtCompany = nullptr, *txtAddress = nullptr, *txtFileName = nullptr;
    QPushButton *vkCommand1 = nullptr, *vkCommand2 = nullptr;
    QGroupBox* fraPreview = nullptr;    // "Preview"
    std::unique_ptr<MediaPlayer> AdView;
    QGroupBox* fraSettings = nullptr;   // "Settings"
    QComboBox *CmbBreak = nullptr, *CmbAdplay = nullptr;
    QLineEdit* txtAdTime = nullptr;

    QString AdSourcePath;               // the video file last chosen with "Load Ad file"

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildDesign();                 // frmVideoAdSett_layout.cpp
    void wireHandlers();
    void showRemaining();
    void stopPreview();
    void watchOutput();

    std::unique_ptr<videoad::VideoAdBreaks> breaks_;
    QPointer<QObject> watchedOutput_;   // the output window whose going away ends a running break
    bool mirroring_ = false;            // the window is showing the engine's state: no handler runs
};

} // namespace station
