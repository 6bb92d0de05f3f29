#pragma once
// The notification-area (tray) icon of the control window. The desktop may have no tray at all (no panel, or Qt
// drawing off screen); the icon then keeps its state and shows nothing.
#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

namespace station {

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& text) = 0;
    virtual QString toolTip() const = 0;
    virtual void setVisible(bool on) = 0;
    virtual bool isVisible() const = 0;

    // The icon's two events: a plain activation (a click or double click of the main button), and a mouse button
    // released on the icon with the button (1 left, 2 right, 4 middle).
    std::function<void()> onActivate;
    std::function<void(int button)> onMouseUp;
};

// The desktop's own tray through QSystemTrayIcon.
std::unique_ptr<TrayIcon> createRealTrayIcon();

} // namespace station
