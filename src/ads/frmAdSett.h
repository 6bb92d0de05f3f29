#pragma once
// frmAdSett ("Crawlers Ad settings"): the crawler ads. Loaded hidden at start-up and never unloaded (a close only
// hides it), because the rotation lives here: the output window's strip asks it for the next ad each time its
// picture has left the strip. The rules are in crawler::CrawlerRotation (the list and the steps) and
// crawler::CrawlerAdEditor (the operator's side); this window builds the controls (frmAdSett.cpp), mirrors the
// rotation into them and hands the operator's actions on (frmAdSett_wiring.cpp).
#include "crawler_ad_editor.h"
#include "crawler_rotation.h"
#include "platform/movie_control.h"
#include "platform/qt/controls.h"
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace station {

class FormExtender;

class frmAdSett : public QWidget {
public:
    frmAdSett();
    ~frmAdSett() override;

    void Form_Load();
    void Form_Unload(int& cancel);   // refused: the window hides and stays loaded

    // --- Offered to the other windows ---------------------------------------------------------------------------
    void NextAd() { rotation_->NextAd(); }
    void LoadSett();
    void LoadAda(const QString& name) { rotation_->LoadAda(name); }
    void ListAd_Click() { rotation_->ListAd_Click(); }
    crawler::CrawlerRotation& rotation() { return *rotation_; }
    crawler::CrawlerAdEditor& editor() { return *editor_; }

    // --- Controls -------------------------------------------------------------------------------------------------
    // "Load new Ad"
    QPushButton *btnHeader = nullptr, *btnLoadScorl = nullptr, *btnLoadLeft = nullptr, *btnLoadRight = nullptr;
    std::unique_ptr<MovieControl> FlashHeader, FlashLeft, FlashRight;
    QLabel* picScorl = nullptr;
    QLineEdit *txtAdName = nullptr, *txtCompany = nullptr, *txtAddress = nullptr;
    DTDatePicker *dpStartDate = nullptr, *dpEndDate = nullptr;
    QPushButton *LoadAd = nullptr, *btnView = nullptr;
    // "Ads"
    ListView* ListAd = nullptr;
    QPushButton *cmdRemove = nullptr, *btnPlay = nullptr;
    // "Ad's properties" and "Settings"
    QCheckBox *chkAdActive = nullptr, *chkView = nullptr, *chkShowAd = nullptr;
    Slider *SldSpeed = nullptr, *sldHeight = nullptr, *sldSide = nullptr, *SldAdTop = nullptr;
    QLabel *lblSpeed = nullptr, *lblHeight = nullptr, *lblWidth = nullptr, *lblAdTop = nullptr;
    QIcon imgPlay, imgStop;
    std::unique_ptr<FormExtender> win;

    // The operator's check-box clicks (public so that tests can click as the operator does).
    void chkAdActive_Click();
    void chkView_Click();
    void chkShowAd_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildDesign();          // frmAdSett.cpp
    void wire();                 // frmAdSett_wiring.cpp
    void showLoaded(const crawler::LoadedAd& ad);
    void fillList();
    crawler::NewAd newAd() const;

    std::unique_ptr<crawler::CrawlerRotation> rotation_;
    std::unique_ptr<crawler::CrawlerAdEditor> editor_;
    bool loading_ = false;       // controls set from a loaded ad run no handler
};

} // namespace station
