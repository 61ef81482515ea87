/*
 * Copies figures that Auswertung works out from the bookkeeping into the fields of a tax case.
 * uebernehmen picks the form by command id, the chosen form method computes its figures and writes
 * them, mostly through setze, which also counts them, and UpdateAll then refreshes the case. The
 * form methods fetch the accounts again without testing them, so they rely on uebernehmen having
 * checked m_steuer, the accounts and the database first. moss is a separate entry with its own
 * checks, and fills its country list directly.
 */
#include "accounts/konten/formuebernahme.h"

#include "accounts/konten/auswertung.h"
#include "accounts/konten/kontentabellen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "ztools/zapp/zapph/vncommandid.h"

namespace {

const QString kEuer = QStringLiteral("Kont_[M]\\Euer0001_\\");
const QString kVa = QStringLiteral("Va_[M]\\Va0001_\\");
const QString kZm = QStringLiteral("Va_[M]\\Zm0001_");
const QString kMoss = QStringLiteral("Va_[M]\\Va0050_");
constexpr unsigned kVorauszahlungen = 1780;

// The period code of an advance VAT return: month 1..12, quarter 41..44.
int periodCode(const QDate& today, int year, int months)
{
    // A bookkeeping year already past gives December and one still ahead gives January, so the
    // period stays inside that year. In May of the year itself the monthly code is 5 and the
    // quarterly one 40 + (5 + 2) / 3 = 42.
    const int month = today.year() > year ? 12 : (today.year() < year ? 1 : today.month());
    return months == 3 ? 40 + (month + 2) / 3 : month;
}

// Reverses periodCode: 42 becomes quarter 2 and 5 becomes month 5, with 0 for the part that does
// not apply. It checks no range, so callers settle on 1 to 12 or 41 to 44 beforehand.
Zeitraum periodOf(int code, int year)
{
    return code > 40 ? Zeitraum::periode(year, 0, code - 40) : Zeitraum::periode(year, code, 0);
}

} // namespace

// Zero is written too, so a value left from an earlier takeover is overwritten, but it is not
// counted. With wholeEuros the test uses the cut amount: 99 cents are written as 0 and do not
// count, while 1299 cents are written as 12 and do.
bool FormUebernahme::setze(const QString& path, qint64 cents, bool wholeEuros, int* count)
{
    const DatenTyp value = wholeEuros ? DatenTyp(int(volleEuro(cents))) : DatenTyp::amount(double(cents) / 100.0);
    m_steuer->setValue(path, value);
    if ((wholeEuros ? volleEuro(cents) : cents) != 0)
        ++*count;
    return true;
}

TaxCalc::VatInput FormUebernahme::umsatzsteuerwerte(const QMap<int, EuroType>& kennzahlen)
{
    TaxCalc::VatInput input;
    // The cents are cut here, before any tax is computed: a turnover of 1234.99 enters as 1234.
    // The advance payments are left unset, because they come from the account balances and not
    // from the key figures.
    input.turnoverStandardEuros = volleEuro(kennzahlen.value(81).cents());
    input.turnoverReducedEuros = volleEuro(kennzahlen.value(86).cents());
    input.inputTax = kennzahlen.value(66).cents();
    return input;
}

int FormUebernahme::uebernehmen(int id, bool)
{
    KontoGlobal* accounts = m_steuer ? GetKontoGlobal(m_steuer->GetProjektIndex(), false) : nullptr;
    if (!accounts)
        return -1;
    // Accounts without a database give 0, not -1, and return before any field is touched or
    // recomputed.
    if (!accounts->hasDatabase())
        return 0;
    int count = -1;
    switch (id) {
    case CommandId::TakeOverIntoEcSalesList: count = zusammenfassendeMeldung(); break;
    case CommandId::TakeOverIntoAdvanceReturn:
    case CommandId::TakeOverFromProfitEmbedded: count = voranmeldung(); break;
    case CommandId::TakeOverIntoVatReturn: count = umsatzsteuer(); break;
    case CommandId::TakeOverIntoTradeTaxReturn: count = gewerbesteuer(); break;
    case CommandId::TakeOverIntoProfitForm: count = euer(); break;
    default: return -1;
    }
    // The returns' computed fields follow the values taken over at once.
    m_steuer->UpdateAll();
    return count;
}

