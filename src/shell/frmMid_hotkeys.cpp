// The four system-wide hot keys of the control window, and switching the monitor off.
#include "core/shared/shared.h"
#include "core/store/store.h"
#include "frmMid.h"
#include "platform/platform.h"

namespace station {

void frmMid::registerHotKeys()
{
    Desktop& d = platform().desktop();
    d.onHotKey = [this](int id) { OnHotKey(id & 0xFF); };
    // A key another program holds stays without effect; nothing is said.
    d.registerHotKey(0, Qt::ControlModifier, Qt::Key_M);
    d.registerHotKey(1, Qt::ControlModifier, Qt::Key_X);
    d.registerHotKey(2, Qt::ControlModifier, Qt::Key_T);
    d.registerHotKey(3, Qt::ControlModifier, Qt::Key_O);
}

void frmMid::OnHotKey(int id)
{
    switch (id) {
    case 0:
        show();
        break;
    case 1:
        shared::ConfirmExit();
        break;
    case 2:
        ShowTaskbar(true);
        IniSett().WriteValue(QStringLiteral("Settings"), QStringLiteral("ShowTaskbar"), QStringLiteral("1"));
        break;
    case 3:
        platform().desktop().showCursor(true);
        IniSett().WriteValue(QStringLiteral("Settings"), QStringLiteral("ShowMouse"), QStringLiteral("1"));
        break;
    default:
        break;
    }
}

void frmMid::TurnOffMonitor() { platform().desktop().monitorPowerOff(); }

} // namespace station
