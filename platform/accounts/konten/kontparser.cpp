/*
 * Answers getKont queries by cutting the name from the argument at the first comma and running
 * through a chain of comparisons that sets the answer text and its type. Settings come straight
 * from the accounts object, sums from an Auswertung made for the query, and pages from the table
 * classes or Rechnungen. The print variant kept in the accounts object decides which page DRUCK
 * gives.
 */
#include "accounts/konten/kontparser.h"

#include "accounts/konten/auswertung.h"
#include "accounts/konten/auswertungstabellen.h"
#include "accounts/konten/kontentabellen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/rechnungen.h"
#include "core/script/checkergtype.h"

namespace {

QString zahl(const EuroType& amount)
{
    return amount.getText(2, EuroType::Plain);
}

} // namespace

QString KontParser::druck(int variant) const
{
    // Unlike the other queries, printing sets up the bookkeeping when the case has none.
    if (!m_accounts.bookkeeping())
        return QString();
    // The reset value -1 has every bit set, so without the test for > 0 it would choose the
    // account sheets. When several flags are set the first match wins: account sheets, then
    // assets, then the profit determination.
    if (variant > 0 && (variant & kDruckKontenblaetter))
        return KontenblattTabelle(m_accounts).html();
    if (variant > 0 && (variant & kDruckAnlagen))
        return AnlagenverzeichnisTabelle(m_accounts).html();
    const QString page = EuerTabelle(m_accounts).html();
    if (variant > 0 && (variant & kDruckFormular))
        return QStringLiteral("<h1>Anlage EÜR %1</h1>").arg(m_accounts.getSteuerjahr()) + page;
    return page;
}

bool KontParser::answersWithPage(const QString& query)
{
    // The name must be cut out exactly as in antwort, or the two would disagree on which answers
    // are pages.
    const QString name = query.section(QLatin1Char(','), 0, 0).trimmed().toUpper();
    return name == QLatin1String("DRUCK") || name == QLatin1String("OFFENE_RECHNUNG_ID");
}

void KontParser::antwort(const QString& query, bool, QString& result, int& type)
{
    const QString name = query.section(QLatin1Char(','), 0, 0).trimmed().toUpper();
    const QString argument = query.section(QLatin1Char(','), 1).trimmed();
    result.clear();
    type = CheckErgType::erg_zahl;
    // A lambda, so that only the three sum queries pay for the evaluation. Without a database it
    // gives an empty Euer instead of making one.
    const auto euer = [this] {
        KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
        return db ? Auswertung(*db, m_accounts.getSteuerjahr()).euer() : Auswertung::Euer();
    };
    if (name == QLatin1String("JAHRESABSCHLUSS")) {
        // Any state other than 0 is answered as "2".
        result = m_accounts.getJahresabschluss() != 0 ? QStringLiteral("2") : QStringLiteral("0");
    } else if (name == QLatin1String("FESTGESCHRIEBENBIS")) {
        result = KontoText::datum(m_accounts.getFestgeschriebenBis(nullptr));
        type = CheckErgType::erg_datum;
    } else if (name == QLatin1String("USTPFLICHT")) {
        result = m_accounts.getUstPflicht() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (name == QLatin1String("KONTENPLAN")) {
        result = m_accounts.getKontenplanName();
        type = CheckErgType::erg_text;
    } else if (name == QLatin1String("STEUERJAHR")) {
        result = QString::number(m_accounts.getSteuerjahr());
    } else if (name == QLatin1String("KASSENKONTO")) {
        result = QString::number(m_accounts.getKassenkonto());
    } else if (name == QLatin1String("GEWINN")) {
        result = zahl(euer().gewinn);
    } else if (name == QLatin1String("EINNAHMEN")) {
        result = zahl(euer().einnahmen);
    } else if (name == QLatin1String("AUSGABEN")) {
        result = zahl(euer().ausgaben);
    } else if (name == QLatin1String("ANZAHL_BUCHUNGEN")) {
        KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
        result = QString::number(db ? db->value(QStringLiteral("SELECT COUNT(*) FROM eurVerbucht")).toInt() : 0);
    } else if (name == QLatin1String("OFFENE_RECHNUNG_ID")) {
        // An argument that is no number becomes id 0, which details answers as not found.
        result = Rechnungen(m_accounts).details(argument.toLongLong());
        type = CheckErgType::erg_text;
    } else if (name == QLatin1String("DRUCK")) {
        result = druck(m_accounts.formular());
        type = CheckErgType::erg_text;
    } else {
        // The result stays empty from the clear above.
        type = CheckErgType::erg_unbekannt;
    }
}
