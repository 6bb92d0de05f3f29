#pragma once
// What the two movie-ad dialogs (frmFlashAdSett, frmLeftSideAdSett) share: the category list of their media library,
// the frame counter, the size slider(s), the two check boxes, the import and delete buttons, and the rotation they
// carry. The rotation lives in the dialog, so the dialog never unloads once loaded: closing it or asking it to
// unload only hides it.
#include "flash_ad_rotation.h"
#include <QString>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace station {

class McListBox;
class Slider;

struct MovieAdDialogKind {
    const char* name;        // the dialog's name
    const char* caption;     // "Flash Ad settings"
    const char* kind;        // the library: "FlashAd" or "LeftSideAd", also the Settings.ini section
    const char* heading;     // "Flash Ad" or "Left side Ad"
    const char* filter;      // the import picker's filter
    bool heightSlider;       // the window's height has a slider too
};

class MovieAdDialog : public QWidget {
    Q_OBJECT
public:
    explicit MovieAdDialog(const MovieAdDialogKind& kind);
    ~MovieAdDialog() override;

    void Form_Unload(int& cancel);   // refused: the dialog hides and stays loaded

    AdRotation& rotation() { return *rotation_; }
    AdFileList& File() { return rotation_->File; }
    Timer& TimerFlash() { return rotation_->TimerFlash(); }
    QString m_Path() const { return rotation_->m_Path; }

    // Handlers, public so that tests raise them as the operator would.
    void FolderList_Click();
    void chkShowLogo_Click();
    void btnLoad_Click();
    void btnDelete_Click();
    void vkCommand2_Click();
    void vkCommand3_Click();

    McListBox* FolderList = nullptr;
    QLabel* lblFlashFrm = nullptr;
    Slider* sldHeight = nullptr;     // Flash-ad dialog only
    Slider* SlidWidth = nullptr;
    QCheckBox* chkTransparent = nullptr;
    QCheckBox* chkShowLogo = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* vkCommand2 = nullptr;
    QPushButton* vkCommand3 = nullptr;
    QWidget* previewBox = nullptr;   // where the left-side dialog plays its preview

    // While the stored category is missing from this station's library the ad stays off the air (its overlay or
    // panel hidden) until the operator picks a category: this takes it off again after a feature switch put it on.
    void holdOffAirWithoutCategory();

    const MovieAdDialogKind& kind() const { return kind_; }
    QString section() const { return QString::fromLatin1(kind_.kind); }
    QString library() const;         // <app>/Media/<kind>

protected:
    void closeEvent(QCloseEvent* e) override;
    // The subclass makes the rotation once its own controls stand.
    void setRotation(std::unique_ptr<AdRotation> r);
    // Points the rotation at the category that the stored LastPath names: the category of that name in this
    // station's library, also when the path was written where the station stood before it was moved or copied. A
    // stored category this library does not have is said on standard error and keeps the ad off the air.
    void restoreCategory();
    virtual void offAir() {}     // hides what shows the ad
    virtual void backOnAir() {}  // shows it again when the ad is switched on
    // Restores the "Show logo" box from the stored ShowLogo ("1" or "0"; anything else leaves it).
    void restoreShowLogo();
    bool loading_ = false;           // LoadSett is putting stored values into the controls

private:
    void build();
    const MovieAdDialogKind& kind_;
    std::unique_ptr<AdRotation> rotation_;
    bool categoryMissing_ = false;
};

} // namespace station
