#pragma once
// The feature switches of the control window as one table: each row names the menu entry, the flag, the stored
// key and what switching on and off (and applying the stored state at start) does to the feature's windows.
// Adding a feature is adding its row.
#include <QString>
#include <functional>
#include <vector>

namespace station {

class frmMid;
using SwitchStep = std::function<void(frmMid&)>;

struct FeatureSwitch {
    QString menu;                   // the menu entry ("mnuShowLogo")
    QString section, key;           // where the state is stored as "True"/"False"
    bool& (*flag)(frmMid&);         // the state flag
    SwitchStep on, off;             // the switch's steps besides flag, check mark and stored value
    SwitchStep startOn, startOff;   // what LoadSett does besides flag and check mark
    SwitchStep afterWrite;          // runs after the stored value is written (both directions)
    SwitchStep onTop;               // the feature's window put on top again after masking (OnTopSet)
    bool needsInternet = false;     // the switch asks netCon first; offline it only shows the message

    // Whether the stored state reads as on at start ("True", exactly).
    static bool storedOn(const QString& value) { return value == QStringLiteral("True"); }
};

// Every switch, in the order LoadSett applies them.
const std::vector<FeatureSwitch>& featureSwitches();
// The row of a menu entry; nullptr when the entry is no switch.
const FeatureSwitch* findSwitch(const QString& menu);

// The message of the internet features when the PC is offline.
inline const QString kNoInternetMsg =
    QStringLiteral("Your PC is not cinnected to internet. Please try again later.");

} // namespace station
