#pragma once

#include "core/data/datentabelle.h"

#include <QDate>
#include <QStringList>
#include <QTime>

class FabuDB;
class QSqlQuery;

// How the logbook's windows read and show the fields of its tables
// (fabudb.h): dates stored "yyyy-MM-dd" and typed "31.01.2017", times
// "08:30", amounts in cents typed "1234,56", kinds by their index.
namespace FabuFelder {

DatenTabelle::Feld feld(const QString& name, const QString& titel, DatenTabelle::FeldArt art = DatenTabelle::FeldArt::Text,
                        const QVector<DatenTabelle::Auswahl>& auswahl = {}, const QString& hinweis = QString());
QVector<DatenTabelle::Auswahl> artAuswahl(const QStringList& arten);
// The choices of the query: its first column the value, its second the text.
QVector<DatenTabelle::Auswahl> auswahl(const FabuDB& db, const QString& sql);
// The texts of the query's first column, each offered as itself.
QVector<DatenTabelle::Auswahl> texte(const FabuDB& db, const QString& sql);

QString anzeige(const QString& iso);
QString iso(const QDate& date);
QString betragText(qint64 cents);

// Each reads the field into its out value; false with the reason at the
// field when the text is not one.
bool datum(const DatenTabelle::Werte& werte, const QString& feld, QDate* date, FeldFehler* fehler, bool leerErlaubt);
bool zeit(const DatenTabelle::Werte& werte, const QString& feld, QTime* time, FeldFehler* fehler);
// A whole number from 0 to hoechstens; empty is 0; grund: the reason
// shown otherwise.
bool ganzeZahl(const DatenTabelle::Werte& werte, const QString& feld, qint64 hoechstens, qint64* zahl, FeldFehler* fehler,
               const QString& grund);
bool kilometer(const DatenTabelle::Werte& werte, const QString& feld, qint64* km, FeldFehler* fehler);
// Empty is 0; negative amounts are refused.
bool betrag(const DatenTabelle::Werte& werte, const QString& feld, qint64* cents, FeldFehler* fehler);
// A whole percentage from 0 to 100; empty is 0.
bool prozent(const DatenTabelle::Werte& werte, const QString& feld, int* percent, FeldFehler* fehler);
// The stored kind: a value outside the table means entry 0.
int art(const DatenTabelle::Werte& werte, const QString& feld, const QStringList& arten);
QString pflichttext(const DatenTabelle::Werte& werte, const QString& feld, const QString& grund, FeldFehler* fehler);
bool haken(const DatenTabelle::Werte& werte, const QString& feld);

QStringList rowTexts(const QSqlQuery& query, int from, int count);

} // namespace FabuFelder
