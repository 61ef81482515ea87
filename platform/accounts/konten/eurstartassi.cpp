/*
 * Carries last year's profit determination into a new case: one part chooses which assistant runs,
 * the other copies the data. The assistant is a replaceable function held in one static slot, with
 * the bookkeeping module's own as the fallback. The takeover first checks that the source may be
 * used, then fills the target database table by table inside one transaction. The master records
 * belong to the case rather than to that database, so they follow only after the commit.
 */
#include "accounts/konten/eurstartassi.h"

#include "accounts/eur/eurmodule.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/vorlagen.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "core/project/programmode.h"

namespace {

// Returns a reference to the one slot, so the setter replaces the very function that the next
// start calls. The slot is created on the first call, which makes it usable however early that
// call comes.
EurStartAssistant& installed()
{
    static EurStartAssistant assistant;
    return assistant;
}

// The category of the private accounts: their balance does not carry over.
constexpr unsigned kPrivat = 110;
// The master records of the business.
const char* const kStammdaten[] = {"Kont_[M]\\Stamm001_", "Kont_[M]\\Stamm001_[0]", "Kont_[M]\\Ad0031_[0]"};

// Gives null both for a case without the record keeper and for a keeper without a database, so
// callers need a single check. The cast is unchecked: the keeper registered under this name must
// be a KontoGlobal.
KontoGlobal* accountsOf(Steuer& steuer)
{
    auto* accounts = static_cast<KontoGlobal*>(steuer.recordKeeper(QStringLiteral("KontoGlobal")));
    return accounts && accounts->hasDatabase() ? accounts : nullptr;
}

} // namespace

int vn_eurStartAssi(int kind, const QString& path, QWidget* parent)
{
    // An empty std::function tests as false, so clearing the slot leads on to the module's
    // assistant.
    if (installed())
        return installed()(kind, path, parent);
    return EurModule::current().startAssistant(kind, path, parent);
}

void vn_setEurStartAssi(EurStartAssistant assistant)
{
    installed() = std::move(assistant);
}

// The order of the checks matters: the year is read through accountsOf() without a further null
// test, which holds only because the check before it has returned. For a target of tax year 2024
// only a bookkeeping of 2023 passes.
QString EurUebernahme::hindernis() const
{
    if (!(m_quelle.programMode() & quint32(PROGRAM_MODE::EUE)))
        return QStringLiteral("Die Datei ist keine Einnahmen-Überschuss-Rechnung.");
    if (!accountsOf(m_quelle))
        return QStringLiteral("Die Datei enthält keine Buchhaltung.");
    const int year = m_ziel.steuer() ? m_ziel.steuer()->taxYear() : 0;
    if (accountsOf(m_quelle)->getSteuerjahr() != year - 1)
        return QStringLiteral("Die Datei gehört zum Jahr %1; übernommen wird eine Einnahmen-Überschuss-Rechnung des Jahres %2.")
            .arg(accountsOf(m_quelle)->getSteuerjahr())
            .arg(year - 1);
    return QString();
}

