/*
 * Shows the splash window at a fixed size given in twips, with the splash picture scaled to fill
 * it. A 2-second timer then opens the control window and unloads the splash.
 */
#include "frmLoad.h"
#include "core/shared/shared.h"
#include "core_resources.h"
#include "frmMid.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QLabel>

namespace station {

frmLoad::frmLoad() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    initCoreResources();
    setObjectName(QStringLiteral("frmLoad"));
    const double tpp = platform().monitors().twipsPerPixelX();
    setFixedSize(twipsToPixels(10965, tpp), twipsToPixels(6330, tpp));
    Picture = new QLabel(this);
    // Done after setFixedSize, so the label covers the whole window.
    Picture->setGeometry(rect());
    Picture->setScaledContents(true);
    Picture->setPixmap(QPixmap(QStringLiteral(":/station/splash.png")));
    Timer1 = platform().clock().makeTimer(2000, [this] { Timer1_Timer(); }, true);
}

void frmLoad::Form_Load() { shared::CenterForm(this); }

void frmLoad::Timer1_Timer()
{
    // Switched off first, so the timer cannot open the control window a second time.
    Timer1->setEnabled(false);
    Forms::get<frmMid>();
    Forms::unload<frmLoad>();
}

} // namespace station