int FormUebernahme::euer()
{
    KontoGlobal* accounts = GetKontoGlobal(m_steuer->GetProjektIndex(), false);
    const Auswertung::Euer result = Auswertung(*accounts->GetDBConnectKonto_Ptr(), accounts->getSteuerjahr()).euer();
    int count = 0;
    // Walks the form's lines and not the result, so a line without bookings is written as well and
    // loses its old value.
    for (const EuerZeilen::Zeile& line : EuerZeilen::instance().zeilen())
        setze(kEuer + QStringLiteral("euer_%1").arg(line.kennzahl), result.kennzahlen.value(line.kennzahl).cents(), false,
              &count);
    setze(kEuer + QStringLiteral("euer_Einnahmen"), result.einnahmen.cents(), false, &count);
    setze(kEuer + QStringLiteral("euer_Ausgaben"), result.ausgaben.cents(), false, &count);
    setze(kEuer + QStringLiteral("euer_Gewinn"), result.gewinn.cents(), false, &count);
    return count;
}

int FormUebernahme::umsatzsteuer()
{
    KontoGlobal* accounts = GetKontoGlobal(m_steuer->GetProjektIndex(), false);
    const Auswertung evaluation(*accounts->GetDBConnectKonto_Ptr(), accounts->getSteuerjahr());
    const QMap<int, EuroType> figures = evaluation.kennzahlen(Zeitraum::jahr(accounts->getSteuerjahr()));
    const TaxCalc::VatInput vat = umsatzsteuerwerte(figures);
    int count = 0;
    // setze expects cents and divides by 100 itself, so the bases, held in whole euros, pass
    // through TaxCalc::euros first.
    setze(QStringLiteral("Ust_[M]\\ust_Umsatz19"), TaxCalc::euros(vat.turnoverStandardEuros), true, &count);
    setze(QStringLiteral("Ust_[M]\\ust_Umsatz7"), TaxCalc::euros(vat.turnoverReducedEuros), true, &count);
    setze(QStringLiteral("Ust_[M]\\ust_Vorsteuer"), vat.inputTax, false, &count);
    setze(QStringLiteral("Ust_[M]\\ust_Vorauszahlungen"), evaluation.salden().value(kVorauszahlungen).cents(), false,
          &count);
    return count;
}

int FormUebernahme::gewerbesteuer()
{
    KontoGlobal* accounts = GetKontoGlobal(m_steuer->GetProjektIndex(), false);
    const Auswertung::Euer result = Auswertung(*accounts->GetDBConnectKonto_Ptr(), accounts->getSteuerjahr()).euer();
    int count = 0;
    setze(QStringLiteral("Gst_[M]\\gst_Gewinn"), result.gewinn.cents(), false, &count);
    return count;
}

int FormUebernahme::voranmeldung()
{
    KontoGlobal* accounts = GetKontoGlobal(m_steuer->GetProjektIndex(), false);
    KontoDB* db = accounts->GetDBConnectKonto_Ptr();
    const int year = accounts->getSteuerjahr();
    int code = m_steuer->getValue(kVa + QStringLiteral("va_Zeitraum")).toInt();
    // A valid period already in the form wins. Anything else, such as 0 or 13, is replaced by the
    // period of today's date, quarterly when the setting is 3 and monthly otherwise.
    if (!(code >= 1 && code <= 12) && !(code >= 41 && code <= 44))
        code = periodCode(KontoText::heute(), year, db->settingInt(QStringLiteral("VAZeitraum")) == 3 ? 3 : 1);
    const QMap<int, EuroType> figures = Auswertung(*db, year).kennzahlen(periodOf(code, year));
    m_steuer->setValue(kVa + QStringLiteral("va_Zeitraum"), DatenTyp(code));
    // Starts at 1 for the period just written, so the result is at least 1 even when the key
    // figures are all zero.
    int count = 1;
    for (int kennzahl : {81, 86, 41, 21, 45})
        setze(kVa + QStringLiteral("va_Kz%1").arg(kennzahl), figures.value(kennzahl).cents(), true, &count);
    setze(kVa + QStringLiteral("va_Kz66"), figures.value(66).cents(), false, &count);
    return count;
}

