#include "core/macro/macrotext.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/unittest/scratchcase.h"
#include "core/unittest/vnunittestbase.h"

namespace {

// Built-in test of the macro set: writes a birth date and expands the
// navigation title of the taxpayer's personal-data form. It runs on a scratch
// case, never on the user's open case.
class ReplaceDefHortelTest : public vnUnitTestBase, public IUnitTestExtension
{
public:
    ReplaceDefHortelTest()
    {
        m_name = "ReplaceDefHortelTest";
        m_kind = "UNITTEST";
        m_source = __FILE__;
        m_group = "T3000";
    }

    void run() override
    {
        resetFailures();
        ScratchCase scratch;
        if (!scratch.isValid()) {
            fail(QStringLiteral("ReplaceDefHortelTest: kein freier Fallplatz für den Test"));
            return;
        }
        const QString set = QStringLiteral("set(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum,%1)").arg(QStringLiteral("05.07.1967"));
        logCheck(set);
        if (vn_execute(set) == 0)
            fail(set);

        parseStruct ps(QStringLiteral("Aa_[M]\\Aa0001_"), nullptr, nullptr, parseStruct::DecoPlain, QString());
        const QString expected = QStringLiteral("Persönliche Daten - Steuerpflichtiger");
        const QString title = vn_replaceMacroText(QStringLiteral("$DBTITEL"), &ps);
        const QString comparison = QStringLiteral("$DBTITEL == \"%1\"").arg(expected);
        logCheck(comparison);
        if (title != expected)
            fail(comparison);
    }
};

ReplaceDefHortelTest s_replaceDefHortelTest;

} // namespace
