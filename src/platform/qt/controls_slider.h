#pragma once
// Slider: a horizontal track with a thumb between Min and Max.
//   Change  - the value changed: set from code, by the keys, by a click on the track, or at the end of a drag
//             that moved the thumb (not for a value set to what it already was)
//   Scroll  - the operator drags the thumb; once per new value while the button is held
//   MouseUp - the operator released the mouse button over the slider (after the Change of a drag)
//   Click   - the operator pressed and released the left button on the slider
#include <QSlider>
#include <functional>

namespace station {

class Slider : public QSlider {
public:
    explicit Slider(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }            // kept within Min..Max
    int SmallChange() const { return singleStep(); }
    void SetSmallChange(int v) { setSingleStep(v); }
    int LargeChange() const { return pageStep(); }
    void SetLargeChange(int v) { setPageStep(v); }

    std::function<void()> Change;
    std::function<void()> Scroll;
    std::function<void()> MouseUp;
    std::function<void()> Click;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int valueAtPress_ = 0;
    bool leftPressed_ = false;
};

} // namespace station
