#pragma once
// Keeps an overlay window see-through where it paints the key colour, while its movie animates.
//   With a compositing manager: no shape; the window paints those parts transparent and the manager blends it.
//   Without one: the window's shape is cut from the key colour of what it shows, again at most `fps` times a
//   second while it is shown, and set only when it changed (an unchanged shape costs the server nothing).
// The follower lives as a child of its window and ends with it.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

namespace station {

class KeyShape : public QObject {
public:
    // The follower of a window, made on first use; nullptr for no window.
    static KeyShape* of(QWidget* window);
    // Whether a compositing manager blends the windows now (asked of the server).
    using CompositingProbe = std::function<bool()>;

    void follow(const QColor& key, int fps, bool on, CompositingProbe probe);
    bool isOn() const { return on_; }
    // Cuts the shape now (or removes it under a compositing manager).
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit KeyShape(QWidget* window);
    void clearShape();
    QPointer<QWidget> window_;
    QColor key_;
    bool on_ = false, shaped_ = false, composited_ = false;
    QImage lastMask_;
    QTimer timer_;
    CompositingProbe probe_;
};

} // namespace station
