#include "ztools/inc/export/gdp/gdpduexportselection.h"

const char* const kGdpduExportFolder = "GDP_Export";

namespace {

struct TableName
{
    const char* name;
    const char* stem;
};

const TableName kBuchhaltung[] = {
    {"Firmenstammblatt", "Firmenstammblatt"},
    {"Kontenplan", "Kontenplan"},
    {"Buchungsliste", "Buchungsliste"},
    {"Summen- und Saldenliste", "SuSaliste"},
    {"Sachkonten", "Sachkonten"},
    {"Umsatzsteuerjahresaufstellung", "Umsatzsteuerjahresaufstellung"},
};

// "Kostentenarten" is the stem auditors know from earlier exports.
const TableName kFahrtenbuch[] = {
    {"Fahrten", "Fahrten"},   {"Fahrer", "Fahrer"}, {"Fahrzeuge", "Fahrzeuge"},
    {"Geschaeftspartner", "Geschaeftspartner"}, {"Kostentenarten", "Kostentenarten"},
    {"Kosten", "Kosten"},     {"Orte", "Orte"},     {"Routen", "Routen"},
    {"Tanken", "Tanken"},     {"Zwecke", "Zwecke"},
};

template <size_t N>
QList<TableName> listOf(const TableName (&names)[N])
{
    return QList<TableName>(std::begin(names), std::end(names));
}

QList<TableName> namesOf(int kind)
{
    if (kind == GdpduExportSelection::Buchhaltung)
        return listOf(kBuchhaltung);
    if (kind == GdpduExportSelection::Fahrtenbuch)
        return listOf(kFahrtenbuch);
    return {};
}

} // namespace

bool GdpduExportSelection::initLists(int firstYear, int secondYear)
{
    if (kind == Nothing)
        return false;
    years.append({firstYear, firstYear != 0 ? 1 : 0, 0});
    years.append({secondYear, secondYear != 0 ? 1 : 0, 0});
    const QList<TableName> names = namesOf(kind);
    if (names.isEmpty() || (firstYear == 0 && secondYear == 0))
        return false;
    int bit = 1;
    for (const TableName& name : names) {
        tables.append({bit, QString::fromUtf8(name.name), 0, 0});
        bit *= 2;
    }
    return true;
}

QString GdpduExportSelection::exportFolder() const
{
    return QStringLiteral("%1/%2").arg(targetDir, QLatin1String(kGdpduExportFolder));
}

QString GdpduExportSelection::writeFolder() const
{
    return stagingDir.isEmpty() ? exportFolder() : stagingDir;
}

QStringList GdpduExportSelection::stems(int kind)
{
    QStringList list;
    for (const TableName& name : namesOf(kind))
        list.append(QString::fromUtf8(name.stem));
    return list;
}
