/*
 * Builds a label and four combo boxes at twips positions converted to pixels.
 * UserControl_Initialize picks each list's first entry and then appends the remaining hours,
 * minutes and seconds. GetTime joins the four current texts.
 */
#include "TimePicker.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QComboBox>
#include <QLabel>

namespace station::playlist {

namespace {
// With no platform installed, 15 twips per pixel is used, so the control can be built before one
// exists; the X ratio serves both axes.
double twipsPerPixel() { return Platform::installed() ? platform().monitors().twipsPerPixelX() : 15.0; }

void place(QWidget* w, double left, double top, double width, double height)
{
    const double tpp = twipsPerPixel();
    w->setGeometry(twipsToPixels(left, tpp), twipsToPixels(top, tpp), twipsToPixels(width, tpp),
                   twipsToPixels(height, tpp));
}

// Pads to two digits: 5 gives "05", 12 gives "12".
QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }
} // namespace

TimePicker::TimePicker(QWidget* parent) : QWidget(parent)
{
    const double tpp = twipsPerPixel();
    resize(twipsToPixels(3300, tpp), twipsToPixels(360, tpp));
    Label8 = new QLabel(QStringLiteral("Play time"), this);
    place(Label8, 0, 0, 825, 240);
    // All four combos share top 15, width 615 and height 330; their lefts step by 600 twips.
    auto combo = [this](double left, QStringList stored) {
        auto* c = new QComboBox(this);
        c->addItems(stored);
        place(c, left, 15, 615, 330);
        return c;
    };
    // The first entry of each list and the whole AM/PM list come with the control.
    CmbHH = combo(840, {QStringLiteral("12")});
    CmbMM = combo(1440, {QStringLiteral("00")});
    cmbSS = combo(2040, {QStringLiteral("00")});
    cmbAMPM = combo(2640, {QStringLiteral("AM"), QStringLiteral("PM")});
    UserControl_Initialize();
}

void TimePicker::UserControl_Initialize()
{
    // These run before the loops below, while the lists hold only the entries given at
    // construction, so those entries become current. The hour list then reads "12", "01" … "12".
    CmbHH->setCurrentText(QStringLiteral("12"));
    CmbMM->setCurrentText(QStringLiteral("00"));
    cmbSS->setCurrentText(QStringLiteral("00"));
    cmbAMPM->setCurrentText(QStringLiteral("AM"));
    for (int i = 1; i <= 12; ++i) CmbHH->addItem(twoDigits(i));
    for (int i = 1; i <= 59; ++i) CmbMM->addItem(twoDigits(i));
    for (int i = 1; i <= 59; ++i) cmbSS->addItem(twoDigits(i));
}

QString TimePicker::GetTime() const
{
    return CmbHH->currentText() + QLatin1Char(':') + CmbMM->currentText() + QLatin1Char(':') + cmbSS->currentText()
        + QLatin1Char(' ') + cmbAMPM->currentText();
}

} // namespace station::playlist
