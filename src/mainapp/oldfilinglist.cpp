#include "mainapp/oldfilinglist.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/options/vnoptionsdict.h"

#include <QStringList>

namespace {

const QString kFilingList = QStringLiteral("AbgabeAbgabeliste");
const QString kCreatedWith = QStringLiteral("FallErstelltMitVersion");
constexpr int kMinFields = 11;
constexpr int kMarkField = 7;
constexpr int kDroppedMark = 22;

bool isFilingProperty(const QString& key)
{
    return key != kFilingList
           && (key.startsWith(QLatin1String("Abgabe")) || key.startsWith(QLatin1String("Belegabruf"))
               || key.contains(QLatin1String("bescheid")));
}

} // namespace

QString vn_cleanedFilingList(const QString& list, bool* dropped22)
{
    QStringList kept;
    for (const QString& entry : list.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        const QStringList fields = entry.split(QLatin1Char(','));
        if (fields.size() < kMinFields)
            continue;
        bool ok = false;
        if (fields.at(kMarkField).trimmed().toInt(&ok) == kDroppedMark && ok) {
            if (dropped22)
                *dropped22 = true;
            continue;
        }
        kept.append(entry);
    }
    return kept.join(QLatin1Char('#'));
}

bool vn_cleanOldFilingList(vnOptionsDict& properties, DatenBase* steuer)
{
    const QString version = properties.getData(kCreatedWith).toQString();
    if (!version.startsWith(QLatin1String("22.")) && !version.startsWith(QLatin1String("5.")))
        return false;
    const QString list = properties.getData(kFilingList).toQString();
    if (list.split(QLatin1Char('#'), Qt::SkipEmptyParts).isEmpty())
        return false;
    bool dropped22 = false;
    properties.setData(kFilingList, DatenTyp(vn_cleanedFilingList(list, &dropped22)));
    if (!dropped22)
        return false;
    const QMap<QString, DatenTyp> values = properties.values();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (isFilingProperty(it.key()))
            properties.setData(it.key(), DatenTyp::ofType(DatenTyp::Typ(it.value().getTyp())));
    }
    properties.setData(kCreatedWith, DatenTyp(QString()));
    if (steuer)
        steuer->SetSichernNoetig();
    return true;
}
