#include "devtest/testobjects.h"

#include "accounts/konten/auswertung.h"
#include "accounts/konten/formuebernahme.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"

#include <QStringList>

namespace {

const QString kKont = QStringLiteral("Kont_[M]");
const QString kVa = QStringLiteral("Va_[M]");

// The bookkeeping of the case; null after a warning when it has none.
KontoDB* bookkeeping(Steuer& steuer, const QString& test, KontoGlobal** accounts)
{
    *accounts = GetKontoGlobal(steuer.GetProjektIndex(), false);
    if (*accounts && (*accounts)->hasDatabase())
        return (*accounts)->GetDBConnectKonto_Ptr();
    vn_logWarning(QStringLiteral("%1: der Fall hat keine Buchhaltung.").arg(test));
    return nullptr;
}

// A takeover of the profit determination; false after a warning when the
// case has no bookkeeping.
bool takeOver(Steuer& steuer, const QString& test, int id, QStringList* lines)
{
    const int count = FormUebernahme(&steuer).uebernehmen(id, true);
    if (count < 0) {
        vn_logWarning(QStringLiteral("%1: der Fall hat keine Buchhaltung.").arg(test));
        return false;
    }
    lines->append(QStringLiteral("Uebernahme%1 = %2").arg(id).arg(count));
    return true;
}

} // namespace

KontTest::KontTest() : CompareTestBase(QStringLiteral("KontTest"), kKont)
{
}

bool KontTest::computedLines(Steuer& steuer, const Options&, QStringList* lines)
{
    KontoGlobal* accounts = nullptr;
    const KontoDB* db = bookkeeping(steuer, name(), &accounts);
    if (!db)
        return false;
    const Auswertung auswertung(*db, accounts->getSteuerjahr());
    const Auswertung::Euer euer = auswertung.euer();
    for (auto it = euer.kennzahlen.constBegin(); it != euer.kennzahlen.constEnd(); ++it)
        lines->append(QStringLiteral("EUER\\%1 = %2").arg(it.key()).arg(KontoText::zahl(it.value())));
    lines->append(QStringLiteral("EUER\\Einnahmen = ") + KontoText::zahl(euer.einnahmen));
    lines->append(QStringLiteral("EUER\\Ausgaben = ") + KontoText::zahl(euer.ausgaben));
    lines->append(QStringLiteral("EUER\\Abzuege = ") + KontoText::zahl(euer.abzuege));
    lines->append(QStringLiteral("EUER\\Gewinn = ") + KontoText::zahl(euer.gewinn));
    const QHash<unsigned, EuroType> sums = auswertung.salden();
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it)
        lines->append(QStringLiteral("Saldo\\%1 = %2").arg(it.key()).arg(KontoText::zahl(it.value())));
    return true;
}

TakeoverTest::TakeoverTest(const QString& name, const QString& groupPath, int takeoverId)
    : CompareTestBase(name, groupPath), m_takeoverId(takeoverId)
{
}

bool TakeoverTest::computedLines(Steuer& steuer, const Options&, QStringList* lines)
{
    return takeOver(steuer, name(), m_takeoverId, lines);
}

EurTest::EurTest() : TakeoverTest(QStringLiteral("EurTest"), kKont, 1223)
{
}

GstTest::GstTest() : TakeoverTest(QStringLiteral("GstTest"), QStringLiteral("Gst_[M]"), 1222)
{
}

UstTest::UstTest() : TakeoverTest(QStringLiteral("UstTest"), QStringLiteral("Ust_[M]"), 1221)
{
}

UstVaTest::UstVaTest() : TakeoverTest(QStringLiteral("UstVaTest"), kVa, 1220)
{
}

VaTest::VaTest() : CompareTestBase(QStringLiteral("VaTest"), kVa)
{
}

bool VaTest::computedLines(Steuer& steuer, const Options& options, QStringList* lines)
{
    if (options.value(QStringLiteral("ZM_Test")).toBool() && !takeOver(steuer, name(), 1219, lines))
        return false;
    if (!options.value(QStringLiteral("MOSS_Test")).toBool())
        return true;
    KontoGlobal* accounts = nullptr;
    if (!bookkeeping(steuer, name(), &accounts))
        return false;
    // Each quarter's list replaces the one before in the form: the counts
    // of all four, the list of the last.
    for (int quarter = 1; quarter <= 4; ++quarter)
        lines->append(QStringLiteral("MOSS\\Q%1 = %2").arg(quarter).arg(FormUebernahme(&steuer).moss(quarter)));
    return true;
}

GefTest::GefTest() : CompareTestBase(QStringLiteral("GefTest"), QStringLiteral("Gef_[M]"))
{
}

GehaltTest::GehaltTest() : CompareTestBase(QStringLiteral("GehaltTest"), QStringLiteral("Pl_[M]"))
{
}
