#pragma once

#include "casefixture.h"

#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/script/parsestruct.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// The persons of a case for the macro tests: values by data path.
using Values = QList<QPair<QString, DatenTyp>>;
Q_DECLARE_METATYPE(Values)

namespace PersonCase {

inline const QString stpfl = QStringLiteral("Aa_[M]\\Aa0001_\\");
inline const QString gatte = QStringLiteral("Aa_[M]\\Aa0006_\\");

// Max and Erika Muster, both entered for the return.
inline Values couple(const char* taxpayerSalutation, const char* spouseSalutation, int status)
{
    return {
        {stpfl + "aa1_Vorname", DatenTyp("Max")},       {stpfl + "aa1_Name", DatenTyp("Muster")},
        {stpfl + "aa1_Anrede", DatenTyp(taxpayerSalutation)}, {stpfl + "aa1_Familienstand", DatenTyp(status)},
        {stpfl + "aa1_beideEintragen", DatenTyp(true)}, {gatte + "aa6_Vorname", DatenTyp("Erika")},
        {gatte + "aa6_Anrede", DatenTyp(spouseSalutation)},
    };
}

inline void enter(CaseFixture& fixture, const Values& values)
{
    for (const auto& value : values)
        fixture.set(value.first, value.second);
}

// The text expanded without a data context, for the output form.
inline QString expand(const QString& text, int deco = parseStruct::DecoPlain)
{
    parseStruct context(QString(), nullptr, nullptr, deco);
    return vn_replaceMacroText(text, &context);
}

} // namespace PersonCase
