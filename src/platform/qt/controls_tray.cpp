/*
 * Puts QSystemTrayIcon behind the TrayIcon interface. Property calls pass straight through, and
 * activation reasons are turned into onActivate or onMouseUp. Objects are only made through
 * createRealTrayIcon.
 */
#include "platform/controls_tray.h"
#include <QSystemTrayIcon>

namespace station {

namespace {

class QtTrayIcon : public TrayIcon {
public:
    QtTrayIcon()
    {
        // tray_ is the context object, so the connection goes away with the member when this
        // object is destroyed.
        QObject::connect(&tray_, &QSystemTrayIcon::activated, &tray_, [this](QSystemTrayIcon::ActivationReason r) {
            switch (r) {
            // A single click and a double click both activate.
            case QSystemTrayIcon::Trigger:
            case QSystemTrayIcon::DoubleClick:
                if (onActivate) onActivate();
                break;
            case QSystemTrayIcon::Context:
                // A context request reports 2 and a middle click reports 4 through onMouseUp; any
                // other reason is dropped.
                if (onMouseUp) onMouseUp(2);
                break;
            case QSystemTrayIcon::MiddleClick:
                if (onMouseUp) onMouseUp(4);
                break;
            default:
                break;
            }
        });
    }
    void setIcon(const QIcon& icon) override { tray_.setIcon(icon); }
    void setToolTip(const QString& text) override { tray_.setToolTip(text); }
    QString toolTip() const override { return tray_.toolTip(); }
    void setVisible(bool on) override { tray_.setVisible(on); }
    bool isVisible() const override { return tray_.isVisible(); }

private:
    QSystemTrayIcon tray_;
};

} // namespace

std::unique_ptr<TrayIcon> createRealTrayIcon() { return std::make_unique<QtTrayIcon>(); }

} // namespace station
