#pragma once

#include "accounts/konten/journal.h"
#include "core/data/datentabelle.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class KontoGlobal;

// One table of the bookkeeping (its windows: src/services/tabellen).
class KontenTabelle : public DatenTabelle
{
public:
    explicit KontenTabelle(KontoGlobal& accounts) : m_accounts(accounts) {}

protected:
    KontoGlobal& m_accounts;
};

// Reading the texts the user typed; each false with the reason at the field.
namespace KontenEingabe {

bool betrag(const KontenTabelle::Werte& werte, const QString& feld, EuroType* betrag, FeldFehler* fehler,
            bool leerErlaubt = false);
bool datum(const KontenTabelle::Werte& werte, const QString& feld, QDate* datum, FeldFehler* fehler,
           bool leerErlaubt = false);
bool zahl(const KontenTabelle::Werte& werte, const QString& feld, int* zahl, FeldFehler* fehler, int min, int max);
bool konto(const KontenTabelle::Werte& werte, const QString& feld, unsigned* konto, FeldFehler* fehler);
bool text(const KontenTabelle::Werte& werte, const QString& feld, QString* text, FeldFehler* fehler);

} // namespace KontenEingabe
