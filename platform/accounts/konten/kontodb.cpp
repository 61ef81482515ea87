/*
 * Sets up the working copy of the accounts tables, with indexes for its joins, and reads and
 * writes the bookkeeping's settings as texts by key.
 */
#include "accounts/konten/kontodb.h"

namespace {

const QStringList kJoinIndexes = {
    QStringLiteral("CREATE INDEX eurZeilenBuchung ON eurVerbuchtBuchungszeilen(Buchungsnummer)"),
    QStringLiteral("CREATE INDEX eurZeilenKonto ON eurVerbuchtBuchungszeilen(Konto)"),
    QStringLiteral("CREATE INDEX eurUmsatzQuelle ON eurUmsatz(Quelle, QuelleBuchungID)"),
    QStringLiteral("CREATE INDEX eurRechnungKunde ON eurRechnung(KundeID)"),
    QStringLiteral("CREATE INDEX eurVerbuchtDatum ON eurVerbucht(Buchungsdatum)"),
};

} // namespace

KontoDB::KontoDB() : CaseWorkingCopy(CaseFileFormat::accountsTables(), kJoinIndexes, QStringLiteral("konten")) {}

// An invalid value becomes an empty string, which settingInt turns into 0.
QString KontoDB::setting(const QString& key) const
{
    return value(QStringLiteral("SELECT Wert FROM eurEinstellung WHERE Schluessel = ?"), {key}).toString();
}

void KontoDB::setSetting(const QString& key, const QString& value)
{
    // The commit depends on the statement's success, so a failed write is not committed.
    Transaction transaction(*this);
    QSqlQuery q = query();
    if (exec(q, QStringLiteral("INSERT OR REPLACE INTO eurEinstellung VALUES (?, ?)"), {key, value}))
        transaction.commit();
}
