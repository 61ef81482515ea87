#include "core/case/fallinfo.h"

#include "core/case/casefileerror.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/options/vnoptionsdict.h"

#include <QFileInfo>

namespace {
const int kSaveToPath = 3;
const QString kChangedDate = QStringLiteral("FallGeaendertAmDatum");
const QString kChangedTime = QStringLiteral("FallGeaendertAmUhrzeit");
} // namespace

void vn_SaveFallInfo(const QString& path, int kind, vnOptionsDict* dict, ProjektIndex slot)
{
    if (kind != kSaveToPath || path.isEmpty())
        return;
    const QFileInfo file(path);
    const DatenTyp name(file.completeBaseName());
    const DatenTyp folder(file.absolutePath());
    const QDateTime now = QDateTime::currentDateTime();
    if (dict) {
        dict->setData(QStringLiteral("FallName"), name);
        dict->setData(QStringLiteral("FallSpeicherort"), folder);
        dict->setData(kChangedDate, DatenTyp(now.date()));
        dict->setData(kChangedTime, DatenTyp(now.time().toString(QStringLiteral("HH:mm:ss"))));
    } else if (Steuer* steuer = GetSteuerPtr(slot)) {
        QMap<QString, DatenTyp> properties = steuer->properties();
        properties.insert(QStringLiteral("FallName"), name);
        properties.insert(QStringLiteral("FallSpeicherort"), folder);
        steuer->setProperties(properties);
        vn_setFallGeaendertAm(slot, now);
    }
}

void vn_setFallGeaendertAm(ProjektIndex slot, const QDateTime& when)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return;
    QMap<QString, DatenTyp> properties = steuer->properties();
    properties.insert(kChangedDate, DatenTyp(when.date()));
    properties.insert(kChangedTime, DatenTyp(when.time().toString(QStringLiteral("HH:mm:ss"))));
    steuer->setProperties(properties);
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
