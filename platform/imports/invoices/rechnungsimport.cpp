#include "imports/invoices/rechnungsimport.h"

#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "imports/readers/csvbookings.h"
#include "core/text/stringhelper.h"

#include <QSet>
#include <QSqlQuery>

namespace {

constexpr int kZahlungszielStandard = 14;
// Where an invoice is paid to when the file does not say: the bank, as the
// invoice form proposes.
constexpr unsigned kBank = 1200;

// The fields of an invoice, in the order of the field list.
enum RechnungFeld { kNummer, kKunde, kDatum, kBetrag, kArt, kKonto, kSchluessel, kFaellig, kText, kBezahlt, kZahlungskonto };
// The fields of an invoice kind.
enum ArtFeld { kArtName, kArtKonto, kArtSchluessel, kArtZiel };

QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* word : list)
        out << QString::fromUtf8(word);
    return out;
}

// A number of the chart (account, tax key) as the user writes it.
bool number(const QString& text, int* value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= 0;
}

// The checks every row shares: the chart's accounts and tax keys.
class Pruefung
{
public:
    explicit Pruefung(const KontoDB& db) : m_plan(db) {}

    // The account of the cell (or fallback when empty); 0 with the reason.
    unsigned konto(const QString& cell, unsigned fallback, const QString& label, QStringList& reasons) const
    {
        int value = int(fallback);
        if (!cell.isEmpty() && !number(cell, &value)) {
            reasons << QStringLiteral("%1 \"%2\" ist keine Kontonummer").arg(label, cell);
            return 0;
        }
        if (value == 0) {
            reasons << QStringLiteral("%1 fehlt").arg(label);
            return 0;
        }
        if (!m_plan.konto(unsigned(value))) {
            reasons << QStringLiteral("%1 %2 gibt es im Kontenplan nicht").arg(label).arg(value);
            return 0;
        }
        return unsigned(value);
    }

    // The tax key of the cell, else fallback, else the account's.
    int schluessel(const QString& cell, int fallback, unsigned account, QStringList& reasons) const
    {
        int value = fallback;
        if (!cell.isEmpty() && !number(cell, &value)) {
            reasons << QStringLiteral("Steuerschlüssel \"%1\" ist keine Zahl").arg(cell);
            return 0;
        }
        if (value < 0) {
            const Kontenplan::KontoEintrag* entry = m_plan.konto(account);
            value = entry ? entry->steuerschluessel : 0;
        }
        if (!m_plan.schluessel(value)) {
            reasons << QStringLiteral("Steuerschlüssel %1 gibt es nicht").arg(value);
            return 0;
        }
        return value;
    }

private:
    Kontenplan m_plan;
};

QDate date(const QString& cell, const QString& label, QStringList& reasons)
{
    const QDate read = parseImportDate(cell);
    if (!read.isValid())
        reasons << QStringLiteral("%1 \"%2\" ungültig").arg(label, cell);
    return read;
}

// One row with the confirmed columns.
struct Zeile
{
    const QStringList& row;
    const CsvColumns& columns;

    QString operator()(int field) const { return columns.cell(row, field); }
};

// What the bookkeeping holds already, and what the rows before gave.
struct Bestand
{
    Bestand(KontoGlobal& accounts, const KontoDB& database) : db(database), pruefung(database)
    {
        for (const Rechnungsarten::Rechnungsart& art : Rechnungsarten(accounts).alle())
            arten.insert(art.bezeichnung, art);
        QSqlQuery query = db.query();
        if (db.exec(query, QStringLiteral("SELECT Name FROM eurKunde")))
            while (query.next())
                kunden.insert(query.value(0).toString());
    }

    // The row's invoice number or kind name: given, once in the file, new
    // to the bookkeeping (known: the bookkeeping holds it).
    void eindeutig(const QString& value, bool known, const QString& label, const QString& what, QStringList& reasons)
    {
        if (value.isEmpty())
            reasons << QStringLiteral("%1 fehlt").arg(label);
        else if (gelesen.contains(value))
            reasons << QStringLiteral("%1 steht mehrfach in der Datei").arg(what);
        else if (known)
            reasons << QStringLiteral("%1 gibt es bereits").arg(what);
        gelesen.insert(value);
    }

    const KontoDB& db;
    const Pruefung pruefung;
    QHash<QString, Rechnungsarten::Rechnungsart> arten;
    QSet<QString> kunden;
    QSet<QString> gelesen;  // invoice numbers or kind names of the file
    QSet<QString> neueKunden;
};

