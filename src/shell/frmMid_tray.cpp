// The control window's tray icon, its close box and the button strip.
#include "core/output/frmPlayer.h"
#include "frmMid.h"
#include "platform/platform.h"
#include <QCursor>
#include <QMenu>

namespace station {

void frmMid::MDIForm_QueryUnload(int& cancel, int /*reason*/)
{
    if (AllowClose) return;
    cancel = 1;
    hide();
    Tray->setVisible(true);
}

void frmMid::Tray_Activate() { show(); }

void frmMid::Tray_MouseUp(int button)
{
    if (button != 2) return;
    if (QMenu* m = menuOf(QStringLiteral("mnuTray"))) m->popup(QCursor::pos());
}

void frmMid::Picture1_Click() { MoveTo(); }

void frmMid::ThemedButton6_Click()
{
    if (auto& out = Forms::get<frmPlayer>(); out.Player) out.Player->stop();
}

} // namespace station
