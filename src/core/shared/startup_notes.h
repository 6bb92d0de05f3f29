#pragma once
// What start-up could not take from Settings.ini, said on standard error. A station that starts with nothing on air
// because its settings file is missing, broken or hand-edited ("Show=true") otherwise gives no hint anywhere; these
// lines tell an operator running it from a terminal or as a service why.
#include <QString>
#include <QStringList>

namespace station {

struct StartRow {
    enum Kind {
        TrueFalse,   // applies "True"; the program writes "True" or "False"
        OneZero,     // applies "1"; the program writes "1" or "0"
        Number,      // the whole text is a number; anything else takes the row's first branch
    };
    QString section, key, value;
    Kind kind = TrueFalse;
    QString outcome;   // what the start does when the row finds nothing it knows ("the logo stays off")
};

// The line for a row whose stored value is none the program writes, or "" when the row found its value.
QString startRowNote(const StartRow& row);
// The line for a settings file that is missing, cannot be read or holds no settings, or "" when it has some.
QString settingsFileNote(const QString& path);

} // namespace station