Rechnungsarten::Rechnungsart artAus(const Zeile& cell, Bestand& bestand, QStringList& reasons)
{
    Rechnungsarten::Rechnungsart art;
    art.bezeichnung = cell(kArtName);
    bestand.eindeutig(art.bezeichnung, bestand.arten.contains(art.bezeichnung), QStringLiteral("Bezeichnung"),
                      QStringLiteral("Rechnungsart \"%1\"").arg(art.bezeichnung), reasons);
    art.konto = bestand.pruefung.konto(cell(kArtKonto), 0, QStringLiteral("Erlöskonto"), reasons);
    art.steuerschluessel = bestand.pruefung.schluessel(cell(kArtSchluessel), -1, art.konto, reasons);
    art.zahlungsziel = kZahlungszielStandard;
    const QString ziel = cell(kArtZiel);
    if (!ziel.isEmpty() && (!number(ziel, &art.zahlungsziel) || art.zahlungsziel > 365))
        reasons << QStringLiteral("Zahlungsziel \"%1\" ist keine Zahl von Tagen (0 bis 365)").arg(ziel);
    return art;
}

Rechnungen::Rechnung rechnungAus(const Zeile& cell, Bestand& bestand, QStringList& reasons)
{
    Rechnungen::Rechnung invoice;
    invoice.nummer = cell(kNummer);
    bestand.eindeutig(invoice.nummer,
                      bestand.db.value(QStringLiteral("SELECT 1 FROM eurRechnung WHERE Rechnungsnummer = ?"), {invoice.nummer})
                          .isValid(),
                      QStringLiteral("Rechnungsnummer"), QStringLiteral("Rechnung %1").arg(invoice.nummer), reasons);
    invoice.kunde = cell(kKunde);
    if (invoice.kunde.isEmpty())
        reasons << QStringLiteral("Kunde fehlt");
    invoice.datum = date(cell(kDatum), QStringLiteral("Rechnungsdatum"), reasons);
    invoice.betrag = parseImportAmount(cell(kBetrag));
    if (invoice.betrag.isNull() || invoice.betrag.cents() <= 0)
        reasons << QStringLiteral("Betrag \"%1\" ist kein Betrag über 0,00 €").arg(cell(kBetrag));
    else if (const QString beyond = importAmountProblem(cell(kBetrag), invoice.betrag); !beyond.isEmpty())
        reasons << beyond;
    Rechnungsarten::Rechnungsart art;
    art.steuerschluessel = -1;  // the revenue account's
    const QString artName = cell(kArt);
    if (!artName.isEmpty()) {
        if (bestand.arten.contains(artName))
            art = bestand.arten.value(artName);
        else
            reasons << QStringLiteral("Rechnungsart \"%1\" gibt es nicht").arg(artName);
    }
    invoice.konto = bestand.pruefung.konto(cell(kKonto), art.konto, QStringLiteral("Erlöskonto"), reasons);
    invoice.steuerschluessel = bestand.pruefung.schluessel(cell(kSchluessel), art.steuerschluessel, invoice.konto, reasons);
    if (!cell(kFaellig).isEmpty())
        invoice.faellig = date(cell(kFaellig), QStringLiteral("Fälligkeit"), reasons);
    else if (art.id != 0)
        invoice.faellig = invoice.datum.addDays(art.zahlungsziel);
    invoice.text = cell(kText);
    if (!cell(kBezahlt).isEmpty())
        invoice.bezahlt = date(cell(kBezahlt), QStringLiteral("Zahlungsdatum"), reasons);
    invoice.zahlungskonto = bestand.pruefung.konto(cell(kZahlungskonto), kBank, QStringLiteral("Zahlungskonto"), reasons);
    if (reasons.isEmpty() && !bestand.kunden.contains(invoice.kunde))
        bestand.neueKunden.insert(invoice.kunde);
    return invoice;
}

} // namespace

