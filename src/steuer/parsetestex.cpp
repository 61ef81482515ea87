#include "base/log/vnlog.h"
#include "core/script/vnexecute.h"
#include "core/unittest/scratchcase.h"
#include "core/unittest/vnunittestbase.h"

namespace {

// Built-in test of the script-function path: writes a birth date with the
// engine and reads it back through the program's person functions. It runs on
// a scratch case, never on the user's open case.
class parseTestEx : public vnUnitTestBase, public IUnitTestExtension
{
public:
    parseTestEx()
    {
        m_name = "parseTestEx";
        m_kind = "UNITTEST";
        m_source = __FILE__;
        m_group = "T3000";
    }

    void run() override
    {
        resetFailures();
        ScratchCase scratch;
        if (!scratch.isValid()) {
            fail(QStringLiteral("parseTestEx: kein freier Fallplatz für den Test"));
            return;
        }
        const QString set = QStringLiteral("set(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum,%1)").arg(QStringLiteral("23.11.1956"));
        logCheck(set);
        if (vn_execute(set) == 0)
            fail(set);

        for (const QString& check : {QStringLiteral("getPN(getStpflGeburtsdatum)==23.11.1956"),
                                     QStringLiteral("getPN(0,getGebdat)==23.11.1956")}) {
            logCheck(check);
            if (vn_execute(check) != 1)
                fail(check);
        }
        logCheck(QStringLiteral("isModiPreliminarily(EST)"));
        vn_execute(QStringLiteral("isModiPreliminarily(EST)"));
    }
};

parseTestEx s_parseTestEx;

} // namespace
