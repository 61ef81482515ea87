#include "mainapp/fenutest/calccompares.h"

#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "devtest/plausitest.h"
#include "devtest/testobjects.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/harnesstools.h"

#include <memory>


namespace {

const char* const kSource = "mainapp/fenutest";
// The input check's lists: checks, topics not marked, the classes, hidden
// topics with entries, bookmarks and notes (bits 0 and 11 to 21).
const int kPlausiLists = 4192257;
const unsigned long kDeterminationMode = 8;

} // namespace

CalcCompares::CalcCompares(vnFhoMainWindow& window, const QString& subMode)
    : m_window(window), m_subMode(subMode), m_case(window.getFName(0))
{
}

bool CalcCompares::runCaseEnding()
{
    if (starts("CalcGeht")) {
        vn_logInfo(m_subMode);
        const CompareTestBase::Options options{
            {QStringLiteral("modus"),
             m_subMode.contains(QLatin1String(".Details")) ? QStringLiteral("detail") : QStringLiteral("compact")}};
        logTry(QStringLiteral("compareDOMTreeGehalt"));
        GehaltTest().run(m_case, CompareTestBase::Compare, options);
        return true;
    }
    if (starts("CalcPlausi")) {
        m_window.updateNaviTree();
        vn_logInfo(m_subMode);
        logTry(QStringLiteral("compareDOMTreePlausi"));
        PlausiTest::compareDOMTree(m_case, kPlausiLists, true, true);
        return true;
    }
    return false;
}

void CalcCompares::runInChain()
{
    if (starts("CalcEue"))
        calcEue();
    if (m_subMode.contains(QLatin1String(".EUR")))
        eurTakeovers();
    if (starts("CalcGef") && KVO::Project::isModiActive(kDeterminationMode)) {
        vn_setTestFlags(0);
        logTry(QStringLiteral("compare_Gef_XML_Data"));
        GefTest().run(m_case, CompareTestBase::Compare, {});
    }
}

void CalcCompares::assertProfitMode()
{
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("KVO::Project::isModiActive( PROGRAM_MODE::EUE )"));
}

void CalcCompares::calcEue()
{
    vn_setTestFlags(0);
    assertProfitMode();
    logTry(QStringLiteral("compareDOMTreeEue"));
    KontTest().run(m_case, CompareTestBase::Compare, {});
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    logTry(QStringLiteral("testCompGewinn"));
    if (steuer)
        steuer->Kont()->testCompGewinn();
    logTry(QStringLiteral("verifyBuchungen"));
    if (KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false))
        accounts->verifyBuchungen(QString(), QStringLiteral("eurVerbucht"));
}

QString CalcCompares::takeoverName(Takeover takeover)
{
    switch (takeover) {
    case Takeover::EUR: return QStringLiteral("EUR");
    case Takeover::MOSS: return QStringLiteral("MOSS");
    case Takeover::ZM: return QStringLiteral("ZM");
    case Takeover::USTVA: return QStringLiteral("USTVA");
    case Takeover::UST: return QStringLiteral("UST");
    case Takeover::GST: return QStringLiteral("GST");
    }
    return QString();
}

bool CalcCompares::compareTakeover(Takeover takeover, const QString& caseFile)
{
    vn_setTestFlags(0);
    assertProfitMode();
    std::unique_ptr<CompareTestBase> test;
    CompareTestBase::Options options;
    switch (takeover) {
    case Takeover::EUR: test = std::make_unique<EurTest>(); break;
    case Takeover::MOSS:
    case Takeover::ZM:
        // One test class; the flag chooses what it checks.
        test = std::make_unique<VaTest>();
        options.insert(takeover == Takeover::MOSS ? QStringLiteral("MOSS_Test") : QStringLiteral("ZM_Test"), true);
        break;
    case Takeover::USTVA: test = std::make_unique<UstVaTest>(); break;
    case Takeover::UST: test = std::make_unique<UstTest>(); break;
    case Takeover::GST: test = std::make_unique<GstTest>(); break;
    }
    options.insert(QStringLiteral("Sub_Test_Name"), takeoverName(takeover) + QStringLiteral("_UEB"));
    return test->run(caseFile, CompareTestBase::Compare, options);
}

void CalcCompares::eurTakeovers()
{
    for (Takeover takeover : kTakeovers) {
        const QString family = QStringLiteral("EUR_Uebernahme_") + takeoverName(takeover);
        if (!m_subMode.startsWith(family))
            continue;
        logTry(family);
        compareTakeover(takeover, m_case);
    }
}
