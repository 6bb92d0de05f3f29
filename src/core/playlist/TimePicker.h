#pragma once
// TimePicker: a small control for a time of day as hour, minute, second and AM/PM, given back as start-time text
// ("09:05:59 PM"). The program carries it; the manager enters its start times with a time picker of the platform.
#include <QWidget>

class QComboBox;
class QLabel;

namespace station::playlist {

class TimePicker : public QWidget {
public:
    explicit TimePicker(QWidget* parent = nullptr);

    // The texts of the four lists joined as "HH:MM:SS AM"; a fresh control gives "12:00:00 AM".
    QString GetTime() const;

    QLabel* Label8 = nullptr;      // "Play time"
    QComboBox* CmbHH = nullptr;    // "12", then "01" to "12"
    QComboBox* CmbMM = nullptr;    // "00", then "01" to "59"
    QComboBox* cmbSS = nullptr;    // "00", then "01" to "59"
    QComboBox* cmbAMPM = nullptr;  // "AM", "PM"

private:
    void UserControl_Initialize();
};

} // namespace station::playlist
