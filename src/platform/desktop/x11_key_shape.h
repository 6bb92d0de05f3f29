#pragma once
// Keeps a window see-through where it paints the key colour, while its movie animates, and shows nothing of a window
// that has nothing to show.
//   Blank: the window's shape is empty. It stays shown (its movie goes on loading and playing) but nothing of it
//   reaches the screen. A window that is blank when it is shown is mapped with the empty shape already set.
//   Following the key with a compositing manager: no shape; the window paints those parts transparent and the
//   manager blends it.
//   Following the key without one: the shape is cut from the key colour of what the window is about to put on the
//   screen, at every repaint, before it is put there. The shape first shrinks to what both the old and the new
//   picture draw, then the new picture goes out, then the shape grows to the new cut; the requests travel in that
//   order on the toolkit's own connection, so no picture is ever on the screen under a shape cut from another
//   picture and the key colour never shows, not even for one frame. A window that does not repaint costs nothing.
//   A cut with nothing left (a movie with an empty frame, still loading, between two movies) is an empty shape.
//   A blank part: a widget without a window of its own inside the window (a movie's place in a layer that holds other
//   things as well) whose place is taken from the shape while it is shown, so that what lies beneath the window
//   shows there; what lies above it in the window and paints its own place keeps that place. The part's place is
//   read at every repaint of the window, so the cut follows it as it moves.
// The follower lives as a child of its window and ends with it.
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <functional>
#include <optional>

class QWidget;
class QWindow;

namespace station {

class KeyShape : public QObject {
public:
    // The follower of a window, made on first use; nullptr for no window.
    static KeyShape* of(QWidget* window);
    // Whether a compositing manager blends the windows now (asked of the server).
    using CompositingProbe = std::function<bool()>;

    void follow(const QColor& key, bool on, CompositingProbe probe);
    void setBlank(bool blank);
    void setBlankPart(QWidget* part, bool blank);
    bool isOn() const { return on_; }
    bool isBlank() const { return blank_; }
    // Cuts the shape from what the window shows now (or removes it under a compositing manager).
    void update();
    // How many times the window's picture was taken to cut its shape, and the processor time that took (for the
    // benchmarks).
    long long cuts() const { return cuts_; }
    qint64 cutMicros() const { return cutMicros_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit KeyShape(QWidget* window);
    // The shape the window should have now: nullopt for none (its whole rectangle).
    std::optional<QRegion> target(bool grab);
    // The shape the key colour leaves (nullopt: the whole rectangle), before the blank parts are taken away.
    std::optional<QRegion> keyCut(bool grab);
    // The places of the blank parts that are shown, in the window's coordinates.
    QRegion blankParts() const;
    // Sets the window's shape (nullopt: none) on the display, when it differs from the one set; `send`: at once,
    // else with whatever the connection sends next.
    void apply(const std::optional<QRegion>& shape, bool send = true);
    // Before a repaint: shrink to what the old and the new picture share; after it, the new cut.
    void beforeRepaint();
    // Puts what the grown shape gained on the display, in the same write as the shape.
    void showGained(const QRegion& gained);
    // The shape on the screen now; an empty one before the first was set.
    std::optional<QRegion> shown() const;
    void watchNativeWindow();

    QPointer<QWidget> window_;
    QPointer<QWindow> native_;
    QList<QPointer<QWidget>> blankParts_;
    QColor key_;
    bool on_ = false, blank_ = false, composited_ = false, growPending_ = false;
    bool paintChanged_ = false;        // a compositing manager started or stopped since the window last grew
    std::optional<QRegion> applied_;   // the shape set on the display; nullopt: none
    std::optional<QRegion> next_;      // the cut the shape grows to after the repaint
    bool appliedKnown_ = false;        // false until the first shape was set
    bool cutFresh_ = false;            // next_ is the cut of the picture the window holds now
    QTimer managerWatch_;              // a compositing manager started or stopped later
    CompositingProbe probe_;
    long long cuts_ = 0;
    qint64 cutMicros_ = 0;
};

} // namespace station