int FormUebernahme::zusammenfassendeMeldung()
{
    KontoGlobal* accounts = GetKontoGlobal(m_steuer->GetProjektIndex(), false);
    KontoDB* db = accounts->GetDBConnectKonto_Ptr();
    const int year = accounts->getSteuerjahr();
    DatenBase* list = m_steuer->GetDB(kZm, true);
    int code = list->getValue(QStringLiteral("zm_Zeitraum")).toInt();
    // Unlike the advance return, the fallback here is a quarter whatever "VAZeitraum" says.
    if (!(code >= 1 && code <= 12) && !(code >= 41 && code <= 44))
        code = periodCode(KontoText::heute(), year, 3);
    list->setValue(QStringLiteral("zm_Zeitraum"), DatenTyp(code));
    const QString entryName = QStringLiteral("Zm0002_");
    // The old entries go first, since appending to them would report the same VAT ids twice after
    // a second takeover.
    while (list->listEntryCount(entryName) > 0)
        list->removeListEntry(entryName, 1);
    int count = 1;
    for (const Auswertung::ZmZeile& row : Auswertung(*db, year).zusammenfassendeMeldung(periodOf(code, year))) {
        DatenBase* entry = list->appendListEntry(entryName);
        entry->setValue(QStringLiteral("zm_UStIdNr"), DatenTyp(row.ustIdNr));
        entry->setValue(QStringLiteral("zm_Art"), DatenTyp(row.dienstleistung ? QStringLiteral("S") : QStringLiteral("L")));
        entry->setValue(QStringLiteral("zm_Betrag"), DatenTyp(int(volleEuro(row.betrag.cents()))));
        // Three fields per entry are counted, even when the amount is cut to 0.
        count += 3;
    }
    return count;
}

int FormUebernahme::moss(int quarter)
{
    KontoGlobal* accounts = m_steuer ? GetKontoGlobal(m_steuer->GetProjektIndex(), false) : nullptr;
    // Tests everything itself because it is not reached through uebernehmen; 0 therefore means
    // either no bookkeeping or no turnovers.
    if (!accounts || !accounts->hasDatabase())
        return 0;
    const int year = accounts->getSteuerjahr();
    const QMap<QString, EuroType> turnovers
        = Auswertung(*accounts->GetDBConnectKonto_Ptr(), year).moss(Zeitraum::periode(year, 0, quarter));
    DatenBase* list = m_steuer->GetDB(kMoss, true);
    list->setValue(QStringLiteral("va50_Quartal"), DatenTyp(quarter));
    const QString entryName = QStringLiteral("Va0051_");
    while (list->listEntryCount(entryName) > 0)
        list->removeListEntry(entryName, 1);
    int countries = 0;
    for (auto it = turnovers.constBegin(); it != turnovers.constEnd(); ++it) {
        const int rate = mossSatz(it.key());
        DatenBase* entry = list->appendListEntry(entryName);
        entry->setValue(QStringLiteral("va51_Land"), DatenTyp(it.key()));
        entry->setValue(QStringLiteral("va51_Satz"), DatenTyp(rate));
        entry->setValue(QStringLiteral("va51_Umsatz"), DatenTyp::amount(it.value().toDouble()));
        // The tax is rounded to the cent by adding half the divisor: 1234 cents at 21 % give
        // (25914 + 50) / 100 = 259, written as 2.59.
        entry->setValue(QStringLiteral("va51_Steuer"), DatenTyp::amount(double((it.value().cents() * rate + 50) / 100) / 100.0));
        ++countries;
    }
    return countries;
}
