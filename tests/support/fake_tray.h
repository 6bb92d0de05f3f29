#pragma once
// A tray icon that records its state, for windows tested off screen (where no tray exists).
#include "platform/controls_tray.h"

namespace station::testing {

class FakeTrayIcon : public TrayIcon {
public:
    void setIcon(const QIcon& i) override { icon = i; }
    void setToolTip(const QString& text) override { tip_ = text; }
    QString toolTip() const override { return tip_; }
    void setVisible(bool on) override { visible_ = on; }
    bool isVisible() const override { return visible_; }

    // The operator's actions on the icon.
    void activate() { if (onActivate) onActivate(); }
    void mouseUp(int button) { if (onMouseUp) onMouseUp(button); }
    QIcon icon;

private:
    QString tip_;
    bool visible_ = false;
};

} // namespace station::testing
