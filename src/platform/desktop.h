#pragma once
// What the station asks of the desktop beyond its own windows.
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace station {

class Desktop {
public:
    virtual ~Desktop() = default;
    // System-wide hot keys. A key another program holds fails quietly (false).
    virtual bool registerHotKey(int id, Qt::KeyboardModifiers modifiers, int key) = 0;
    virtual void unregisterHotKey(int id) = 0;
    std::function<void(int id)> onHotKey;

    virtual void showTaskbar(bool show) = 0;            // the desktop's panels and docks
    // Like the system's cursor display count: show adds one, hide takes one; the cursor is hidden below 0.
    virtual int showCursor(bool show) = 0;
    virtual QPoint cursorPos() const = 0;
    virtual void setCursorPos(const QPoint& p) = 0;
    // The mouse buttons held at this moment, whichever window they were pressed on.
    virtual Qt::MouseButtons mouseButtons() const = 0;
    bool leftButtonDown() const { return mouseButtons() & Qt::LeftButton; }

    virtual void setStartWithLogin(const QString& name, const QString& program) = 0;
    virtual void setScreenSaverActive(bool active) = 0;
    virtual void monitorPowerOff() = 0;

    virtual void keepOnTop(QWidget* window, bool onTop) = 0;
    // The window follows the mouse, whichever button is held, until the buttons are released; returns then. Does
    // nothing when no button is held.
    virtual void startSystemMove(QWidget* window) = 0;
    // Everything of the key colour becomes see-through (click-through too).
    virtual void setColorKey(QWidget* window, const QColor& key) = 0;
    // Key-colour transparency for a window whose content moves (an overlay playing a movie). While on: with a
    // compositing manager the window is blended by its alpha, and the window paints the key colour's parts fully
    // transparent (see compositing()); without one, the window's shape is cut from the key colour of every picture
    // the window repaints, before that picture reaches the screen, so the key colour never shows; a picture with
    // nothing but the key colour leaves nothing of the window on the screen. `fps` is how often the movie changes
    // its picture (0 for a still one); a desktop that cuts at the window's own repaints needs no rate. Off: no shape,
    // the whole rectangle shows. Which way is used is decided again while the window runs, so a manager started or
    // stopped later is followed.
    virtual void followColorKey(QWidget* window, const QColor& key, int fps, bool on) = 0;
    // Blank: nothing of the window reaches the screen, with or without a compositing manager, though it stays shown
    // and its controls go on working (a window whose movie shows nothing yet). A window blank when it is shown is
    // never seen. Not blank: it shows as followColorKey says. A window or a native layer inside one; or a part of one
    // without a window of its own (a movie's place in a layer that shows other things too): then only its place
    // shows nothing of the window, and what lies beneath the window shows there.
    virtual void setBlank(QWidget* window, bool blank) { (void)window, (void)blank; }
    // Whether a compositing manager blends the windows now.
    virtual bool compositing() const = 0;
    virtual void setOpacity(QWidget* window, double opacity) = 0;   // 0..1
    virtual void setClickThrough(QWidget* window, bool on) = 0;

    virtual bool startProcess(const QString& program, const QStringList& args = {}) = 0;
};

} // namespace station
