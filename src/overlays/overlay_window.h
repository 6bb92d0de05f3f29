#pragma once
// The overlay windows that float over the output: the logo FrmLogoShow, the clock frmClockShow, the sticker
// frmStikerShow and the Flash ad frmFlashAdShow. One design: a borderless window holding one movie control `Flash`
// and the drag label `lbl` over it; its left edge is stored in its section of Settings.ini and put back half a second
// after each load; its whole place is recorded in Window.ini by its form extender.
//
// See-through: while transparent, the window paints its background in the key colour and the desktop makes that
// colour vanish (a shape cut from it, or true alpha where a compositing manager blends the windows: the window then
// paints those parts fully transparent). Opaque, it paints the button-face colour and shows its whole rectangle.
// While its movie shows nothing at all (none given yet, as the Flash-ad window before its first ad, or one that
// cannot play) nothing of the window reaches the screen, transparent or not.
#include "core/output/movie_retry.h"
#include "platform/clock.h"
#include "platform/movie_control.h"
#include <QColor>
#include <QString>
#include <QWidget>
#include <QPointer>
#include <memory>

class QLabel;

namespace station {

class cMonitors;
class FormExtender;

// The key colour of the transparent overlays: red 204, green 204, blue 255.
inline const QColor kOverlayKey = QColor(204, 204, 255);

struct OverlayKind {
    const char* name;           // the window's name (its section in Window.ini)
    const char* section;        // its section in Settings.ini
    int designWidth, designHeight;   // inner size, twips
    bool loadsMovie;            // reads Path and loads it when the window loads
};

class OverlayWindow : public QWidget {
    Q_OBJECT
public:
    explicit OverlayWindow(const OverlayKind& kind);
    ~OverlayWindow() override;

    void Form_Load();
    const OverlayKind& kind() const { return kind_; }
    QString section() const { return QString::fromLatin1(kind_.section); }

    // Window, then movie control: height and width in twips.
    void SetSize(qint16& Height, qint16& Width);
    // To the 1-based monitor of the monitor list, keeping the offset from the monitor's corner.
    void MoveTo(int Index);

    // See mdlFlash::MakeTransparent. fps: how often the movie changes its picture (0 for a still picture).
    void setTransparent(bool on);
    bool isTransparent() const { return transparent_; }
    // True while the movie shows nothing at all (no movie given, or one that cannot play): the window is then
    // kept off the screen (see Desktop::setBlank), whatever its transparency.
    bool showsNothing();
    void setShapeRate(int fps) { shapeRate_ = fps; }
    // The movie is about to be changed: the picture the window shows now stays up until the next movie has drawn
    // (or fails), so that neither an empty window nor, when the window's shape grows again, the movie before shows
    // between the two.
    void holdPicture();
    bool holdsPicture() const;
    int shapeRate() const { return shapeRate_; }

    // Handlers, public so that tests raise them as the window system would.
    void Timer1_Timer();
    void lbl_MouseMove();
    void Form_MouseDown();

    std::unique_ptr<MovieControl> Flash;
    QLabel* lbl = nullptr;
    std::unique_ptr<Timer> Timer1;
    std::unique_ptr<FormExtender> win;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const OverlayKind& kind_;
    void followMovie();
    QPointer<QLabel> held_;   // the picture held up while the next movie loads
    bool transparent_ = false;
    bool blank_ = false, blankKnown_ = false;
    QString drewMovie_;   // the movie last seen drawing: it drawing nothing now means its page is being made afresh
    std::unique_ptr<MovieRetry> retry_;   // the station's own movie; an ad that fails is the rotation's business
    int shapeRate_ = 0;
    double lastLeft_ = -1;                  // twips: the left edge last read from or written to Settings.ini
    std::unique_ptr<cMonitors> monitors_;   // made by the first MoveTo
};

class FrmLogoShow : public OverlayWindow {
    Q_OBJECT
public:
    FrmLogoShow();
};

class frmClockShow : public OverlayWindow {
    Q_OBJECT
public:
    frmClockShow();
};

class frmStikerShow : public OverlayWindow {
    Q_OBJECT
public:
    frmStikerShow();
};

class frmFlashAdShow : public OverlayWindow {
    Q_OBJECT
public:
    frmFlashAdShow();
};

} // namespace station
