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

#include <utility>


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

void CalcCompares::assertProfitMode() const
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

void CalcCompares::eurTakeovers()
{
    EurTest eur;
    VaTest va;
    UstVaTest ustVa;
    UstTest ust;
    GstTest gst;
    struct Takeover
    {
        const char* name;
        CompareTestBase& test;
        CompareTestBase::Options options;
    };
    const auto sub = [](const char* name) { return std::make_pair(QStringLiteral("Sub_Test_Name"), QVariant(QLatin1String(name))); };
    const Takeover takeovers[] = {
        {"EUR_Uebernahme_EUR", eur, {sub("EUR_UEB")}},
        {"EUR_Uebernahme_MOSS", va, {{QStringLiteral("MOSS_Test"), true}, sub("MOSS_UEB")}},
        {"EUR_Uebernahme_ZM", va, {{QStringLiteral("ZM_Test"), true}, sub("ZM_UEB")}},
        {"EUR_Uebernahme_USTVA", ustVa, {sub("USTVA_UEB")}},
        {"EUR_Uebernahme_UST", ust, {sub("UST_UEB")}},
        {"EUR_Uebernahme_GST", gst, {sub("GST_UEB")}},
    };
    for (const Takeover& takeover : takeovers) {
        if (!starts(takeover.name))
            continue;
        vn_setTestFlags(0);
        assertProfitMode();
        logTry(QLatin1String(takeover.name));
        takeover.test.run(m_case, CompareTestBase::Compare, takeover.options);
    }
}
