#pragma once
// frmFlashAdSett ("Flash Ad settings"): the Flash-ad rotation and the operator's dialog for it. The rotation walks
// the ads of one category of Media/FlashAd and loads each into the Flash-ad overlay frmFlashAdShow when the one
// before nears its end; the dialog picks the category, imports and deletes ads and categories, sizes the overlay
// and switches its transparency. Stays loaded (hidden) once loaded, for the rotation lives in it.
#include "flash_ad_dialog.h"

namespace station {

class frmFlashAdSett : public MovieAdDialog {
    Q_OBJECT
public:
    frmFlashAdSett();
    void Form_Load();
    void LoadSett();

    void chkTransparent_Click();
    void sldHeight_Change();
    void SlidWidth_Change();

protected:
    void offAir() override;
    void backOnAir() override;

private:
    void sliderChanged(bool height);
    bool noAd_ = false;   // the last ad was deleted and none has come on since: the window is kept off the air
};

} // namespace station
