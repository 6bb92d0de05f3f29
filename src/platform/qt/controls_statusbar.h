#pragma once
// A status bar of text panels, numbered from 1, each with its own width in pixels.
#include <QFrame>
#include <QList>

class QLabel;

namespace station {

class StatusBar : public QFrame {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    // Adds a panel at the right end; returns its number.
    int addPanel(int widthPx);
    int panelCount() const { return int(panels_.size()); }
    // Out-of-range numbers are ignored (set) or read as "" (get).
    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;
    void setPanelWidth(int index, int widthPx);
    int panelWidth(int index) const;

private:
    QList<QLabel*> panels_;
};

} // namespace station