const CsvFields& RechnungsImport::felder(Inhalt inhalt)
{
    static const CsvFields rechnungen = {
        {QStringLiteral("nummer"), QStringLiteral("Rechnungsnummer"), true, words({"Rechnungsnummer", "Rechnungsnr", "Nummer"})},
        {QStringLiteral("kunde"), QStringLiteral("Kunde"), true, words({"Kunde", "Name"})},
        {QStringLiteral("datum"), QStringLiteral("Rechnungsdatum"), true, words({"Rechnungsdatum", "Datum"})},
        {QStringLiteral("betrag"), QStringLiteral("Betrag (brutto)"), true, words({"Brutto", "Betrag"})},
        {QStringLiteral("art"), QStringLiteral("Rechnungsart"), false, words({"Rechnungsart", "Art"})},
        {QStringLiteral("konto"), QStringLiteral("Erlöskonto"), false, words({"Erlöskonto", "Erloeskonto"})},
        {QStringLiteral("schluessel"), QStringLiteral("Steuerschlüssel"), false, words({"Steuerschlüssel", "Steuerschluessel"})},
        {QStringLiteral("faellig"), QStringLiteral("Fällig am"), false, words({"Fällig", "Faellig"})},
        {QStringLiteral("text"), QStringLiteral("Leistung"), false, words({"Leistung", "Text"})},
        {QStringLiteral("bezahlt"), QStringLiteral("Bezahlt am"), false, words({"Bezahlt am", "Zahlungsdatum"})},
        {QStringLiteral("zahlungskonto"), QStringLiteral("Bezahlt auf (Konto)"), false, words({"Zahlungskonto", "Bezahlt auf"})},
    };
    static const CsvFields arten = {
        {QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung"), true, words({"Bezeichnung", "Rechnungsart", "Name"})},
        {QStringLiteral("konto"), QStringLiteral("Erlöskonto"), true, words({"Erlöskonto", "Erloeskonto", "Konto"})},
        {QStringLiteral("schluessel"), QStringLiteral("Steuerschlüssel"), false, words({"Steuerschlüssel", "Steuerschluessel"})},
        {QStringLiteral("zahlungsziel"), QStringLiteral("Zahlungsziel (Tage)"), false, words({"Zahlungsziel", "Tage"})},
    };
    return inhalt == Inhalt::Rechnungen ? rechnungen : arten;
}

bool RechnungsImport::lesen(const CsvTable& table, const CsvColumns& columns, QVector<TextLineError>& errors)
{
    m_rechnungen.clear();
    m_arten.clear();
    m_neueKunden = 0;
    errors = table.errors;
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        errors.append({0, QStringLiteral("Die Buchhaltung ist nicht eingerichtet")});
    else if (!columns.isComplete(felder(m_inhalt)))
        errors.append({0, QStringLiteral("Nicht jedem nötigen Feld ist eine Spalte zugeordnet")});
    if (!errors.isEmpty())
        return false;

    Bestand bestand(m_accounts, *db);
    for (int i = 0; i < table.rows.size(); ++i) {
        const Zeile zeile{table.rows.at(i), columns};
        QStringList reasons;
        if (m_inhalt == Inhalt::Rechnungsarten) {
            const Rechnungsarten::Rechnungsart art = artAus(zeile, bestand, reasons);
            if (reasons.isEmpty())
                m_arten.append(art);
        } else {
            const Rechnungen::Rechnung invoice = rechnungAus(zeile, bestand, reasons);
            if (reasons.isEmpty())
                m_rechnungen.append(invoice);
        }
        if (!reasons.isEmpty())
            errors.append({table.rowLines.at(i), reasons.join(QStringLiteral("; "))});
    }
    if (!errors.isEmpty()) {
        m_rechnungen.clear();
        m_arten.clear();
        return false;
    }
    m_neueKunden = bestand.neueKunden.size();
    return true;
}

int RechnungsImport::anzahl() const
{
    return m_inhalt == Inhalt::Rechnungen ? m_rechnungen.size() : m_arten.size();
}

QString RechnungsImport::zusammenfassung() const
{
    if (m_inhalt == Inhalt::Rechnungsarten) {
        QStringList names;
        for (const Rechnungsarten::Rechnungsart& art : m_arten)
            names << art.bezeichnung;
        return QStringLiteral("%1 Rechnungsarten werden importiert: %2").arg(m_arten.size()).arg(names.join(QStringLiteral(", ")));
    }
    qint64 cents = 0;
    int paid = 0;
    for (const Rechnungen::Rechnung& invoice : m_rechnungen) {
        cents += invoice.betrag.cents();
        paid += invoice.bezahlt.isValid() ? 1 : 0;
    }
    return QStringLiteral("%1 Rechnungen über zusammen %2 € werden importiert, davon %3 bezahlt.\nNeue Kunden: %4")
        .arg(StringHelper::getNumWithFlags(m_rechnungen.size(), StringHelper::GermanForm))
        .arg(EuroType::fromCents(cents).getText(2, EuroType::Grouped))
        .arg(StringHelper::getNumWithFlags(paid, StringHelper::GermanForm))
        .arg(StringHelper::getNumWithFlags(m_neueKunden, StringHelper::GermanForm));
}

bool RechnungsImport::schreiben(QString* fehler)
{
    return m_inhalt == Inhalt::Rechnungen ? Rechnungen(m_accounts).anlegen(m_rechnungen, fehler)
                                          : Rechnungsarten(m_accounts).anlegen(m_arten, fehler);
}
