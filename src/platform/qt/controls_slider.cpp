/*
 * A horizontal slider that turns QSlider's signals and mouse events into the Change, Scroll,
 * MouseUp and Click callbacks. While the thumb is held, each new value goes to Scroll, and the
 * release raises one Change when the value differs from the one saved at the press.
 */
#include "controls_slider.h"
#include <QMouseEvent>

namespace station {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(5);
    setTickPosition(QSlider::TicksBelow);
    connect(this, &QSlider::valueChanged, this, [this](int) {
        // isSliderDown is true only during a thumb drag, so keys, track clicks and SetValue reach
        // Change.
        if (isSliderDown()) {
            if (Scroll) Scroll();
        } else if (Change) {
            Change();
        }
    });
    connect(this, &QSlider::sliderPressed, this, [this] { valueAtPress_ = value(); });
    connect(this, &QSlider::sliderReleased, this, [this] {
        if (value() != valueAtPress_ && Change) Change();
    });
}

void Slider::mousePressEvent(QMouseEvent* e)
{
    leftPressed_ = e->button() == Qt::LeftButton;
    QSlider::mousePressEvent(e);
}

void Slider::mouseReleaseEvent(QMouseEvent* e)
{
    QSlider::mouseReleaseEvent(e);
    const bool inside = rect().contains(e->position().toPoint());
    if (inside && MouseUp) MouseUp();
    // Click also needs the press to have been the left button, which leftPressed_ records.
    if (inside && leftPressed_ && e->button() == Qt::LeftButton && Click) Click();
    if (e->button() == Qt::LeftButton) leftPressed_ = false;
}

} // namespace station
