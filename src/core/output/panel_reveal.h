#pragma once
// A layer of the output window that holds one movie (the side-ad panel) stays off the screen until its movie draws:
// while it has no movie, while its movie cannot play, and from a change of movie until the new one has drawn, the
// programme shows where the panel lies instead of the panel's black. The panel stays shown all the while (its movie
// loads and plays in it); the desktop only keeps it blank (Desktop::setBlank).
//   A change of movie or a failure is seen at the window's next repaint, before that picture reaches the screen;
//   whether the new movie has drawn is looked at every kLookMs on the station's clock, and only until it has.
#include "platform/clock.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace station {

class MovieControl;

class PanelReveal : public QObject {
public:
    // Whether the panel's movie has drawn something. By default: the panel's picture holds a pixel other than the
    // panel's background.
    using Drawn = std::function<bool()>;
    PanelReveal(QWidget* panel, MovieControl& movie, Drawn drawn = {});
    ~PanelReveal() override;

    // Looks at the movie now: blank while it shows nothing, shown again once the movie that drew is still there.
    void review();
    bool isBlank() const { return blank_; }
    static constexpr int kLookMs = 250;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void look();
    void setBlank(bool blank);
    bool backgroundOnly() const;

    QPointer<QWidget> panel_;
    MovieControl& movie_;
    Drawn drawn_;
    QString drawnMovie_;   // the movie that has drawn in the panel; "" while none has
    bool blank_ = false, known_ = false;
    std::unique_ptr<Timer> look_;
};

} // namespace station
