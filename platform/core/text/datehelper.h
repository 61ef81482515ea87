#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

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
    // Reads a date or a time in a numeric form of "yyyy", "MM", "dd", "HH",
    // "mm", "ss" (two digits), "M", "d", "H", "m", "s" (one or two) and
    // separators ("yyyy-MM-dd", "d.M.yyyy", "H:mm"), as QDate and QTime read
    // them, but without Qt's date parser, which works in local time and reads
    // the time-zone file on every call: for data read by the thousand.
    static QDate dateFromNumericForm(QStringView text, QLatin1String form);
    static QTime timeFromNumericForm(QStringView text, QLatin1String form);
    // The same for a form given at run time: a numeric form is read as above,
    // any other (month names, two-digit years, quoted text) by Qt's parser.
    static QDate dateFromForm(const QString& text, const QString& form);
    static QTime timeFromForm(const QString& text, const QString& form);
    // The date moved by days, then months, then years (negative: back); an
    // invalid date stays invalid.
    static QDate incDate(const QDate& date, int days, int months, int years);

    // The year of the program mode's work (its tax year), for date entries
    // and computations that need a year and are given none. The mode set-up
    // sets it; the default tax year until then.
    static void setDefaultYear(int year);
    static int defaultYear();
};
