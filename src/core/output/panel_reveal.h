#pragma once
// A layer of the output window that holds one movie (the side-ad panel), or a movie's place in a layer that holds more
// (the crawler strip's header and end panels), shows nothing that its movie has not drawn.
// While it has no movie, and while its movie cannot play, it stays off the screen (the programme shows where the
// panel lies instead of the panel's black). A change from one movie to another does not take it off the air: the
// picture of the movie that was up stays over the panel (hold()) until the new movie has drawn, so that neither the
// new player's empty stage nor the programme shows between two movies. A movie that drew and draws no more (its
// player's process died; it is given again to a page made afresh) leaves the programme on the panel until it draws
// again, and nothing of its dead view is held up over the next movie. The panel stays shown all the while (its movie
// loads and plays in it); the desktop only keeps it blank (Desktop::setBlank).
//   A change of movie or a failure is seen at the window's next repaint, before that picture reaches the screen;
//   whether the new movie has drawn is looked at every kLookMs on the station's clock and at every repaint of the
//   window, and only until it has. After that, at each repaint that brings a new picture of the movie (see
//   MovieControl::renders): a player that breaks down takes its picture with it before the program hears of it, and
//   the panel leaves the screen while it shows nothing that the movie drew.
#include "platform/clock.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace station {

class MovieControl;

class PanelReveal : public QObject {
public:
    // Whether the panel's movie has drawn something. By default: the panel's picture holds a pixel other than the
    // panel's background.
    using Drawn = std::function<bool()>;
    // The movie outlives the reveal: its owner ends the reveal first (the panel may go before it).
    PanelReveal(QWidget* panel, MovieControl& movie, Drawn drawn = {});
    ~PanelReveal() override;

    // The panel's movie is about to be changed: what it shows now stays up until the next movie has drawn.
    void hold();
    // Looks at the movie now: blank while it shows nothing, shown again once the movie that drew is still there.
    void review();
    bool isBlank() const { return blank_; }
    bool isHolding() const;
    static constexpr int kLookMs = 250;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void look();
    void lookAgain();
    bool pending() const;
    void setBlank(bool blank);
    void release();
    bool backgroundOnly() const;

    QPointer<QWidget> panel_;
    MovieControl& movie_;
    Drawn drawn_;
    QString drawnMovie_;   // the movie that has drawn in the panel; "" while none has
    bool blank_ = false, known_ = false;
    bool empty_ = false;        // the movie that drew shows nothing in its latest picture
    quint64 lookedAt_ = 0;      // the movie's renders at the last look at its picture
    std::unique_ptr<Timer> look_;
    QPointer<QLabel> held_;   // the picture held up over the panel while the next movie loads
};

} // namespace station
