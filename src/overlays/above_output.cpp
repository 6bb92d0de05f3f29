/*
 * Keeps registered windows on top: one application-wide event filter sees every Show event, and
 * when a top-level window outside the list appears, it queues a single raise of all listed windows
 * for the next pass of the event loop.
 */
#include "above_output.h"
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace station {

namespace {

class Raiser : public QObject {
public:
    QList<QPointer<QWidget>> windows;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // pending_ folds several windows shown in one pass into a single raise; the raise
            // itself clears it.
            if (w->isWindow() && !windows.contains(w) && !pending_) {
                pending_ = true;
                // After the shown window is mapped, so the raise lands above it.
                QTimer::singleShot(0, this, [this] { raiseAll(); });
            }
        }
        // Returning false lets the Show event still reach its window.
        return false;
    }

private:
    void raiseAll()
    {
        pending_ = false;
        // Drops entries whose window was destroyed, since QPointer turns them null.
        windows.removeAll(nullptr);
        for (const QPointer<QWidget>& w : std::as_const(windows))
            if (w->isVisible()) w->raise();
    }
    bool pending_ = false;
};

Raiser* raiser()
{
    // Made on first registration and parented to the application, so it lives as long as the
    // application does.
    static QPointer<Raiser> r;
    if (!r) {
        r = new Raiser;
        r->setParent(qApp);
        qApp->installEventFilter(r);
    }
    return r;
}

} // namespace

void keepAboveOthers(QWidget* window)
{
    if (!window || !qApp) return;
    Raiser* r = raiser();
    if (!r->windows.contains(window)) r->windows << window;
}

} // namespace station
