// The control window's status bar: the time and the state of the features, written every second.
#include "core/convert/convert.h"
#include "frmMid.h"
#include "platform/qt/controls_statusbar.h"
#include "platform/platform.h"

namespace station {

// Panel 1 gets the current time on each tick, then ShowStatus rewrites panels 2 to 9 from the
// feature flags.
void frmMid::Timer1_Timer()
{
    Panel->setPanelText(1, convert::timeText(platform().clock().now().time()));
    ShowStatus();
}

// Each panel is its label followed by boolText of one flag.
void frmMid::ShowStatus()
{
    using convert::boolText;
    Panel->setPanelText(2, QStringLiteral("Crawlers Ad ") + boolText(m_CrawlerAd));
    Panel->setPanelText(3, QStringLiteral("Video Ad ") + boolText(m_VideoAd));
    Panel->setPanelText(4, QStringLiteral("Flash Ad ") + boolText(m_FlashAd));
    Panel->setPanelText(5, QStringLiteral("Show clock ") + boolText(m_Clock));
    Panel->setPanelText(6, QStringLiteral("Show web feed ") + boolText(m_WebFeed));
    Panel->setPanelText(7, QStringLiteral("Show logo ") + boolText(m_Logo));
    Panel->setPanelText(8, QStringLiteral("Show Stiker ") + boolText(m_Stiker));
    // netCon() runs on every refresh, so panel 9 shows the result of the latest test.
    Panel->setPanelText(9, QStringLiteral("Internet ") + boolText(netCon()));
}

} // namespace station
