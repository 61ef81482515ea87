#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include "elster/objection/kvoelstereinspruchdata.h"

namespace ElsterAPI {

// An objection as a JSON file gives it (UTF-8, one object):
//
//   {"besitzer": 1 | 2 | 3,            taxpayer, spouse, both (default 1)
//    "steuernummer": <text>,           the notice's tax number
//    "bescheiddatum": "2018-05-02",    the notice's date (ISO)
//    "begruendungen": [{"titel": <text>, "text": <text>}, ...],
//                                      the reasons; their texts are plain
//                                      text (kept as written when shown)
//    "aussetzungDerVollziehung": <bool>}   optional, default false
struct EinspruchData
{
    int besitzer = 1;
    QString steuernummer;
    QDate bescheiddatum;
    QList<BegruendungItem> begruendungen;
    bool aussetzung = false;

    // The record, or an empty one with error set to the German reason.
    static EinspruchData fromJson(const QString& text, QString& error);
    // The objection of the record; its reasons' texts as HTML paragraphs.
    kvoElsterEinspruchData toEinspruchData() const;
};

// An annual return as a JSON file gives it, with the fields the tax office
// takes of a return (UTF-8, one object):
//
//   {"jahr": 2017,                    the tax year; required
//    "steuernummer": <text>,
//    "idnr": <text>,                   the filing person's identification
//                                      number
//    "personen": [{"idnr": <text>, "name": <text>}],   taxpayer first
//    "werte": {<data path>: <text>, ...}}   the values by the data path of
//                                      their field; required
struct JahressteuerData
{
    // A return as the tax office's envelope carries it is read up to this size.
    static constexpr qint64 kMaxJsonBytes = 4 << 20;

    int jahr = 0;
    QString steuernummer;
    QString idnr;
    QList<QPair<QString, QString>> personen;
    QMap<QString, QString> werte;

    // The record, or an empty one with error set to the German reason
    // (also for a year other than the program's).
    static JahressteuerData fromJson(const QString& text, QString& error);
};

} // namespace ElsterAPI
