#include "core/macro/macrotext.h"
#include "core/script/parsestruct.h"
#include "core/unittest/scratchcaseunittest.h"

namespace {

// Built-in test of the macro set: writes a birth date and expands the
// navigation title of the taxpayer's personal-data form.
class ReplaceDefHortelTest : public ScratchCaseUnitTest
{
public:
    ReplaceDefHortelTest() : ScratchCaseUnitTest("ReplaceDefHortelTest", "UNITTEST", __FILE__, "T3000") {}

private:
    void runOnScratchCase() override
    {
        checkScript(QStringLiteral("set(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum,%1)").arg(QStringLiteral("05.07.1967")), false);

        parseStruct ps(QStringLiteral("Aa_[M]\\Aa0001_"), nullptr, nullptr, parseStruct::DecoPlain, QString());
        const QString expected = QStringLiteral("Persönliche Daten - Steuerpflichtiger");
        const QString comparison = QStringLiteral("$DBTITEL == \"%1\"").arg(expected);
        logCheck(comparison);
        if (vn_replaceMacroText(QStringLiteral("$DBTITEL"), &ps) != expected)
            fail(comparison);
    }
};

ReplaceDefHortelTest s_replaceDefHortelTest;

} // namespace
