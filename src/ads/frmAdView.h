#pragma once
// frmAdView ("Ad's preview"): one crawler ad as the output window's strip shows it - the header across the top, the
// scrolling picture under it and the end contents at both ends - in a small window on top of the others. The
// crawler-ad dialog hands it every ad it loads; the picture scrolls through once per ViewAd or SetHeight and then
// the window stays without it. Closing the window unloads it; the next ViewAd loads it again (hidden).
#include "platform/clock.h"
#include "platform/movie_control.h"
#include <QWidget>
#include <memory>

class QLabel;

namespace station {

class FormExtender;

class frmAdView : public QWidget {
public:
    frmAdView();
    ~frmAdView() override;
    void Form_Load();

    // Loads the four files ("" for left or right: no end content) and lays the window out. Does not show it.
    void ViewAd(const QString& header, const QString& scroll, const QString& left, const QString& right);
    // Lays the window out from the crawler values and starts the picture again at the left edge.
    void SetHeight();
    // One scroll step.
    void Timer1_Timer();

    double picturePosition() const { return picLeft_; }   // Pic's left edge, twips

    std::unique_ptr<MovieControl> Flash, FlashLeft, FlashRight;
    QLabel* Pic = nullptr;                                    // the scrolling picture, at its own size
    QLabel *PicLeft = nullptr, *PicRight = nullptr, *PicSize = nullptr;   // JPEG headers and ends (not shown)
    std::unique_ptr<Timer> Timer1;                            // 1 ms: logical ticks
    std::unique_ptr<FormExtender> win;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void placePicture();
    double picLeft_ = 0;
};

} // namespace station
