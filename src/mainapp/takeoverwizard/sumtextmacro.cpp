// The text macro "$GETSUMTEXT(path,Mann|Frau|Beide)": the amounts entered in
// the active case's record at the path and the records below it, as one sum
// in German form: "Summe der Beträge: 1.234,56 €". The person picks the
// record of a per-person path: "Mann" its [M] record, "Frau" its [F] record,
// "Beide" both added up; a path without an owner, or for both ([B]), is read as it stands. The
// person argument may itself be macro text ($IF ...); it is expanded first.
// Values the computation fills are left out. No record or no amount entered:
// an empty text. A malformed path or another person leaves the macro as
// written (logged by the engine).
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/macro/replacedef.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "core/model/datenbase.h"
#include "core/model/recordschema.h"
#include "core/model/vnpath.h"

#include <QLocale>
#include <QStringList>

namespace {

// The path with its first owner selector set to owner; the path itself when
// it selects none.
vnPath withOwner(const vnPath& path, BesitzerType owner)
{
    QStringList parts;
    bool replaced = false;
    for (DatenPathSegment segment : path.segments()) {
        if (!replaced && segment.besitzer != BesitzerKeiner) {
            segment.besitzer = owner;
            replaced = true;
        }
        parts.append(segment.toString());
    }
    return vnPath(parts.join(vnPath::separator()));
}

// Adds the entered amounts of the record at path; false when there is none.
bool addAmounts(DatenBase* steuer, const vnPath& path, double* sum)
{
    const DatenBase* record = steuer->GetDB(path);
    if (!record)
        return false;
    bool any = false;
    record->forEachValue([&](const QString& valuePath, const DatenTyp& value) {
        if (value.getTyp() != DatenTyp::Amount || value.isEmptyValue())
            return true;
        const FieldSchema* field = RecordSchemas::findField(vnPath(valuePath));
        if (field && field->derived)
            return true;
        *sum += value.toDouble();
        any = true;
        return true;
    });
    return any;
}

void sumText(RepNode* node, const QString& args)
{
    if (!node)
        return;
    const int comma = args.indexOf(QLatin1Char(','));
    const vnPath path(args.left(comma).trimmed());
    const QString person = vn_replaceMacroText(args.mid(comma + 1), node->getPS()).trimmed();
    if (comma < 0 || !path.isValid()
        || (person != QLatin1String("Mann") && person != QLatin1String("Frau") && person != QLatin1String("Beide"))) {
        node->setNotHandled();
        return;
    }
    const bool perPerson = path.getBesitzer() == BesitzerMann || path.getBesitzer() == BesitzerFrau;
    QVector<vnPath> records;
    if (!perPerson)
        records.append(path);
    if (perPerson && person != QLatin1String("Frau"))
        records.append(withOwner(path, BesitzerMann));
    if (perPerson && person != QLatin1String("Mann"))
        records.append(withOwner(path, BesitzerFrau));

    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    double sum = 0;
    bool any = false;
    for (const vnPath& record : records) {
        if (steuer && addAmounts(steuer, record, &sum))
            any = true;
    }
    node->setDest(any ? QStringLiteral("Summe der Beträge: %1 €").arg(QLocale(QLocale::German).toString(sum, 'f', 2))
                      : QString());
}

void registerSumText(ReplaceDefBase& def)
{
    def.add(QStringLiteral("$GETSUMTEXT"), sumText, 1, 255, false, true);
}

const vnReplaceRegFuncList s_sumText("002_SumText", registerSumText);

} // namespace
