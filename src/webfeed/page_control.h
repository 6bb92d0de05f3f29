#pragma once
// Pre, the web page control: a page without the browser's frame and scroll bars. The browser sits 20 twips up and
// left inside the host picWeb and is 200 twips wider and 250 taller, so its border and scroll bars fall outside;
// every loaded document is told to show no scroll bar. Created offline: only local pages load in it. The program
// carries it but places it on no window.
#include "platform/web_browser.h"
#include <QColor>
#include <QFrame>
#include <QVariantMap>
#include <memory>

namespace station {

class Pre : public QWidget {
    Q_OBJECT
public:
    explicit Pre(QWidget* parent = nullptr);
    ~Pre() override;

    QColor BackColor() const;
    void SetBackColor(const QColor& c);
    QColor ForeColor() const;
    void SetForeColor(const QColor& c);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on);
    int BorderStyle() const { return borderStyle_; }   // 0 none, 1 fixed single line
    void SetBorderStyle(int style);

    // Whether a property changed since the containing window last saved them.
    bool propertiesChanged() const { return changed_; }
    // The property bag: reading restores the four properties (defaults for missing ones); writing leaves out the
    // ones that hold their default.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties();

    void Refresh() { update(); }
    // The address goes to the browser; flags, target frame, post data and headers are accepted and not used (the
    // browser takes an address only).
    void Navigate(const QString& URL, const QVariant& Flags = {}, const QVariant& TargetFrameName = {},
                  const QVariant& PostData = {}, const QVariant& Headers = {});

    QFrame* picWeb = nullptr;
    std::unique_ptr<WebBrowser> Web;

    static QColor defaultBackColor();
    static QColor defaultForeColor();

signals:
    void Click();
    void DblClick();
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void mouseEvent(QMouseEvent* e, void (Pre::*signal)(int, int, double, double));
    int borderStyle_ = 1;
    bool changed_ = false;
};

} // namespace station
