#include "interview/taxnumberformat.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/tax/steuernummer.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// An example number in each state's layout, indexed by the state's number - 1.
const char* const kExamples[] = {
    "29 815 08158",  // Schleswig-Holstein
    "02/815/08156",  // Hamburg
    "24/815/08151",  // Niedersachsen
    "75 815 08152",  // Bremen
    "133/8150/8159", // Nordrhein-Westfalen
    "013 815 08153", // Hessen
    "22/815/0815/4", // Rheinland-Pfalz
    "93815/08152",   // Baden-Württemberg
    "181/815/08155", // Bayern
    "010/815/08182", // Saarland
    "21/815/08150",  // Berlin
    "048/815/08155", // Brandenburg
    "079/815/08151", // Mecklenburg-Vorpommern
    "201/123/12340", // Sachsen
    "101/815/08154", // Sachsen-Anhalt
    "151/815/08156", // Thüringen
};

struct StateFormat
{
    QString layout;
    QChar firstDigit; // null: any
    QString prefix;   // of the 13-digit form
    QString example;
};

bool formatOf(bundeslandTYPE state, StateFormat* format)
{
    if (state == KEINBUNDESLAND)
        return false;
    const KVO_Steuernummer::Format& entry = KVO_Steuernummer::formats().at(state - 1);
    format->layout = QString::fromLatin1(entry.paper);
    format->firstDigit = format->layout.at(0).isDigit() ? format->layout.at(0) : QChar();
    const QString elster = QString::fromLatin1(entry.elster);
    format->prefix = elster.left(elster.indexOf(QLatin1Char('F')));
    format->example = QString::fromLatin1(kExamples[state - 1]);
    return true;
}

QList<int> groupLengths(const QString& text)
{
    QList<int> lengths;
    for (const QString& group : text.split(QRegularExpression(QStringLiteral("[/ ]+")), Qt::SkipEmptyParts))
        lengths.append(group.size());
    return lengths;
}

} // namespace

namespace TaxNumberFormat {

QString layout(bundeslandTYPE state)
{
    StateFormat format;
    return formatOf(state, &format) ? format.layout : QString();
}

QString example(bundeslandTYPE state)
{
    StateFormat format;
    return formatOf(state, &format) ? format.example : QString();
}

QString problem(const QString& taxNumber, bundeslandTYPE state)
{
    const QString entry = taxNumber.trimmed();
    static const QRegularExpression allowed(QStringLiteral("^[0-9/ ]+$"));
    if (!allowed.match(entry).hasMatch())
        return QStringLiteral("Die Steuernummer besteht aus Ziffern, getrennt durch / oder Leerzeichen.");
    StateFormat format;
    if (!formatOf(state, &format))
        return QString();
    const QString name = MapBundeslandTypeToBundeslandName(state, true);
    const QString digits = QString(entry).remove(QRegularExpression(QStringLiteral("[/ ]")));
    const QString& stateLayout = format.layout;
    const int wanted = stateLayout.size() - stateLayout.count(QLatin1Char('/')) - stateLayout.count(QLatin1Char(' '));
    // The electronic form: the state's prefix and the office take four
    // digits (9FFF, 5FFF, LLFF), then a 0 before the district.
    const QString& prefix = format.prefix;
    if (digits.size() == 13 && groupLengths(entry).size() == 1) {
        if (digits.startsWith(prefix) && digits.at(4) == QLatin1Char('0'))
            return QString();
        return QStringLiteral("Die 13-stellige Steuernummer passt nicht zu %1 (sie beginnt dort mit %2).").arg(name, prefix);
    }
    if (digits.size() != wanted)
        return QStringLiteral("Eine Steuernummer aus %1 hat %2 Ziffern in der Form %3 (z. B. %4); hier sind es %5.")
            .arg(name)
            .arg(wanted)
            .arg(stateLayout, format.example)
            .arg(digits.size());
    if (!format.firstDigit.isNull() && digits.at(0) != format.firstDigit)
        return QStringLiteral("Eine Steuernummer aus %1 beginnt mit %2 (Form %3, z. B. %4).")
            .arg(name, QString(format.firstDigit), stateLayout, format.example);
    const QList<int> groups = groupLengths(entry);
    if (groups.size() > 1 && groups != groupLengths(stateLayout))
        return QStringLiteral("Die Steuernummer ist anders gegliedert als in %1: %2 (z. B. %3).")
            .arg(name, stateLayout, format.example);
    return QString();
}

bundeslandTYPE stateOfCase(const DatenBase& root)
{
    DatenBase& caseRoot = const_cast<DatenBase&>(root);
    const DatenBase* numbers = caseRoot.GetDB(QStringLiteral("Ad_[M]\\Ad0031_"));
    bundeslandTYPE state = numbers ? toBundeslandType(numbers->getValue(QStringLiteral("ad31_Bundesland.Beide")).toInt())
                                   : KEINBUNDESLAND;
    const DatenBase* personal = caseRoot.GetDB(QStringLiteral("Aa_[M]\\Aa0001_"));
    if (state == KEINBUNDESLAND && personal)
        state = toBundeslandType(personal->getValue(QStringLiteral("_aa1_Bundesland")).toInt());
    return state;
}

void writeValidity(DatenBase* root)
{
    const QString record = QStringLiteral("Ad_[M]\\Ad0031_");
    DatenBase* numbers = root ? root->GetDB(record) : nullptr;
    if (!numbers)
        return;
    const bundeslandTYPE state = stateOfCase(*root);
    for (const char* sub : {"Beide", "Mann", "Frau"}) {
        const QString number = numbers->getValue(QStringLiteral("ad31_Steuernummer.%1").arg(QLatin1String(sub))).toQString().trimmed();
        root->setDerivedValue(QStringLiteral("%1\\ad31_SteuernummerOk.%2").arg(record, QLatin1String(sub)),
                              DatenTyp(!number.isEmpty() && problem(number, state).isEmpty()));
    }
}

} // namespace TaxNumberFormat
