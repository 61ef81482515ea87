#include "interview/postleitzahl.h"

#include "base/log/vnlog.h"

#include <QFile>
#include <QHash>

namespace {

struct Entry
{
    bundeslandTYPE state = KEINBUNDESLAND;
    QStringList towns;
};

const QHash<QString, Entry>& table()
{
    static const QHash<QString, Entry> entries = [] {
        QHash<QString, Entry> read;
        QFile file(QStringLiteral(":/postcodes/postleitzahlen.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logError(QStringLiteral("Postleitzahlen: Tabelle fehlt"));
            return read;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QChar('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            if (line.startsWith(QChar('#')))
                continue;
            const QStringList columns = line.split(QChar('\t'));
            if (columns.size() != 3) {
                vn_logWarning(QStringLiteral("Postleitzahlen: Zeile \"%1\" übergangen").arg(line));
                continue;
            }
            read.insert(columns.at(0), Entry{toBundeslandType(columns.at(1).toInt()), columns.at(2).split(QChar('|'))});
        }
        return read;
    }();
    return entries;
}

} // namespace

bool GetOrtUndLandFromPostleitzahl(const QString& postcode, QString& town, QString& country, bundeslandTYPE& state,
                                   QStringList* towns, QMap<QString, QString>*, QStringList*)
{
    const auto it = table().constFind(postcode.trimmed());
    if (it == table().constEnd()) {
        state = KEINBUNDESLAND;
        return false;
    }
    bool listed = false;
    for (const QString& name : it->towns)
        listed = listed || name.compare(town.trimmed(), Qt::CaseInsensitive) == 0;
    if (!listed)
        town = it->towns.value(0);
    country = QStringLiteral("D");
    state = it->state;
    if (towns)
        *towns = it->towns;
    return true;
}

bundeslandTYPE fillOrtWithPlz(const QString& postcode, void*, const QString& town, void*)
{
    const auto it = table().constFind(postcode.trimmed());
    if (it == table().constEnd())
        return KEINBUNDESLAND;
    for (const QString& name : it->towns) {
        if (name.compare(town.trimmed(), Qt::CaseInsensitive) == 0)
            return it->state;
    }
    return KEINBUNDESLAND;
}