bool EurUebernahme::uebernehmen(QString* fehler)
{
    const QString reason = hindernis();
    KontoDB* target = m_ziel.GetDBConnectKonto_Ptr();
    if (!reason.isEmpty() || !target) {
        if (fehler)
            *fehler = reason;
        return false;
    }
    // Both dereferences rely on hindernis() having found a keeper with a database.
    KontoGlobal& source = *accountsOf(m_quelle);
    KontoDB& from = *source.GetDBConnectKonto_Ptr();
    const int oldYear = source.getSteuerjahr();
    const int newYear = oldYear + 1;
    // The first day of the new year, not the current date. It is the limit for the fixed assets:
    // one disposed of on 31 December stays behind, one disposed of on 1 January is still copied.
    const QString today = KontoText::iso(QDate(newYear, 1, 1));

    KontoDB::Transaction transaction(*target);
    QSqlQuery write = target->query();
    // Reads from the source and inserts into the target row by row, with the row function turning
    // each record into the insert's values. It stops at the first failure; a select without rows
    // counts as success.
    const auto copy = [&](const QString& select, const QString& insert, const QVariantList& values,
                          const std::function<QVariantList(const QSqlQuery&)>& row) {
        QSqlQuery read = from.query();
        if (!from.exec(read, select, values))
            return false;
        while (read.next()) {
            if (!target->exec(write, insert, row(read)))
                return false;
        }
        return true;
    };
    // Takes the first columns by position. With SELECT * the count must therefore fit the table's
    // column order and the placeholders of the insert; the invoices pass 11 values and set the
    // twelfth column to 0.
    const auto all = [](int columns) {
        return [columns](const QSqlQuery& read) {
            QVariantList values;
            for (int i = 0; i < columns; ++i)
                values.append(read.value(i));
            return values;
        };
    };
    // The target's chart and tax keys are emptied before the source's rows go in, so the two sets
    // do not mix. The chain stops at the first failing step, and done carries that result through
    // all later writes.
    bool done = target->exec(write, QStringLiteral("DELETE FROM eurKontenplan"))
                && target->exec(write, QStringLiteral("DELETE FROM eurSteuerschluessel"))
                && copy(QStringLiteral("SELECT * FROM eurKontenplan"), QStringLiteral("INSERT INTO eurKontenplan VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), {}, all(8))
                && copy(QStringLiteral("SELECT * FROM eurSteuerschluessel"),
                        QStringLiteral("INSERT INTO eurSteuerschluessel VALUES (?, ?, ?, ?, ?, ?, ?)"), {}, all(7))
                && copy(QStringLiteral("SELECT * FROM eurKunde"), QStringLiteral("INSERT INTO eurKunde VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {}, all(8))
                && copy(QStringLiteral("SELECT * FROM eurRechnungsart"),
                        QStringLiteral("INSERT INTO eurRechnungsart VALUES (?, ?, ?, ?, ?)"), {}, all(5))
                && copy(QStringLiteral("SELECT * FROM eurRechnung WHERE Bezahlt = ''"),
                        QStringLiteral("INSERT INTO eurRechnung VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"), {}, all(11))
                && copy(QStringLiteral("SELECT * FROM eurAnlage WHERE Abgang = '' OR Abgang >= ?"),
                        QStringLiteral("INSERT INTO eurAnlage VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), {today}, all(8))
                && copy(QStringLiteral("SELECT * FROM eurFahrzeug"), QStringLiteral("INSERT INTO eurFahrzeug VALUES (?, ?, ?, ?, ?, ?)"),
                        {}, all(6))
                && copy(QStringLiteral("SELECT * FROM eurBankverbindung"),
                        QStringLiteral("INSERT INTO eurBankverbindung VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), {},
                        all(16));
    // Templates: their next day moves on into the new year.
    for (const Vorlagen::Vorlage& entry : Vorlagen(source).alle()) {
        QDate next = entry.naechste;
        // Steps by the template's own interval until the date reaches the new year: with 2024 as
        // the new year, steps from 15 November 2023 to 15 December and 15 January end at the last.
        // An interval of 0 or an invalid date is left as it is. Nothing is booked for the days
        // passed over.
        while (next.isValid() && entry.intervall > 0 && next.year() < newYear)
            next = Vorlagen::weiter(next, entry.intervall);
        done = done
               && target->exec(write, QStringLiteral("INSERT INTO eurBuchungsvorlage VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {entry.id, entry.name, entry.konto, entry.gegenkonto, entry.betrag.cents(), entry.steuerschluessel,
                                entry.text, entry.intervall, KontoText::iso(next), KontoText::iso(entry.ende), entry.ausfuehrung});
    }
    // Closing balances of the money and asset accounts become opening balances.
    done = done
           && copy(QStringLiteral("SELECT k.Nummer, COALESCE((SELECT SUM(Betrag) FROM eurSaldovortrag v WHERE v.Konto = k.Nummer "
                                  "AND v.Jahr = ?), 0) + COALESCE((SELECT SUM(CASE WHEN z.Haben = 0 THEN z.Betrag ELSE -z.Betrag "
                                  "END) FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b ON b.Buchungsnummer = "
                                  "z.Buchungsnummer WHERE z.Konto = k.Nummer AND b.Buchungsdatum <= ?), 0) AS Saldo FROM "
                                  "eurKontenplan k WHERE k.Art = 0 AND k.Kategorie <> ?"),
                   QStringLiteral("INSERT INTO eurSaldovortrag SELECT NULL, ?, ?, ? WHERE ? <> 0"),
                   {oldYear, KontoText::iso(QDate(oldYear, 12, 31)), kPrivat}, [newYear](const QSqlQuery& read) {
                       // The balance is the old opening balance plus debits minus credits up to 31
                       // December: 1000 + 500 - 200 gives 1300. It is passed twice, once as the
                       // amount and once for the insert's WHERE, which keeps accounts with a zero
                       // balance from getting a row.
                       return QVariantList{newYear, read.value(0), read.value(1), read.value(1)};
                   });
    if (!done)
        return false;
    for (const char* key : {"Kontenplan", "UstPflicht", "Kassenkonto", "VAZeitraum", "UStIdNr"})
        target->setSetting(QLatin1String(key), from.setting(QLatin1String(key)));
    // Set from the computed year instead of being copied with the settings above, since the source
    // still holds the old year.
    target->setSetting(QStringLiteral("Steuerjahr"), QString::number(newYear));
    if (!transaction.commit())
        return false;
    // Written only once the bookkeeping is committed, because the transaction does not cover the
    // case's values. Each value keeps its path below the record's name; a record the source lacks
    // is skipped.
    for (const char* record : kStammdaten) {
        if (const DatenBase* master = m_quelle.GetDB(QLatin1String(record))) {
            for (const DatenBase::Entry& value : master->allValues())
                m_ziel.steuer()->setValue(QLatin1String(record) + QLatin1Char('\\') + value.path, value.value);
        }
    }
    return true;
}
