#pragma once
// The movie control of the windows whose ads rotate: it readies the next ad out of sight while the one on air plays,
// so that the change at the ad's end is a swap that comes on time. Two movie controls share one place in the window
// (and so one movie page and one player process: no process is started for the ad readied). The one shown plays on
// air; the other, while it holds a movie, readies it in standby (RealMovie::setStandby): loaded hidden, silent, held
// on its first picture, its time not running.
//
// Giving the control the movie readied swaps the two: the readied movie's place is shown and it starts, and the one
// that was on air is hidden in the same placement of the page (one script: no picture of the page shows neither).
// The movie that went is let go of a moment later, once the page has been told of the swap: unloaded at once, its
// player would leave its place empty in a picture drawn before the swap reached the page. Meanwhile a movie to
// ready next waits. Any other movie given is shown as a plain control shows it.
#include "platform/movie_control.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace station {

class RealMovie;

class PreloadingMovie : public QObject, public MovieControl {
public:
    explicit PreloadingMovie(QWidget* parent);
    ~PreloadingMovie() override;

    QWidget* view() override;
    void setMovie(const QString& path) override;
    QString movie() const override;
    int currentFrame() const override;
    int totalFrames() const override;
    double frameRate() const override;
    qint64 fileLengthMicros() const override;
    void setVariable(const QString& name, const QString& value) override;
    QString getVariable(const QString& name) const override;
    void setWindowMode(WindowMode mode) override;
    WindowMode windowMode() const override { return mode_; }
    void setScaleMode(ScaleMode mode) override;
    void setBackgroundColor(const QColor& colour) override;
    void setLoop(bool on) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override { return playing_; }
    void setTrust(Trust trust) override;
    Trust trust() const override { return trust_; }
    int endsReported() const override;
    QString failure() const override;
    bool drawing() const override;
    quint64 renders() const override;

    void preload(const QString& path) override;
    QString preloaded() const override;
    bool preloadReady() const override;
    QString preloadFailure() const override;

    // How long after a swap the movie that went off the air is let go of.
    static constexpr int kLetGoMs = 250;
    // The control that shows the movie on air, and the one that readies the next (nullptr before the first is
    // readied). For tests.
    RealMovie& shownControl() const { return *shown_; }
    RealMovie* readyingControl() const { return next_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void swapIn();
    void letGo();
    void makeNext();
    // Sets a look or a way of playing on both controls: the movie readied shows as the one on air.
    void toBoth(const std::function<void(RealMovie&)>& set);
    QPointer<QWidget> box_;
    std::unique_ptr<RealMovie> shown_, next_;
    WindowMode mode_ = WindowMode::Window;
    ScaleMode scale_ = ScaleMode::ShowAll;
    QColor background_;
    bool loop_ = true, playing_ = true;
    Trust trust_ = Trust::Station;
    bool lettingGo_ = false;   // the movie that went off the air is still in the other control
    QString wanted_;           // the movie to ready once it has been let go of
};

} // namespace station
