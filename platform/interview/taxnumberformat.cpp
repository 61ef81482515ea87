#include "interview/taxnumberformat.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct StateFormat
{
    const char* layout;
    char firstDigit;      // 0: any
    const char* prefix;   // of the 13-digit form
    const char* example;
};

// Indexed by the state's number - 1 (bundesland.h).
const StateFormat kFormats[] = {
    {"FF BBB UUUUP", 0, "21", "29 815 08158"},        // Schleswig-Holstein
    {"FF/BBB/UUUUP", 0, "22", "02/815/08156"},        // Hamburg
    {"FF/BBB/UUUUP", 0, "23", "24/815/08151"},        // Niedersachsen
    {"FF BBB UUUUP", 0, "24", "75 815 08152"},        // Bremen
    {"FFF/BBBB/UUUP", 0, "5", "133/8150/8159"},       // Nordrhein-Westfalen
    {"0FF BBB UUUUP", '0', "26", "013 815 08153"},    // Hessen
    {"FF/BBB/UUUU/P", 0, "27", "22/815/0815/4"},      // Rheinland-Pfalz
    {"FFBBB/UUUUP", 0, "28", "93815/08152"},          // Baden-Württemberg
    {"FFF/BBB/UUUUP", 0, "9", "181/815/08155"},       // Bayern
    {"0FF/BBB/UUUUP", '0', "10", "010/815/08182"},    // Saarland
    {"FF/BBB/UUUUP", 0, "11", "21/815/08150"},        // Berlin
    {"0FF/BBB/UUUUP", '0', "30", "048/815/08155"},    // Brandenburg
    {"0FF/BBB/UUUUP", '0', "40", "079/815/08151"},    // Mecklenburg-Vorpommern
    {"2FF/BBB/UUUUP", '2', "32", "201/123/12340"},    // Sachsen
    {"1FF/BBB/UUUUP", '1', "31", "101/815/08154"},    // Sachsen-Anhalt
    {"1FF/BBB/UUUUP", '1', "41", "151/815/08156"},    // Thüringen
};

const StateFormat* formatOf(bundeslandTYPE state)
{
    return state == KEINBUNDESLAND ? nullptr : &kFormats[state - 1];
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
    const StateFormat* format = formatOf(state);
    return format ? QString::fromLatin1(format->layout) : QString();
}

QString example(bundeslandTYPE state)
{
    const StateFormat* format = formatOf(state);
    return format ? QString::fromLatin1(format->example) : QString();
}

QString problem(const QString& taxNumber, bundeslandTYPE state)
{
    const QString entry = taxNumber.trimmed();
    static const QRegularExpression allowed(QStringLiteral("^[0-9/ ]+$"));
    if (!allowed.match(entry).hasMatch())
        return QStringLiteral("Die Steuernummer besteht aus Ziffern, getrennt durch / oder Leerzeichen.");
    const StateFormat* format = formatOf(state);
    if (!format)
        return QString();
    const QString name = MapBundeslandTypeToBundeslandName(state, true);
    const QString digits = QString(entry).remove(QRegularExpression(QStringLiteral("[/ ]")));
    const QString stateLayout = QString::fromLatin1(format->layout);
    const int wanted = stateLayout.size() - stateLayout.count(QLatin1Char('/')) - stateLayout.count(QLatin1Char(' '));
    // The electronic form: the state's prefix and the office take four
    // digits (9FFF, 5FFF, LLFF), then a 0 before the district.
    const QString prefix = QString::fromLatin1(format->prefix);
    if (digits.size() == 13 && groupLengths(entry).size() == 1) {
        if (digits.startsWith(prefix) && digits.at(4) == QLatin1Char('0'))
            return QString();
        return QStringLiteral("Die 13-stellige Steuernummer passt nicht zu %1 (sie beginnt dort mit %2).").arg(name, prefix);
    }
    if (digits.size() != wanted)
        return QStringLiteral("Eine Steuernummer aus %1 hat %2 Ziffern in der Form %3 (z. B. %4); hier sind es %5.")
            .arg(name)
            .arg(wanted)
            .arg(stateLayout, QString::fromLatin1(format->example))
            .arg(digits.size());
    if (format->firstDigit && digits.at(0) != QLatin1Char(format->firstDigit))
        return QStringLiteral("Eine Steuernummer aus %1 beginnt mit %2 (Form %3, z. B. %4).")
            .arg(name, QString(QLatin1Char(format->firstDigit)), stateLayout, QString::fromLatin1(format->example));
    const QList<int> groups = groupLengths(entry);
    if (groups.size() > 1 && groups != groupLengths(stateLayout))
        return QStringLiteral("Die Steuernummer ist anders gegliedert als in %1: %2 (z. B. %3).")
            .arg(name, stateLayout, QString::fromLatin1(format->example));
    return QString();
}

} // namespace TaxNumberFormat
