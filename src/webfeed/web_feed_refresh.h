#pragma once
// The automatic refresh of the web feed's page. It belongs to the web-feed window: from the window's load it follows
// settings_page.ini ([Settings] Refresh "1" on, Min the period as "5 Min"), whether or not the settings dialog is
// ever opened; the dialog switches it and sets its period as the operator changes them, and opening or closing the
// dialog neither stops it nor starts another. While on, it counts the seconds the page is on air (the window shown,
// or the settings dialog open); at the period the page is loaded again and the count starts afresh. No period (an
// empty or unreadable Min) reloads every second.
#include "platform/clock.h"
#include <QString>
#include <functional>
#include <memory>

namespace station {

class WebFeedRefresh {
public:
    // reload loads the page again; onAir says whether the page counts as on air now.
    WebFeedRefresh(Clock& clock, std::function<void()> reload, std::function<bool()> onAir);

    // Reads [Settings] Refresh and Min of settings_page.ini (binds IniApp to it).
    void loadStored();
    // Switching it on or off keeps the seconds counted so far; only a reload starts the count afresh.
    void setOn(bool on);
    bool isOn() const;
    void setPeriodSeconds(int seconds);
    int periodSeconds() const { return periodSeconds_; }
    int counted() const { return counter_; }

    // The period in seconds of a period text ("5 Min"): its leading number of minutes. A period edited by hand
    // beyond the list's 120 minutes still counts as many minutes as it says (up to a year).
    static int secondsOf(const QString& periodText);

private:
    void tick();
    std::function<void()> reload_;
    std::function<bool()> onAir_;
    std::unique_ptr<Timer> timer_;
    int periodSeconds_ = 0;
    int counter_ = 0;
};

} // namespace station
