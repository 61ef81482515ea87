#include "core/case/fallinfo.h"

#include "core/case/casefileerror.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/options/vnoptionsdict.h"

#include <QFileInfo>

namespace {

const int kSaveToPath = 3;
const int kAfterTakeover = 6;
const QString kChangedDate = QStringLiteral("FallGeaendertAmDatum");
const QString kChangedTime = QStringLiteral("FallGeaendertAmUhrzeit");

using Properties = QMap<QString, DatenTyp>;

void addChange(Properties& values, const QDateTime& when)
{
    values.insert(kChangedDate, DatenTyp(when.date()));
    values.insert(kChangedTime, DatenTyp(when.time().toString(QStringLiteral("HH:mm:ss"))));
}

void store(const Properties& values, vnOptionsDict* dict, ProjektIndex slot)
{
    if (dict) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            dict->setData(it.key(), it.value());
    } else if (Steuer* steuer = GetSteuerPtr(slot)) {
        Properties properties = steuer->properties();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            properties.insert(it.key(), it.value());
        steuer->setProperties(properties);
    }
}

} // namespace

void vn_SaveFallInfo(const QString& path, int kind, vnOptionsDict* dict, ProjektIndex slot)
{
    if (path.isEmpty())
        return;
    if (kind == kSaveToPath) {
        const QFileInfo file(path);
        Properties values{{QStringLiteral("FallName"), DatenTyp(file.completeBaseName())},
                          {QStringLiteral("FallSpeicherort"), DatenTyp(file.absolutePath())}};
        addChange(values, QDateTime::currentDateTime());
        store(values, dict, slot);
    } else if (kind == kAfterTakeover) {
        // The takeover hands over the location (a folder) the case keeps.
        store({{QStringLiteral("FallSpeicherort"), DatenTyp(QFileInfo(path).absoluteFilePath())}}, dict, slot);
    }
}

void vn_setFallGeaendertAm(ProjektIndex slot, const QDateTime& when)
{
    Properties values;
    addChange(values, when);
    store(values, nullptr, slot);
}

QDate vn_getFallGeaendertAmDatum(ProjektIndex slot)
{
    const Steuer* steuer = GetSteuerPtr(slot);
    return steuer ? steuer->property(kChangedDate).toDate() : QDate();
}

int vn_GetFallInfo(const QString& path, vnOptionsDict* dict)
{
    if (!dict || path.isEmpty())
        return 0;
    const HortelProjectInfo info(path);
    if (info.readStatus() != CaseFileOk)
        return 0;
    dict->replaceValues(info.getXmlInfo());
    return 1;
}
