#include "mdlFlash.h"
#include "clsSWFHeaderParser.h"
#include "overlay_window.h"
#include "platform/movie_control.h"
#include "platform/platform.h"
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <cmath>

namespace station::mdlFlash {

namespace {

void putMovie(MovieControl& Flash, const QString& Path, QWidget* Frm)
{
    auto header = std::make_unique<clsSWFHeaderParser>();
    header->OpenSwf(Path);
    if (auto* o = qobject_cast<OverlayWindow*>(Frm); o && Flash.movie() != Path) o->holdPicture();
    Flash.setMovie(Path);
    if (QWidget* v = Flash.view(); v && Frm) v->setGeometry(0, 0, Frm->width(), Frm->height());
    // The shape follows the movie at the movie's own rate; a picture is still.
    if (auto* o = qobject_cast<OverlayWindow*>(Frm)) o->setShapeRate(int(std::ceil(Flash.frameRate())));
}

} // namespace

void LoadFlashMovie(MovieControl& Flash, const QString& Path, QWidget* Frm)
{
    putMovie(Flash, Path, Frm);
    MakeTransparent(Frm, true);
}

void ChangeFlashMovie(MovieControl& Flash, const QString& Path, QWidget* Frm)
{
    putMovie(Flash, Path, Frm);
    auto* o = qobject_cast<OverlayWindow*>(Frm);
    if (!o) return;
    // A see-through window has its cut renewed at the new movie's rate; an opaque one stays opaque (and waits,
    // blank, for the new movie's first picture: its next repaint says so).
    if (o->isTransparent()) o->setTransparent(true);
    else o->update();
}

void MakeTransparent(QWidget* Frm, bool On)
{
    if (!Frm) return;
    if (auto* o = qobject_cast<OverlayWindow*>(Frm)) {
        o->setTransparent(On);
        return;
    }
    // Any other window: its background in the key colour, cut away by the desktop.
    QPalette pal = Frm->palette();
    pal.setColor(QPalette::Window, On ? kOverlayKey : Frm->style()->standardPalette().color(QPalette::Button));
    Frm->setPalette(pal);
    Frm->setAutoFillBackground(true);
    if (Platform::installed()) platform().desktop().followColorKey(Frm, kOverlayKey, 0, On);
}

} // namespace station::mdlFlash
