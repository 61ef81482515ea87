/*
 * Keeps one day for the whole process, which replaces the system date while it is valid.
 */
#include "accounts/konten/kontotext.h"

namespace KontoText {

namespace {

QDate& fixedToday()
{
    static QDate date;
    return date;
}

} // namespace

QDate heute()
{
    return fixedToday().isValid() ? fixedToday() : QDate::currentDate();
}

void setHeute(const QDate& date)
{
    fixedToday() = date;
}

} // namespace KontoText
