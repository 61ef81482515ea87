#pragma once

#include "accounts/konten/rechnungen.h"
#include "accounts/konten/rechnungsarten.h"
#include "core/text/csvreader.h"
#include "imports/readers/csvcolumns.h"

class KontoGlobal;

// Invoices or invoice kinds from the rows of a CSV file into the
// bookkeeping (accounts/konten/rechnungen.h, rechnungsarten.h). Every row is
// checked against the bookkeeping's chart of accounts, tax keys, invoice
// kinds and invoices before anything is written; then all are written in
// one transaction, or none.
//
// Invoices: number, customer (by name; one that is missing is made), date
// and gross amount are needed. The revenue account, tax key and due date
// come from the columns, else from the invoice kind named in its column
// (due: the invoice date plus the kind's payment term), the tax key else
// from the revenue account; the account it is paid to else the bank (1200).
// Invoice kinds: name and revenue account are
// needed; the tax key is else the account's, the payment term else 14 days.
class RechnungsImport
{
public:
    enum class Inhalt { Rechnungen = 0, Rechnungsarten = 1 };

    static const CsvFields& felder(Inhalt inhalt);

    RechnungsImport(KontoGlobal& accounts, Inhalt inhalt) : m_accounts(accounts), m_inhalt(inhalt) {}

    Inhalt inhalt() const { return m_inhalt; }
    // Reads the rows: true when every row is good, else false with every
    // bad line and its reasons in errors (and nothing kept).
    bool lesen(const CsvTable& table, const CsvColumns& columns, QVector<TextLineError>& errors);
    // The number of invoices or kinds read.
    int anzahl() const;
    // What is imported, for the user.
    QString zusammenfassung() const;
    // Writes what was read; false (nothing written) with the reason.
    bool schreiben(QString* fehler);

private:
    KontoGlobal& m_accounts;
    Inhalt m_inhalt;
    QVector<Rechnungen::Rechnung> m_rechnungen;
    QVector<Rechnungsarten::Rechnungsart> m_arten;
    int m_neueKunden = 0;
};
