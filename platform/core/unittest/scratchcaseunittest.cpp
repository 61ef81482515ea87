#include "core/unittest/scratchcaseunittest.h"

#include "core/script/vnexecute.h"
#include "core/unittest/scratchcase.h"

ScratchCaseUnitTest::ScratchCaseUnitTest(const char* name, const char* kind, const char* source, const char* group)
{
    m_name = name;
    m_kind = kind;
    m_source = source;
    m_group = group;
}

void ScratchCaseUnitTest::checkScript(const QString& statement, bool mustBeOne)
{
    logCheck(statement);
    const int result = vn_execute(statement);
    if (mustBeOne ? result != 1 : result == 0)
        fail(statement);
}

void ScratchCaseUnitTest::run()
{
    resetFailures();
    ScratchCase scratch;
    if (!scratch.isValid()) {
        fail(getName() + QStringLiteral(": kein freier Fallplatz für den Test"));
        return;
    }
    runOnScratchCase();
}
