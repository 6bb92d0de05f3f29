#pragma once
// The logo, clock and sticker settings dialogs (frmLogoSett, frmClockSett, frmStikerSett): one design over the
// overlay's media library. The operator picks a category and a file, previews it, makes it the overlay's file,
// imports and deletes files and categories, sizes the overlay with two sliders and switches its transparency.
// The three differ only in the table OverlayDialogKind.
#include "platform/movie_control.h"
#include <QString>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace station {

class McListBox;
class OverlayWindow;
class Slider;

struct OverlayDialogKind {
    const char* name;            // the dialog's name
    const char* caption;
    const char* kind;            // library kind and frame caption folder: "Logo", "Clock", "Stiker"
    const char* frameCaption;    // "Logo" or "Clock"
    const char* loadSection;     // read by LoadSett
    const char* sizeSection;     // written by the sliders
    const char* pathSection;     // Path written by the set button
    const char* setCaption, *deleteCaption, *deleteQuestion, *deleteTitle, *filter;
    const char* heightCaption, *widthCaption;
    bool isClock;                // "Show logo" stored, the set button takes the list's current entry, "Add playlist"
    OverlayWindow& (*overlay)(); // the overlay window, loaded on reference
};

class OverlaySettDialog : public QWidget {
    Q_OBJECT
public:
    explicit OverlaySettDialog(const OverlayDialogKind& kind);
    ~OverlaySettDialog() override;
    void Form_Load();
    void LoadSett();

    // Handlers, public so that tests raise them as the operator would.
    void FolderList_Click();
    void FileList_Click();
    void SetButton_Click();
    void chkTransparent_Click();
    void chkShowLogo_Click();
    void sldHeight_Change();
    void SlidWidth_Change();
    void btnLoad_Click();
    void btnDelete_Click();
    void vkCommand3_Click();
    void vkCommand2_Click();

    McListBox* FolderList = nullptr;
    McListBox* FileList = nullptr;
    std::unique_ptr<MovieControl> FlashPreview;
    QPushButton* SetButton = nullptr;   // BtnSetLogo, or btnSetAsClock in the clock dialog
    QPushButton* btnDelete = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* vkCommand3 = nullptr;
    QPushButton* vkCommand2 = nullptr;
    QPushButton* btnCreateList = nullptr;   // clock dialog only; does nothing
    Slider* sldHeight = nullptr;
    Slider* SlidWidth = nullptr;
    QCheckBox* chkTransparent = nullptr;
    QCheckBox* chkShowLogo = nullptr;
    QString m_Path;

    const OverlayDialogKind& kind() const { return kind_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    virtual void unloadSelf() = 0;

private:
    void build();
    void sliderChanged(bool height);
    QString library() const;        // the kind folder
    QString categoryFolder() const; // FolderList.Path followed by FolderList.Text
    const OverlayDialogKind& kind_;
    bool loading_ = false;
};

class frmLogoSett : public OverlaySettDialog {
    Q_OBJECT
public:
    frmLogoSett();
protected:
    void unloadSelf() override;
};

class frmClockSett : public OverlaySettDialog {
    Q_OBJECT
public:
    frmClockSett();
protected:
    void unloadSelf() override;
};

class frmStikerSett : public OverlaySettDialog {
    Q_OBJECT
public:
    frmStikerSett();
protected:
    void unloadSelf() override;
};

} // namespace station
