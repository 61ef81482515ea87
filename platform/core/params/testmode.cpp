/*
 * Passes test queries on to the start parameters and keeps the developer test-flag word. Each
 * query fetches the parameters pointer anew and checks it before use. The flag word differs: the
 * first query reads it into one static, and later queries answer from there until it is set or
 * reset.
 */
#include "core/params/testmode.h"

#include "base/log/vnlog.h"
#include "core/ini/fenuini.h"
#include "core/params/hortelparameter.h"

namespace {

struct TestFlags
{
    // Tells a word that was read as 0 from one not read yet.
    bool known = false;
    quint32 value = 0;
};

TestFlags& testFlags()
{
    static TestFlags flags;
    return flags;
}

} // namespace

bool vn_isAnyTest()
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    return parameters && parameters->isAnyTest();
}

bool vn_isTestRun()
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    return parameters && parameters->isTestRun();
}

bool vn_isTest(const QString& name)
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    return parameters && parameters->isTestMode(name);
}

bool vn_isSubTest(const QString& name)
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    return parameters && parameters->isSubTest(name);
}

QString vn_getSubTest(const QString& prefix)
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    return parameters ? parameters->getSubTest(prefix) : QString();
}

bool vn_isIOTest(int value)
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    // 0 matches nothing, even where getIOTest() itself returns 0.
    return parameters && value != 0 && parameters->getIOTest() == value;
}

void vn_setTestModeProgId(quint32 progId)
{
    vn_logInfo(QStringLiteral("Programm-Id des Falls: %1").arg(progId));
}

void vn_setTestModeTestId(const QString& testMode, const QString& testId)
{
    vn_logInfo(QStringLiteral("Test %1: %2").arg(testMode, testId));
}

quint32 vn_getTestFlags()
{
    TestFlags& flags = testFlags();
    if (!flags.known) {
        const HortelParameter* parameters = vn_getConstHortelParameterPtr();
        // hasTestFlags() decides, not the value, so a flag word of 0 in the start parameters still
        // overrides the ini key.
        flags.value = parameters && parameters->hasTestFlags()
                          ? parameters->getTestFlags()
                          : static_cast<quint32>(FenuIni().getInt(QStringLiteral("TestFlags"), 0));
        flags.known = true;
    }
    return flags.value;
}

void vn_setTestFlags(quint32 flags)
{
    testFlags().value = flags;
    // Without this the next query would read the word again and overwrite the new value.
    testFlags().known = true;
}

namespace KvoPlatformApi {

void resetTestFlags()
{
    // Drops a word set by vn_setTestFlags as well.
    testFlags() = TestFlags();
}

} // namespace KvoPlatformApi
