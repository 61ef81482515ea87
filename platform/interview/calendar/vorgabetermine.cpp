#include "interview/calendar/vorgabetermine.h"

#include "core/tax/feiertage.h"

vnTermin VorgabeTermin::toTermin(BesitzerType owner) const
{
    vnTermin termin;
    termin.date = date;
    termin.title = title;
    termin.note = source;
    termin.owner = owner;
    return termin;
}

QList<VorgabeTermin> vorgabeTermine(int taxYear, int bundesland)
{
    const int next = taxYear + 1;
    const bool before2018 = taxYear <= 2017;
    const QString year = QString::number(taxYear);
    const QString nextYear = QString::number(next);
    QList<VorgabeTermin> table{
        {QStringLiteral("abgabe"), QStringLiteral("Abgabe der Einkommensteuererklärung %1").arg(year),
         before2018 ? QDate(next, 5, 31) : QDate(next, 7, 31), QStringLiteral("§ 149 Abs. 2 AO")},
        {QStringLiteral("abgabe_berater"),
         QStringLiteral("Abgabe der Einkommensteuererklärung %1 mit Steuerberater").arg(year),
         before2018 ? QDate(next, 12, 31) : QDate(next + 1, 3, 1).addDays(-1),
         before2018 ? QStringLiteral("Gleich lautende Erlasse der obersten Finanzbehörden der Länder")
                    : QStringLiteral("§ 149 Abs. 3 AO")},
    };
    const char* quarters[] = {"I.", "II.", "III.", "IV."};
    for (int quarter = 0; quarter < 4; ++quarter)
        table.append({QStringLiteral("vz%1").arg(quarter + 1),
                      QStringLiteral("Einkommensteuer-Vorauszahlung %1 Quartal %2")
                          .arg(QLatin1String(quarters[quarter]), nextYear),
                      QDate(next, 3 + 3 * quarter, 10), QStringLiteral("§ 37 Abs. 1 EStG")});
    table.append({QStringLiteral("antrag"), QStringLiteral("Letzter Tag für die Antragsveranlagung %1").arg(year),
                  QDate(taxYear + 4, 12, 31),
                  QStringLiteral("§ 46 Abs. 2 Nr. 8 EStG, § 169 Abs. 2 Satz 1 Nr. 2 AO")});
    for (VorgabeTermin& termin : table)
        termin.date = Feiertage::instance().naechsterWerktag(termin.date, bundesland);
    return table;
}

bool isVorauszahlungstermin(const QString& key)
{
    return key.startsWith(QLatin1String("vz"));
}
