/*
 * Pre hosts a browser inside the frame picWeb. It keeps four properties: back and fore colour on
 * picWeb's palette, enabled on the widget, and border style in a field. It turns Qt mouse and key
 * events into signals that carry bitmasks for button and shift, with positions in twips. Each
 * setter marks changed_, and reading or writing the property bag clears it.
 */
#include "page_control.h"
#include "core/shared/screen.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

namespace station {

namespace {
// These are the property-bag keys, and ReadProperties and WriteProperties must use the same ones.
const char* kBack = "BackColor";
const char* kFore = "ForeColor";
const char* kEnabled = "Enabled";
const char* kBorder = "BorderStyle";

// Button and Shift as the control's events give them: 1 left, 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt.
int buttonBits(Qt::MouseButtons b)
{
    // Buttons held together add up: left and right together give 3.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
int shiftBits(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

QColor Pre::defaultBackColor() { return QApplication::palette().color(QPalette::Base); }
QColor Pre::defaultForeColor() { return QApplication::palette().color(QPalette::Text); }

Pre::Pre(QWidget* parent) : QWidget(parent)
{
    picWeb = new QFrame(this);
    picWeb->setAutoFillBackground(true);
    picWeb->setFrameShape(QFrame::Box);
    Web = platform().createBrowser(picWeb);
    Web->setOffline(true);
    // Every finished document is told to show no scroll bar.
    Web->onDocumentComplete = [this](const QString&) { Web->setBodyAttribute(QStringLiteral("scroll"), QStringLiteral("no")); };
    SetBackColor(defaultBackColor());
    SetForeColor(defaultForeColor());
    // The constructor's own Set calls mark the control as changed, so the flag is cleared here and
    // a fresh control counts as unchanged.
    changed_ = false;
}

Pre::~Pre() = default;

QColor Pre::BackColor() const { return picWeb->palette().color(QPalette::Window); }
void Pre::SetBackColor(const QColor& c)
{
    QPalette p = picWeb->palette();
    p.setColor(QPalette::Window, c);
    picWeb->setPalette(p);
    changed_ = true;
}

QColor Pre::ForeColor() const { return picWeb->palette().color(QPalette::WindowText); }
void Pre::SetForeColor(const QColor& c)
{
    QPalette p = picWeb->palette();
    p.setColor(QPalette::WindowText, c);
    picWeb->setPalette(p);
    changed_ = true;
}

void Pre::SetEnabled(bool on)
{
    setEnabled(on);
    changed_ = true;
}

void Pre::SetBorderStyle(int style)
{
    borderStyle_ = style;
    picWeb->setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Box);
    changed_ = true;
}

void Pre::ReadProperties(const QVariantMap& bag)
{
    SetBackColor(bag.value(QString::fromLatin1(kBack), defaultBackColor()).value<QColor>());
    SetForeColor(bag.value(QString::fromLatin1(kFore), defaultForeColor()).value<QColor>());
    SetEnabled(bag.value(QString::fromLatin1(kEnabled), true).toBool());
    SetBorderStyle(bag.value(QString::fromLatin1(kBorder), 1).toInt());
    // Restoring is not a change: the flag is cleared after the four setters have each set it.
    changed_ = false;
}

QVariantMap Pre::WriteProperties()
{
    QVariantMap bag;
    // A property that holds its default is left out of the bag, so a control left at its defaults
    // writes an empty bag. The colour defaults come from the application palette at the time of
    // the call.
    if (BackColor() != defaultBackColor()) bag.insert(QString::fromLatin1(kBack), BackColor());
    if (ForeColor() != defaultForeColor()) bag.insert(QString::fromLatin1(kFore), ForeColor());
    if (!Enabled()) bag.insert(QString::fromLatin1(kEnabled), false);
    if (BorderStyle() != 1) bag.insert(QString::fromLatin1(kBorder), BorderStyle());
    changed_ = false;
    return bag;
}

void Pre::Navigate(const QString& URL, const QVariant&, const QVariant&, const QVariant&, const QVariant&)
{
    Web->navigate(URL);
}

void Pre::resizeEvent(QResizeEvent*)
{
    // At 15 twips per pixel, the view starts about a pixel up and to the left, and is about 13
    // pixels wider and 17 pixels taller than the control.
    const double tx = shared::TwipsPerPixelX(), ty = shared::TwipsPerPixelY();
    picWeb->setGeometry(0, 0, width(), height());
    if (QWidget* v = Web->view())
        v->setGeometry(twipsToPixels(-20, tx), twipsToPixels(-20, ty), width() + twipsToPixels(200, tx),
                       height() + twipsToPixels(250, ty));
    Web->setSilent(true);
}

void Pre::mouseEvent(QMouseEvent* e, void (Pre::*signal)(int, int, double, double))
{
    // The event's pixel position is scaled to twips with the shared factors.
    const double x = e->position().x() * shared::TwipsPerPixelX(), y = e->position().y() * shared::TwipsPerPixelY();
    // A move reports every button held. A press or release reports only the button that changed,
    // so a release carries the released button even though it is no longer held.
    const Qt::MouseButtons b = e->type() == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button());
    (this->*signal)(buttonBits(b), shiftBits(e->modifiers()), x, y);
}

// The host remembers that a button holds it (its "pressed" property), for a container that asks.
void Pre::mousePressEvent(QMouseEvent* e)
{
    picWeb->setProperty("pressed", 1);
    mouseEvent(e, &Pre::MouseDown);
}

void Pre::mouseMoveEvent(QMouseEvent* e) { mouseEvent(e, &Pre::MouseMove); }

void Pre::mouseReleaseEvent(QMouseEvent* e)
{
    picWeb->setProperty("pressed", 0);
    mouseEvent(e, &Pre::MouseUp);
    // Click fires only when the button is released inside the control. A press that is dragged out
    // and released elsewhere gives MouseUp but no Click.
    if (rect().contains(e->position().toPoint())) emit Click();
}

void Pre::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

void Pre::keyPressEvent(QKeyEvent* e)
{
    emit KeyDown(e->key(), shiftBits(e->modifiers()));
    // KeyPress gets the first UTF-16 unit of the text. Keys without text, such as arrows or Shift,
    // give KeyDown only.
    if (!e->text().isEmpty()) emit KeyPress(e->text().at(0).unicode());
}

void Pre::keyReleaseEvent(QKeyEvent* e) { emit KeyUp(e->key(), shiftBits(e->modifiers())); }

} // namespace station
