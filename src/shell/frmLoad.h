#pragma once
// frmLoad: the splash window. A small fixed window without title text that shows the station's picture, centred,
// for 2 s; then it loads the control window without showing it and unloads itself.
#include "platform/clock.h"
#include "platform/media_player.h"
#include "platform/movie_control.h"
#include <QWidget>
#include <memory>

class QLabel;

namespace station {

class frmLoad : public QWidget {
    Q_OBJECT
public:
    frmLoad();
    void Form_Load();
    void Timer1_Timer();

    QLabel* Picture = nullptr;
    std::unique_ptr<Timer> Timer1;   // 2000 ms, on from the start

protected:
    void showEvent(QShowEvent* e) override;

private:
    void warmUp();
    void endWarmUp();
    bool warmUpStarted_ = false;
    std::unique_ptr<QWidget> warmHost_;
    std::unique_ptr<MediaPlayer> warmPlayer_;
    std::unique_ptr<MovieControl> warmMovie_;
};

} // namespace station
