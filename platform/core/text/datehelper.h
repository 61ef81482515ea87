#pragma once

#include <QDate>
#include <QString>

class DateHelper
{
public:
    // The default date form of the program.
    static QString defaultFormat() { return QStringLiteral("dd.MM.yyyy"); }
    // The date in the format (the default form when empty); an invalid date
    // gives the empty text.
    static QString getString(const QDate& date, const QString& format = QString());
    // Reads a date written in the default form ("23.11.1956", also "1.2.2017").
    static QDate fromString(const QString& text);
    // The date moved by days, then months, then years (negative: back); an
    // invalid date stays invalid.
    static QDate incDate(const QDate& date, int days, int months, int years);

    // The year of the program mode's work (its tax year), for date entries
    // and computations that need a year and are given none. The mode set-up
    // sets it; the default tax year until then.
    static void setDefaultYear(int year);
    static int defaultYear();
};
