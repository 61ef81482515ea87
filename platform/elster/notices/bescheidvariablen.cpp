/*
 * Turns a tab-separated resource into the table of notice variables and answers lookups in it. The
 * first call of all() reads the resource through fromText, which expands person rows and drops
 * those that fail isValid; find and ofPart then search that one table in its order. As the table
 * is never changed afterwards, the pointers they return stay valid while the program runs.
 */
#include "elster/notices/bescheidvariablen.h"

#include "base/log/vnlog.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

bool isValid(const BescheidVariablenDef& def)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]+$"));
    static const QRegularExpression record(QStringLiteral("^[0-9]{10}$"));
    static const QRegularExpression part(QStringLiteral("^Bds00[4-8]_$"));
    return name.match(def.name).hasMatch() && record.match(def.record).hasMatch() && part.match(def.part).hasMatch()
           && !def.taxVariable.isEmpty() && QStringLiteral("+-0").contains(def.favour);
}

} // namespace

BescheidVariablenDef::Kind BescheidVariablenDef::kind() const
{
    if (name.endsWith(QLatin1String("_TXT")))
        return Text;
    // The suffix of the name alone decides, so a name with neither suffix counts as an amount.
    return name.endsWith(QLatin1String("_INT")) ? Integer : Amount;
}

QString BescheidVariablenDef::typeName() const
{
    switch (kind()) {
    case Text: return QStringLiteral("BDS_TXT");
    case Integer: return QStringLiteral("BDS_INT");
    case Amount: break;
    }
    return QStringLiteral("BDS_EURO");
}

QList<BescheidVariablenDef> BescheidVariablenDef::fromText(const QString& text)
{
    QList<BescheidVariablenDef> table;
    int number = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Blank and comment lines count too, so a logged number is the line's place in the text.
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.trimmed().split(QLatin1Char('\t'));
        if (fields.size() != 5 || fields.at(4).size() != 1) {
            vn_logWarning(QStringLiteral("Bescheidvariablen, Zeile %1 nicht lesbar").arg(number));
            continue;
        }
        const bool perPerson = fields.at(0).contains(QLatin1String("{P}"));
        // Without "{P}" the loop runs once, with person -1; with it twice, for 0 and 1, so
        // "X_{P}_INT" gives "X_M_INT" and then "X_F_INT".
        for (int person = perPerson ? 0 : -1; person < (perPerson ? 2 : 0); ++person) {
            BescheidVariablenDef def;
            const QString p = QString::number(person);
            def.name = QString(fields.at(0)).replace(QLatin1String("{P}"), person == 1 ? QStringLiteral("F") : QStringLiteral("M"));
            def.record = QString(fields.at(1)).replace(QLatin1String("{p}"), p);
            def.part = fields.at(2);
            def.taxVariable = QString(fields.at(3)).replace(QLatin1String("{p}"), p);
            def.favour = fields.at(4).at(0);
            def.person = person;
            if (!isValid(def)) {
                vn_logWarning(QStringLiteral("Bescheidvariablen, Zeile %1 fehlerhaft").arg(number));
                // An invalid entry for person 0 drops person 1 as well; if only person 1 fails,
                // the entry for person 0 stays in the table.
                break;
            }
            table.append(def);
        }
    }
    return table;
}

const QList<BescheidVariablenDef>& BescheidVariablenDef::all()
{
    static const QList<BescheidVariablenDef> table = [] {
        QFile file(QStringLiteral(":/bescheid/bescheidvariablen.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logWarning(QStringLiteral("Tabelle der Bescheidvariablen fehlt"));
            // This empty table is kept like a full one: the resource is not tried again in the
            // same run.
            return QList<BescheidVariablenDef>();
        }
        return fromText(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

const BescheidVariablenDef* BescheidVariablenDef::find(const QString& name)
{
    for (const BescheidVariablenDef& def : all()) {
        if (def.name == name)
            return &def;
    }
    return nullptr;
}

QList<const BescheidVariablenDef*> BescheidVariablenDef::ofPart(const QString& part)
{
    QList<const BescheidVariablenDef*> result;
    for (const BescheidVariablenDef& def : all()) {
        if (def.part == part)
            result.append(&def);
    }
    return result;
}
