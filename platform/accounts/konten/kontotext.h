#pragma once

#include "core/data/eurotype.h"

#include <QDate>
#include <QString>

// The text forms of the bookkeeping: dates as its database keeps them
// ("yyyy-MM-dd", empty for none) and as the user reads and enters them
// ("dd.MM.yyyy"), amounts as the user reads them ("1.234,56 €").
namespace KontoText {

inline QString iso(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}
inline QDate fromIso(const QString& text)
{
    return QDate::fromString(text, Qt::ISODate);
}
inline QString datum(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}
// "1.3.2017" and "01.03.2017"; invalid for anything else.
inline QDate parseDatum(const QString& text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    return date.isValid() ? date : QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}
inline QString betrag(const EuroType& amount)
{
    return amount.getText(2, EuroType::Grouped | EuroType::CurrencySign);
}
inline QString zahl(const EuroType& amount)
{
    return amount.getText(2, EuroType::Grouped);
}

// The day the bookkeeping takes as today (due templates, overdue invoices,
// the default lock date); tests set another one, an invalid date brings the
// system's back.
QDate heute();
void setHeute(const QDate& date);

} // namespace KontoText
