#include "mainapp/fenutest/calculationcompare.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/project/project.h"
#include "core/params/testmode.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/harnesstools.h"
#include "mainapp/fenutest/elsterchecks.h"
#include "mainapp/fenutest/returntransmissioncheck.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/tsteuerliste.h"
#include "taxobjects/zeigesteuer.h"

namespace {

// The income-tax family with the wage-tax reduction application.
const unsigned long kIncomeTaxModes = 0x10037;

} // namespace

CalculationCompare::CalculationCompare(vnFhoMainWindow& window, const QString& subMode)
    : m_window(window), m_subMode(subMode), m_case(window.getFName(0))
{
}

void CalculationCompare::run()
{
    vn_logInfo(m_subMode);
    if (has("VorVorjahr"))
        earlierYear(2);
    else if (has("Vorjahr"))
        earlierYear(1);
    else
        currentYear();
}

void CalculationCompare::earlierYear(int yearsBack)
{
    if (!KVO::Project::isModiActive(kIncomeTaxModes))
        return;
    logTry(QStringLiteral("Vorjahresdaten vorhanden"));
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    TSteuerListe_* years = steuer ? steuer->TSteuerListe() : nullptr;
    const QString shown = QStringLiteral("\"%1\"").arg(m_case.filePath());
    if (!years) {
        vn_logError(QStringLiteral("(Vor-)Vorjahresberechnung: %1 hat keine (Vor-)Vorjahresdatenliste!").arg(shown));
        return;
    }
    TSteuer* computation = years->getJahr(GetGlobal()->getSteuerjahr_4(0) - yearsBack);
    if (!computation) {
        vn_logError(QStringLiteral("(Vor-)Vorjahresberechnung: %1 hat keine (Vor-)Vorjahresdaten!").arg(shown));
        return;
    }
    const bool prepare = has("Prepare");
    const bool compare = has("Compare");
    if (!prepare && !compare)
        return;
    logTry(QStringLiteral("(Vor-)Vorjahresberechnung"));
    // A kept year's computation keeps its values: computing again checks
    // that they are read back whole.
    computation->Steuerberechnung();
    if (prepare) {
        logTry(QStringLiteral("writeDOMTree"));
        computation->writeDOMTree(m_case, true, false, false, false, false);
    } else {
        logTry(QStringLiteral("compareDOMTree"));
        computation->compareDOMTree(m_case, has("Details"), has("Tax"), false, false, false);
    }
}

void CalculationCompare::currentYear()
{
    if (has("Rueck"))
        ReturnTransmissionCheck::run(m_case.filePath());
    if (vn_isSubTest(QStringLiteral("ElsterCheckOhne")))
        ElsterChecks(m_window).run(true);
    else if (vn_isSubTest(QStringLiteral("ElsterCheckVersand")))
        ElsterChecks(m_window).run(false);
    ZeigeSteuer* driver = ProjektIndex::activeIndex().getSteuerberechnungPtr();
    if (!driver || !KVO::Project::isModiActive(kIncomeTaxModes))
        return;
    if (has("Prepare")) {
        logTry(QStringLiteral("writeDOMTree"));
        if (TSteuer* result = driver->SteuerBerechnung(true))
            result->writeDOMTree(m_case, true, false, false, false, false);
    }
    if (has("Compare")) {
        logTry(QStringLiteral("compareDOMTree"));
        if (TSteuer* result = driver->SteuerBerechnung(true))
            result->compareDOMTree(m_case, has("Details"), has("Tax"), true, false,
                                   vn_isSubTest(QStringLiteral("CreateRefIfNotExists")));
    }
}
