#pragma once
// The left-side ad rotation: the movie-ad rotation (flash_ad_rotation.h) for the output window's side panel. Every ad
// it selects goes to the side panel, and while the side ad is switched on every step keeps the panel on the ad on
// air. The ad's end is judged by the panel's movie while the panel plays it, its time counted from its first frame
// there; while the side ad is switched off (or
// the output window is not there) the rotation keeps its place by its own clock, from the ad's frame count and rate
// in its header, as if the ad played on.
//
// The settings dialog's preview plays the ad on air only while the dialog is on the screen: a hidden preview would
// keep a movie page and its renderer busy for nobody.
#include "flash_ad_rotation.h"

namespace station {

// A movie that plays nowhere: its counters run on the clock from the header of the file given (frame count and
// rate), from the moment it was given, looping; each wrap counts as an end. A file without a readable header shows
// no frames.
class HeaderClockMovie : public MovieControl {
public:
    explicit HeaderClockMovie(Clock& clock) : clock_(clock) {}
    QWidget* view() override { return nullptr; }
    void setMovie(const QString& path) override;
    QString movie() const override { return path_; }
    int currentFrame() const override;
    int totalFrames() const override { return total_; }
    double frameRate() const override { return rate_; }
    int endsReported() const override;
    void setVariable(const QString&, const QString&) override {}
    QString getVariable(const QString&) const override { return {}; }
    void setWindowMode(WindowMode) override {}
    WindowMode windowMode() const override { return WindowMode::Window; }
    void setScaleMode(ScaleMode) override {}
    void setBackgroundColor(const QColor&) override {}
    void setLoop(bool) override {}
    void play() override {}
    void stop() override {}
    bool isPlaying() const override { return !path_.isEmpty(); }

private:
    long long played() const;
    Clock& clock_;
    QString path_;
    int total_ = 0;
    double rate_ = 0;
    qint64 givenAt_ = 0;
};

class LeftSideAdRotation : public AdRotation {
public:
    struct Context {
        Clock& clock;
        std::function<MovieControl*()> preview;     // the dialog's preview movie (FlashPreview)
        // The side panel's movie (the output window's FlashSideAd); nullptr while the output window is not loaded.
        std::function<MovieControl*()> sidePanel;
        // The side ad is switched on ([LeftSideAd] Show is exactly "True"), asked at every step.
        std::function<bool()> switchedOn;
        std::function<void(const QString& caption)> frames;
        // The dialog is on the screen, so that its preview is seen.
        std::function<bool()> previewSeen;
        // Gives the side panel another movie; by default the panel's own setMovie. The output window's keeps the ad
        // that is up until the new one has drawn.
        std::function<void(const QString& path)> givePanel;
    };
    explicit LeftSideAdRotation(Context ctx);

    // Gives the preview the ad on air while it is seen, and takes its movie away while it is not. The dialog calls
    // it when it is shown or hidden; every step calls it too.
    void showInPreview();

private:
    // The movie the ad on air is judged by: the panel while it is on air, else the rotation's own clock.
    MovieControl* judgedBy();
    void toPanel(MovieControl* panel, const QString& path);
    Context side_;
    HeaderClockMovie clocked_;
};

} // namespace station
