// The bookkeeping's checks of the developer test runs.
#include "accounts/konten/auswertung.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontentabellen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/kontoglobal.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"

#include <QSqlQuery>

// Works in two passes: the first compares the sums of each booking, the second looks up the
// accounts of each line in the chart.
bool KontoGlobal::verifyBuchungen(const QString& text, const QString& table)
{
    if (table != QLatin1String("eurVerbucht")) {
        vn_logError(QStringLiteral("%1Buchungstabelle nicht prüfbar: %2").arg(text, table));
        return false;
    }
    KontoDB* db = GetDBConnectKonto_Ptr();
    if (!db)
        return true;
    const Kontenplan plan(*db);
    bool ok = true;
    // Logs the fault and lets the loops go on, so one run reports all the bookings at fault and
    // not just the first.
    const auto fault = [&ok, &text](const QString& line) {
        vn_logError(text + line);
        ok = false;
    };
    QSqlQuery bookings = db->query();
    // The LEFT JOIN keeps bookings without lines; COUNT(z.ID) is 0 for them, where COUNT(*) would
    // give 1, and COALESCE turns their missing sums into 0. The sums are cents: a debit of 11900
    // balances credits of 10000 and 1900 exactly.
    db->exec(bookings, QStringLiteral(
        "SELECT b.Buchungsnummer, COUNT(z.ID),"
        " COALESCE(SUM(CASE WHEN z.Haben = 0 THEN z.Betrag ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN z.Haben = 1 THEN z.Betrag ELSE 0 END), 0)"
        " FROM eurVerbucht b LEFT JOIN eurVerbuchtBuchungszeilen z ON z.Buchungsnummer = b.Buchungsnummer"
        " GROUP BY b.Buchungsnummer ORDER BY b.Buchungsnummer"));
    while (bookings.next()) {
        const qint64 number = bookings.value(0).toLongLong();
        const EuroType debit = EuroType::fromCents(bookings.value(2).toLongLong());
        const EuroType credit = EuroType::fromCents(bookings.value(3).toLongLong());
        // Asked before the balance, since a booking without lines has 0 on both sides and would
        // pass as balanced.
        if (bookings.value(1).toInt() == 0)
            fault(QStringLiteral("Buchung %1 hat keine Buchungszeilen.").arg(number));
        else if (debit != credit)
            fault(QStringLiteral("Buchung %1 ist nicht ausgeglichen: Soll %2, Haben %3.")
                      .arg(QString::number(number), KontoText::betrag(debit), KontoText::betrag(credit)));
    }
    // Reads the lines without joining eurVerbucht, so lines whose booking has no record there are
    // looked up too.
    QSqlQuery lines = db->query();
    db->exec(lines, QStringLiteral("SELECT Buchungsnummer, Konto, Gegenkonto FROM eurVerbuchtBuchungszeilen"
                                   " ORDER BY Buchungsnummer, ID"));
    while (lines.next()) {
        for (int column : {1, 2}) {
            const unsigned account = lines.value(column).toUInt();
            // Column 1 (Konto) is looked up even when it is 0; only column 2 (Gegenkonto) may be
            // 0, for a line without a contra account.
            if ((column == 1 || account != 0) && !plan.konto(account))
                fault(QStringLiteral("Buchung %1 nennt das Konto %2, das der Kontenplan nicht kennt.")
                          .arg(lines.value(0).toLongLong())
                          .arg(account));
        }
    }
    return ok;
}

// Reaches the profit by two routes, from the account sums and from the form lines, and compares
// them.
bool Kont_::testCompGewinn() const
{
    KontoGlobal* accounts = GetKontoGlobal(m_steuer->GetProjektIndex(), false);
    // hasDatabase is asked first because GetDBConnectKonto_Ptr would make a database, and a check
    // must not give the case one.
    KontoDB* db = accounts && accounts->hasDatabase() ? accounts->GetDBConnectKonto_Ptr() : nullptr;
    if (!db) {
        vn_logWarning(QStringLiteral("Gewinnvergleich: der Fall hat keine Buchhaltung."));
        return false;
    }
    const Auswertung auswertung(*db, accounts->getSteuerjahr());
    const Kontenplan plan(*db);
    EuroType posted = EuroType::fromCents(0);
    const QHash<unsigned, EuroType> sums = auswertung.salden();
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it) {
        const Kontenplan::KontoEintrag* account = plan.konto(it.key());
        // Sums are debit less credit, so subtracting them gives the profit: income of -1000 and
        // expenses of 300 make 0 + 1000 - 300 = 700. Accounts that are not in the chart or are no
        // income or expense account stay out.
        if (account && Kontenplan::istErfolgskonto(*account))
            posted = posted - it.value();
    }
    const Auswertung::Euer euer = auswertung.euer();
    EuroType notDeductible = EuroType::fromCents(0);
    for (auto it = euer.kennzahlen.constBegin(); it != euer.kennzahlen.constEnd(); ++it) {
        const EuerZeilen::Zeile* line = EuerZeilen::instance().zeile(it.key());
        // These amounts have lowered the posted profit but not that of the form lines, so they are
        // added back: with 30 not deductible, 700 posted must meet 730 in the lines.
        if (line && line->abschnitt == EuerZeilen::Abschnitt::NichtAbziehbar)
            notDeductible = notDeductible + it.value();
    }
    // Compared without tolerance; the smallest difference is reported.
    if (posted + notDeductible == euer.gewinn)
        return true;
    vn_logError(QStringLiteral("Gewinnvergleich: Gewinn der EÜR-Zeilen %1, Gewinn aus den Buchungen %2 "
                               "(davon nicht abziehbar %3).")
                    .arg(KontoText::betrag(euer.gewinn), KontoText::betrag(posted + notDeductible), KontoText::betrag(notDeductible)));
    return false;
}
