#pragma once
// The desktop services on an X11 display, through a connection of their own (so that key grabs and the hidden
// cursor belong to this program and end with it):
//   hot keys      passive grabs on the root window, with and without Caps Lock and Num Lock
//   taskbar       the panels and docks (_NET_WM_WINDOW_TYPE_DOCK) unmapped and mapped again
//   cursor        a display count like the system's; below 0 the cursor is hidden over the whole screen (XFixes)
//   screen saver  the server's screen saver and DPMS switched off or on; monitor power off through DPMS
// Window-level services (on top, moving, shapes, opacity, click-through) go through Qt's own X11 window handling.
#include "platform/desktop.h"
#include <QHash>
#include <QList>
#include <memory>

class QSocketNotifier;

namespace station {

class X11Desktop : public Desktop {
public:
    // nullptr when the display cannot be opened (no X11 server). displayName nullptr means $DISPLAY.
    static std::unique_ptr<X11Desktop> open(const char* displayName = nullptr);
    ~X11Desktop() override;

    bool registerHotKey(int id, Qt::KeyboardModifiers modifiers, int key) override;
    void unregisterHotKey(int id) override;
    void showTaskbar(bool show) override;
    int showCursor(bool show) override;
    QPoint cursorPos() const override;
    void setCursorPos(const QPoint& p) override;
    Qt::MouseButtons mouseButtons() const override;
    void setStartWithLogin(const QString& name, const QString& program) override;
    void setScreenSaverActive(bool active) override;
    void monitorPowerOff() override;
    void keepOnTop(QWidget* window, bool onTop) override;
    void startSystemMove(QWidget* window) override;
    void setColorKey(QWidget* window, const QColor& key) override;
    void followColorKey(QWidget* window, const QColor& key, int fps, bool on) override;
    void setBlank(QWidget* window, bool blank) override;
    bool compositing() const override;
    void setOpacity(QWidget* window, double opacity) override;
    void setClickThrough(QWidget* window, bool on) override;
    bool startProcess(const QString& program, const QStringList& args) override;

    // Handles whatever the server has sent (hot-key presses). Runs by itself when the connection has data.
    void processEvents();

private:
    struct Conn;
    explicit X11Desktop(std::unique_ptr<Conn> c);
    bool managerMoves() const;
    std::unique_ptr<Conn> c_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct Grab {
        unsigned keycode;
        unsigned modifiers;
    };
    QHash<int, Grab> grabs_;
    QList<unsigned long> hiddenDocks_;
    int cursorCount_ = 0;
    bool moving_ = false;   // a window move is running
    // The compositing manager's presence, asked of the server at most once a second.
    mutable bool composited_ = false;
    mutable qint64 compositedAskedAt_ = -1;
};

} // namespace station
