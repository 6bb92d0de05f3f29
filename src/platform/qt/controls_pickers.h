#pragma once
// Date and time pickers. Value is the date (or the time of day, whole seconds) shown; Format is the display form in
// Qt's notation. Change fires when the operator changes the value; setting Value from code raises nothing.
#include <QDateEdit>
#include <QTimeEdit>
#include <functional>

namespace station {

class DTDatePicker : public QDateEdit {
public:
    explicit DTDatePicker(QWidget* parent = nullptr);
    QDate Value() const { return date(); }
    void SetValue(const QDate& d);
    QString Format() const { return displayFormat(); }
    void SetFormat(const QString& f) { setDisplayFormat(f); }
    std::function<void()> Change;

private:
    bool fromCode_ = false;
};

class DTTimePicker : public QTimeEdit {
public:
    explicit DTTimePicker(QWidget* parent = nullptr);
    QTime Value() const { return time(); }
    void SetValue(const QTime& t);                 // milliseconds are dropped
    QString Format() const { return displayFormat(); }
    void SetFormat(const QString& f) { setDisplayFormat(f); }
    std::function<void()> Change;

private:
    bool fromCode_ = false;
};

} // namespace station
