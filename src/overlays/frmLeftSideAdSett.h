#pragma once
// frmLeftSideAdSett ("Left side Ad settings"): the left-side ad rotation and its dialog. The rotation hands each ad
// of one category of Media/LeftSideAd to the output window's side panel, and to the dialog's preview while the
// dialog is on the screen; the dialog picks the category, imports and deletes ads and categories and sets the side
// column's width. Stays loaded (hidden) once loaded, for the rotation lives in it.
#include "flash_ad_dialog.h"
#include "platform/movie_control.h"
#include <memory>

namespace station {

class LeftSideAdRotation;

class frmLeftSideAdSett : public MovieAdDialog {
    Q_OBJECT
public:
    frmLeftSideAdSett();
    ~frmLeftSideAdSett() override;
    void Form_Load();
    void LoadSett();

    void SlidWidth_Change();

    std::unique_ptr<MovieControl> FlashPreview;   // plays the ad on air while the dialog is on the screen

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    LeftSideAdRotation* sideRotation_ = nullptr;   // the rotation, owned by the dialog
};

} // namespace station
