#pragma once
// frmLeftSideAdSett ("Left side Ad settings"): the left-side ad rotation and its dialog. The rotation plays each ad
// of one category of Media/LeftSideAd in the dialog's own preview and hands it to the output window's side panel;
// the dialog picks the category, imports and deletes ads and categories and sets the side column's width. Stays
// loaded (hidden) once loaded, for the rotation lives in it.
#include "flash_ad_dialog.h"
#include "platform/movie_control.h"
#include <memory>

namespace station {

class frmLeftSideAdSett : public MovieAdDialog {
    Q_OBJECT
public:
    frmLeftSideAdSett();
    ~frmLeftSideAdSett() override;
    void Form_Load();
    void LoadSett();

    void SlidWidth_Change();

    std::unique_ptr<MovieControl> FlashPreview;

protected:
    void offAir() override;
    void backOnAir() override;
};

} // namespace station
