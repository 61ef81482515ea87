#pragma once

#include <QString>
#include <QtGlobal>

// A number with a text, as tables of the program pair them (a field bit and
// a column heading, for instance).
struct ulqsType
{
    quint32 number = 0;
    QString text;
};
