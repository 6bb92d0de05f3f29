/*
 * Date and time pickers whose Change callback reports only edits the operator makes. Each
 * constructor connects the change signal to a handler that stays quiet while SetValue holds
 * fromCode_ set, so values set from code raise nothing.
 */
#include "controls_pickers.h"

namespace station {

DTDatePicker::DTDatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("M/d/yyyy"));
    setDate(QDate::currentDate());
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate&) {
        if (!fromCode_ && Change) Change();
    });
}

void DTDatePicker::SetValue(const QDate& d)
{
    // The flag has to be up before setDate, because dateChanged is delivered inside that call.
    fromCode_ = true;
    setDate(d);
    fromCode_ = false;
}

DTTimePicker::DTTimePicker(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    const QTime now = QTime::currentTime();
    // Milliseconds are cut so that the value holds whole seconds from the start.
    setTime(QTime(now.hour(), now.minute(), now.second()));
    connect(this, &QTimeEdit::timeChanged, this, [this](const QTime&) {
        if (!fromCode_ && Change) Change();
    });
}

void DTTimePicker::SetValue(const QTime& t)
{
    fromCode_ = true;
    // An invalid time is passed on unchanged.
    setTime(t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : t);
    fromCode_ = false;
}

} // namespace station
