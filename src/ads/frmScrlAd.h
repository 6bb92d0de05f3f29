#pragma once
// frmScrlAd: a stand-alone crawler strip - one wide picture scrolling from right to left across the screen's width
// in a borderless window of its own that the operator moves and resizes with the mouse. The program carries it but
// nothing opens it; the station's own crawler runs in the output window.
#include "platform/clock.h"
#include <QWidget>
#include <memory>

class QLabel;

namespace station {

// The edges a press lies on (a corner holds two).
enum ScrlEdge : unsigned { EdgeNone = 0, EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };

// The picture's next left edge (twips): 60 to the left each tick; once it has wholly left at the left edge (strictly
// past its own width) it comes back in at the window's right edge.
double scrlAdStep(double picLeft, double picWidth, double windowWidth);
// Edges of a window of the given size (pixels) that a point lies within zone pixels of.
unsigned scrlAdEdges(const QPoint& p, const QSize& size, int zone);
// The window's geometry after its grabbed edges followed the pointer by delta. An edge stops where the window would
// be no wider (or higher) than twice the zone; the other grabbed edge of a corner goes on.
QRect scrlAdResized(const QRect& start, unsigned edges, const QPoint& delta, int zone);

class frmScrlAd : public QWidget {
public:
    frmScrlAd();
    ~frmScrlAd() override;
    void Form_Load();
    void Timer1_Timer();

    QLabel* Pic = nullptr;                  // the strip picture
    std::unique_ptr<Timer> Timer1;          // 1 ms: logical ticks
    double PicLeft() const { return picLeft_; }   // twips
    static constexpr int kZonePixels = 5;   // the edge zone

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    double picLeft_ = 0;
    double tppX_ = 15, tppY_ = 15;          // twips per pixel, from the screen at load
    bool tracking_ = false;
    unsigned grabbed_ = EdgeNone;
    QPoint pressGlobal_;
    QRect pressGeometry_;
};

} // namespace station
