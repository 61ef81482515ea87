#pragma once

#include "core/model/besitzertype.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// One appointment of a case's calendar. A time is optional (an invalid
// QTime: the whole day); the owner is the person whose calendar holds it
// (BesitzerMann for the taxpayer and a case without a spouse, BesitzerFrau
// for the spouse).
struct vnTermin
{
    QDate date;
    QTime time;
    QString title;
    QString note;
    BesitzerType owner = BesitzerMann;

    bool operator==(const vnTermin& o) const
    {
        return date == o.date && time == o.time && title == o.title && note == o.note && owner == o.owner;
    }
    bool operator!=(const vnTermin& o) const { return !(*this == o); }
    // By date, then time (the whole day first), then title.
    bool operator<(const vnTermin& o) const;

    // Its content in the case file: UTF-8 JSON {"date": "yyyy-MM-dd",
    // "time": "HH:mm" or "", "title": <text>, "note": <text>}.
    QByteArray toJson() const;
    // False for content that is no such object or has no valid date or no
    // title.
    static bool fromJson(const QByteArray& json, BesitzerType owner, vnTermin* termin);

    // What the user typed into the appointment form, checked: the date as
    // "dd.MM.yyyy", the time as "HH:mm" or empty. Empty when the entry can
    // be stored, else the hint that says what is wrong.
    static QString checkEntry(const QString& dateText, const QString& timeText, const QString& title);
    static QDate parseDate(const QString& text);
    static QTime parseTime(const QString& text);
};

using vnTerminList = QList<vnTermin>;
