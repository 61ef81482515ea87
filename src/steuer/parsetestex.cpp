#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/script/vnexecute.h"
#include "core/unittest/scratchcaseunittest.h"

namespace {

// Built-in test of the script-function path: writes a birth date with the
// engine and reads it back through the program's person functions.
class parseTestEx : public ScratchCaseUnitTest
{
public:
    parseTestEx() : ScratchCaseUnitTest("parseTestEx", "UNITTEST", __FILE__, "T3000") {}

private:
    void runOnScratchCase() override
    {
        checkScript(QStringLiteral("set(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum,%1)").arg(QStringLiteral("23.11.1956")), false);
        logCheck(QStringLiteral("UpdateAll"));
        if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
            steuer->UpdateAll();
        checkScript(QStringLiteral("getPN(getStpflGeburtsdatum)==23.11.1956"), true);
        checkScript(QStringLiteral("getPN(0,getGebdat)==23.11.1956"), true);
        // Only run: its result does not count.
        logCheck(QStringLiteral("isModiPreliminarily(EST)"));
        vn_execute(QStringLiteral("isModiPreliminarily(EST)"));
    }
};

parseTestEx s_parseTestEx;

} // namespace
