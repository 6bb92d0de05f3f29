/*
 * A row of sunken plain-text labels followed by a stretch that keeps them packed at the left.
 * panels_ holds the labels in order, so panel n is panels_[n-1], and every accessor checks the
 * 1-based number before using it.
 */
#include "controls_statusbar.h"
#include <QHBoxLayout>
#include <QLabel>

namespace station {

StatusBar::StatusBar(QWidget* parent) : QFrame(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // The stretch stays the layout's last item, and addPanel inserts each new panel in front of
    // it.
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int StatusBar::addPanel(int widthPx)
{
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(widthPx);   // a longer text widens its panel instead of being cut
    label->setTextFormat(Qt::PlainText);
    auto* row = static_cast<QHBoxLayout*>(layout());
    // For example, with two panels count() is 3, so the new label goes in at position 2, after
    // them and before the stretch.
    row->insertWidget(row->count() - 1, label);
    panels_ << label;
    return int(panels_.size());
}

void StatusBar::setPanelText(int index, const QString& text)
{
    if (index >= 1 && index <= panels_.size()) panels_[index - 1]->setText(text);
}

QString StatusBar::panelText(int index) const
{
    return index >= 1 && index <= panels_.size() ? panels_[index - 1]->text() : QString();
}

void StatusBar::setPanelWidth(int index, int widthPx)
{
    if (index >= 1 && index <= panels_.size()) panels_[index - 1]->setMinimumWidth(widthPx);
}

int StatusBar::panelWidth(int index) const
{
    // This is the laid-out width, not the minimum that setPanelWidth sets, so it can be larger.
    return index >= 1 && index <= panels_.size() ? panels_[index - 1]->width() : 0;
}

} // namespace station
